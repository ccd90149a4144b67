#!/usr/bin/env python3
"""Holds every package of the given npm locks (package-lock.json, npm-shrinkwrap.json) to the
npm registry: each is fetched from https://registry.npmjs.org/ and checked against the digest
the lock holds, so that npm installs nothing from anywhere else, nor a file it cannot check.

    lock_sources_test.py LOCK...
"""
import json
import sys

REGISTRY = "https://registry.npmjs.org/"


def strays(lock):
    """The packages of a lock that come from elsewhere or go unchecked, with why."""
    packages = json.load(open(lock, encoding="utf-8"))["packages"]
    found = []
    for folder, entry in packages.items():
        if not folder or entry.get("link"):
            continue
        resolved = entry.get("resolved", "")
        if not resolved.startswith(REGISTRY):
            found.append(f"{folder} {entry.get('version')} comes from {resolved or 'nowhere'}")
        elif not entry.get("integrity"):
            found.append(f"{folder} {entry.get('version')} has no digest")
    return len(packages) - 1, found


def main():
    failed = False
    for lock in sys.argv[1:]:
        count, found = strays(lock)
        for stray in found:
            print(f"FAILED: {lock}: {stray}", file=sys.stderr)
        failed |= bool(found)
        if not found:
            print(f"all {count} packages of {lock} come from the npm registry")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Opens the VS Code extension's two platform packages made by scripts/package-vscode: each holds
the manifest, the grammar and the server of its platform, the extension's npm packages and
nothing else, and declares the language, its Shift_JIS default, the two settings and that it
works in Restricted Mode with both settings restricted there. The Linux package's server, taken
out of the package, is then driven over stdio by a client built on vscode-jsonrpc and must
publish the command line's findings on the sample. Run by scripts/test:

    vscode_package_test.py --packages DIR --lock package-lock.json --node-modules DIR
        --check horomine-check --scenario sample.snr --work DIR
"""
import argparse
import json
import os
import pathlib
import stat
import subprocess
import sys
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "editors"))
from editor_diagnostics import compare, reference  # noqa: E402

# What a target's package holds beside the npm packages, and the first bytes of its server.
TARGETS = {
    "linux-x64": {"server": "extension/server/horomine-lsp", "magic": b"\x7fELF"},
    "win32-x64": {"server": "extension/server/horomine-lsp.exe", "magic": b"MZ"},
}
EXTENSION_FILES = {"extension.vsixmanifest", "[Content_Types].xml", "extension/package.json",
                   "extension/extension.js", "extension/language-configuration.json",
                   "extension/syntaxes/snr.tmLanguage.json"}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, file=sys.stderr)


def runtime_packages(lock):
    """The folders of the npm packages the extension runs with, and of those it is built with."""
    packages = json.loads(lock.read_text(encoding="utf-8"))["packages"]
    folders = {name: entry.get("dev", False) for name, entry in packages.items() if name}
    return ({name for name, dev in folders.items() if not dev},
            {name for name, dev in folders.items() if dev})


def package_folder(name):
    """The npm package folder ("node_modules/a/node_modules/b") a packaged file lies in."""
    parts = name.split("/")[1:]
    folder = []
    while len(parts) > 1 and parts[0] == "node_modules":
        scoped = parts[1].startswith("@")
        size = 3 if scoped else 2
        folder += parts[:size]
        parts = parts[size:]
    return "/".join(folder)


def check_manifest(target, manifest, version):
    languages = manifest["contributes"]["languages"]
    check([(l["id"], l["extensions"]) for l in languages] == [("snr", [".snr"])],
          f"{target}: the language is snr for .snr files: {languages}")
    grammar = {"language": "snr", "scopeName": "source.snr",
               "path": "./syntaxes/snr.tmLanguage.json"}
    check(manifest["contributes"]["grammars"] == [grammar],
          f"{target}: the grammar is the packaged one")
    check(manifest["contributes"]["configurationDefaults"] ==
          {"[snr]": {"files.encoding": "shiftjis"}}, f"{target}: .snr opens as Shift_JIS")
    settings = manifest["contributes"]["configuration"]["properties"]
    check({name: (s["type"], s["default"]) for name, s in settings.items()} ==
          {"horomine.serverPath": ("string", ""), "horomine.baseline": ("string", "")},
          f"{target}: the settings are the server's path and the baseline: {settings}")
    check(manifest["version"] == version, f"{target}: the version is the project's, {version}")
    untrusted = manifest.get("capabilities", {}).get("untrustedWorkspaces", {})
    check(untrusted.get("supported") == "limited" and
          sorted(untrusted.get("restrictedConfigurations", [])) == sorted(settings),
          f"{target}: it works in Restricted Mode, with both settings restricted: {untrusted}")


def check_package(path, target, runtime, build_only, version):
    with zipfile.ZipFile(path) as package:
        names = {info.filename: info for info in package.infolist()}
        server = TARGETS[target]["server"]
        modules = {name for name in names if name.startswith("extension/node_modules/")}
        check(set(names) - modules == EXTENSION_FILES | {server},
              f"{target}: the files beside the npm packages: {sorted(set(names) - modules)}")
        folders = {package_folder(name) for name in modules}
        check(folders == runtime, f"{target}: the npm packages are the extension's own: "
                                  f"{sorted(folders ^ runtime)} differ")
        check(not folders & build_only, f"{target}: no package only the build uses")
        check(not [n for n in modules if "/.bin/" in n or n.endswith((".ts", ".map"))],
              f"{target}: no npm links, type declarations or source maps")
        check(package.read(server)[:4].startswith(TARGETS[target]["magic"]),
              f"{target}: the server is built for {target}")
        check(f'TargetPlatform="{target}"' in package.read("extension.vsixmanifest").decode(),
              f"{target}: the package is marked for {target}")
        check_manifest(target, json.loads(package.read("extension/package.json")), version)
        mode = names[server].external_attr >> 16
        check(target.startswith("win32") or mode & stat.S_IXUSR,
              f"{target}: the server is executable")


def check_packaged_server(path, args):
    """The Linux package's server, started from the unpacked extension by vscode-jsonrpc, on the
    sample in the editor's UTF-8 text."""
    extension = args.work / "linux-x64"
    with zipfile.ZipFile(path) as package:
        package.extractall(extension)
        server = extension / TARGETS["linux-x64"]["server"]
        server.chmod(package.getinfo(TARGETS["linux-x64"]["server"]).external_attr >> 16)
    document = args.work / args.scenario.name
    document.write_text(args.scenario.read_bytes().decode("cp932"), encoding="utf-8")
    run = subprocess.run(["node", str(HERE / "jsonrpc_client.js"), str(server), str(document)],
                         env=dict(os.environ, NODE_PATH=str(args.node_modules)),
                         capture_output=True, timeout=60, check=False)
    if run.returncode != 0:
        check(False, f"the client failed: {run.stderr.decode(errors='replace')}")
        return
    severities = {1: "error", 2: "warning"}
    shown = [{"line": d["range"]["start"]["line"] + 1, "severity": severities[d["severity"]],
              "code": d.get("code"), "source": d.get("source"), "message": d["message"]}
             for d in json.loads(run.stdout)]
    check(compare("the packaged server", reference(args.check, args.scenario), shown),
          "the packaged server publishes the command line's findings")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("packages", "lock", "node-modules", "check", "scenario", "work"):
        parser.add_argument("--" + option, required=True, type=pathlib.Path)
    args = parser.parse_args()
    args.work.mkdir(parents=True, exist_ok=True)
    version = subprocess.run([args.check, "--version"], capture_output=True, text=True,
                             check=True).stdout.split()[-1]
    runtime, build_only = runtime_packages(args.lock)
    for target in TARGETS:
        found = sorted(args.packages.glob(f"*@{target}.vsix"))
        check(len(found) == 1, f"one package for {target} in {args.packages}: {found}")
        if len(found) == 1:
            check_package(found[0], target, runtime, build_only, version)
            if target == "linux-x64":
                check_packaged_server(found[0], args)
    if failures:
        return 1
    print("both packages hold their platform's server and the extension's files only; the "
          "packaged Linux server publishes the command line's findings")
    return 0


if __name__ == "__main__":
    sys.exit(main())

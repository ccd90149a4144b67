#!/usr/bin/env python3
"""Writes, as JSON on standard output, what the real VS Code UI must show for a scenario and
where vscode_ui_test.js acts on it: the command line's findings, the language's name from the
extension's manifest, the second end of the first route with its castle's hover, definition,
references and the castle ids that completion offers there, the outline, the last general's row
cut short and the Error it then has, and for a large scenario its findings' count and a
two-keystroke edit that changes it. The expected findings are made as the editor tests make
them (tests/editors/editor_diagnostics.py), from the command line run on the same text.

    expectations.py --check horomine-check --grammar grammar-json --manifest package.json
        --scenario sample.snr --large large.snr --work DIR
"""
import argparse
import json
import pathlib
import re
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "editors"))
from editor_diagnostics import GRAMMAR, fields, last_general_row, outline, read_failure, \
    reference, route_end, run_check, shown  # noqa: E402


def scenario_lines(path):
    """The lines as the reader splits them: CR LF, a lone CR and a lone LF each end one."""
    lines = re.split(r"\r\n|\r|\n", path.read_bytes().decode("cp932"))
    if lines[-1] == "":
        lines.pop()
    return lines


def utf16(text):
    """The length of a text in UTF-16 units, as the editor counts places in a line."""
    return len(text.encode("utf-16-le")) // 2


def id_fields(lines, table):
    """Every field of the scenario that defines or names an id of the table, as (line from 1,
    role, id), in a scenario whose sections never overlap and whose rows go on on no further
    line. The relation of an alliance row is not looked at: this serves the castles' ids."""
    sections = {s["opener"]: s for s in GRAMMAR["sections"]}
    found, current = [], None
    for number, line in enumerate(lines, 1):
        cut = fields(line)
        if cut[0].startswith(GRAMMAR["comment"]):
            continue
        if cut[0] == GRAMMAR["closer"]:
            current = None
        elif current is None:
            current = sections.get(cut[0])
        elif current["exactFields"] in (0, len(cut)):
            for field in current["fields"]:
                if field.get("table") != table or field["index"] >= len(cut):
                    continue
                index = field["index"]
                taken = cut[index:] if field["andAfter"] else cut[index:index + 1]
                for value in taken:
                    value = value.replace(GRAMMAR["continuation"], "").strip()
                    if value:
                        found.append((number, field["role"], value))
    return found


def castle_rule():
    """The castles' section of the grammar and the table whose ids its rows define."""
    rule = next(s for s in GRAMMAR["sections"] if s["keyword"] == "Shiro")
    return rule, next(f["table"] for f in rule["fields"] if f.get("role") == "defines")


def castle_name(line):
    """What the outline calls a castle row: the words of its fields that name it."""
    rule, _ = castle_rule()
    return outline([rule["opener"], line, GRAMMAR["closer"]])[0][1][0]


def route_place(lines):
    """The route row (from 1), the UTF-16 place of its second end, the castle id there, the
    place just after its first end, and the castle row (from 1) that defines it."""
    (index, character), target = route_end(lines)
    route = lines[index]
    castle = route[character:].split(",")[0].strip()
    return {"line": index + 1, "character": character, "id": castle,
            "afterFirstEnd": utf16(route[:route.index(",")]),
            "castleLine": target["start"]["line"] + 1}


def large_scenario(check, path, work):
    """The large scenario's first line and findings' count, and the edit that comments out the
    row of its first finding ("//" typed where the row's text begins) with the counts after it,
    from the command line run on the same edit made to a copy."""
    lines = scenario_lines(path)
    document = json.loads(run_check(check, path, "json"))
    findings = [f["line"] for s in document["sections"] for f in s["findings"]]
    line = findings[0]
    text = lines[line - 1]
    character = utf16(text) - utf16(text.lstrip(" \t"))
    edited = list(lines)
    edited[line - 1] = text[:character] + "//" + text[character:]
    copy = work / ("edited-" + path.name)
    copy.write_bytes("\r\n".join(edited).encode("cp932") + b"\r\n")
    after = json.loads(run_check(check, copy, "json"))
    if after["status"] == "failed":
        sys.exit(f"the edit of line {line} makes the scenario unreadable")
    return {"name": path.name, "megabytes": round(path.stat().st_size / 1e6, 1),
            "firstLine": lines[0], "warnings": len(findings),
            "edit": {"line": line, "character": character, "text": "//",
                     "warnings": sum(len(s["findings"]) for s in after["sections"])}}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("check", "grammar", "manifest", "scenario", "large", "work"):
        parser.add_argument("--" + option, required=True, type=pathlib.Path)
    args = parser.parse_args()
    GRAMMAR.update(json.loads(subprocess.run([args.grammar], capture_output=True,
                                             check=True).stdout))
    manifest = json.loads(args.manifest.read_text(encoding="utf-8"))
    language = manifest["contributes"]["languages"][0]["aliases"][0]
    lines = scenario_lines(args.scenario)
    findings = reference(args.check, args.scenario)

    route = route_place(lines)
    _, table = castle_rule()
    castles = id_fields(lines, table)
    route["hover"] = (f"{table} {castle_name(lines[route['castleLine'] - 1])}"
                      f"（{route['castleLine']}行目）")
    route["references"] = sorted({n for n, _, value in castles if value == route["id"]})
    route["castleIds"] = [value for _, role, value in castles if role == "defines"]

    # The last general's row keeps its id and the comma after it; the rest is deleted.
    broken_line = last_general_row(lines)
    text = lines[broken_line - 1]
    kept = text.split(",")[0] + ","
    broken = list(lines)
    broken[broken_line - 1] = kept
    copy = args.work / ("broken-" + args.scenario.name)
    copy.write_bytes("\r\n".join(broken).encode("cp932") + b"\r\n")

    json.dump({
        "scenario": args.scenario.name,
        "language": language,
        "encoding": "Shift JIS",
        "findings": shown(findings),
        "route": route,
        "outline": outline(lines),
        "broken": {"line": broken_line, "character": utf16(kept), "removed": text[len(kept):],
                   "findings": shown(findings + [read_failure(args.check, copy)])},
        "large": large_scenario(args.check, args.large, args.work),
    }, sys.stdout, ensure_ascii=False, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())

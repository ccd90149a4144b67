#!/usr/bin/env python3
"""Opens a scenario in a real editor, headless, with the README's settings for it, and compares
the diagnostics the editor shows with the command line's on the same text: after the file is
opened, after a line is inserted at its top (every finding one line further down), and after the
last general's row is cut short (its read failure an Error at its line, the findings kept). The
list of diagnostics that the README names holds as many as there are after opening. Then the
scenario is saved twice: with a character that the editor cannot write in cp932, which must
leave the file's bytes as they were, and with one it writes, which must give the cp932 bytes of
the edited text. Neovim also asks for the definition at a route end and for the outline, jumps
with the README's gd and reports its other mappings and its omnifunc; and, the row typed back,
renames a castle's id at a route end: the file it writes is the scenario with the id's fields
changed and nothing else, and the command line finds in it what it found before, the id renamed.

Kate, which has no headless mode of its own, runs on Qt's offscreen platform with the README's
settings and syntax file: it opens the scenario, and the server it starts must be handed the
text as cp932 gives it and publish the command line's findings; what Kate shows of them is not
read, and nothing is edited or saved.
"""
import argparse
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
# Not found: the test is skipped (scripts/test installs the editors).
SKIP = 77

# Each editor's README subsection, its settings block and file, how it is run on them, the list
# of diagnostics that the README names, and the save: "refused" is a character that the editor
# must refuse to write in cp932, "kept" one that it writes, as the byte pair that cp932 decodes
# to "～". Neovim and Vim convert with the system's iconv, which writes "〜" (U+301C) as "～";
# Emacs's cp932 has no "〜", which the README's settings refuse.
EDITORS = {
    "nvim": {"heading": "Neovim", "block": "lua", "config": "init.lua",
             "command": lambda config: ["nvim", "--headless", "-u", "NONE", "-i", "NONE", "-n",
                                        "-c", "luafile " + str(HERE / "nvim_diagnostics.lua")],
             "list": r"`:(lua [^`]+)`", "omnifunc": "v:lua.vim.lsp.omnifunc",
             "refused": "😀", "kept": "〜"},
    "vim": {"heading": "Vim", "block": "vim", "config": "vimrc",
            "command": lambda config: ["vim", "-N", "-u", str(config), "-i", "NONE", "-n", "-es",
                                       "-S", str(HERE / "vim_diagnostics.vim")],
            "list": r"`:(lopen)`", "omnifunc": "ale#completion#OmniFunc",
            "refused": "😀", "kept": "〜"},
    "emacs": {"heading": "Emacs", "block": "elisp", "config": "init.el",
              "command": lambda config: ["emacs", "--batch", "-l",
                                         str(HERE / "emacs_diagnostics.el")],
              "list": r"`M-x ([^`]+)`", "omnifunc": None, "refused": "〜", "kept": "～"},
    "kate": {"heading": "Kate", "block": "json", "program": "kate"},
}


def readme_section(readme, heading):
    """The text of the README's subsection of the section on editors with that heading (its
    first word, the rest of the heading line aside)."""
    text = readme.read_text(encoding="utf-8")
    section = re.search(r"^## エディタで使う\n(.*?)(?=^## )", text, re.S | re.M)
    if not section:
        sys.exit("README.md has no section 「エディタで使う」")
    part = re.search(r"^### " + re.escape(heading) + r"(?:[ （][^\n]*)?\n(.*?)(?=^##|\Z)",
                     section.group(1), re.S | re.M)
    if not part:
        sys.exit(f"README.md's section on editors has no subsection {heading}")
    return part.group(1)


def readme_block(text, block):
    """The first code block of that language in a part of the README, without the indent it has
    in a list."""
    code = re.search(r"^( *)```" + block + r"\n(.*?)^\1```", text, re.S | re.M)
    if not code:
        sys.exit(f"the README's part has no {block} block")
    indent = code.group(1)
    return "".join(line[len(indent):] if line.startswith(indent) else line
                   for line in code.group(2).splitlines(keepends=True))


def run_check(check, scenario, form):
    run = subprocess.run([check, "--format", form, str(scenario)], capture_output=True,
                         check=False)
    if run.returncode not in (0, 1, 2):
        sys.exit(f"horomine-check --format {form} ended with {run.returncode}: {run.stderr}")
    return run.stdout.decode("utf-8")


def reference(check, scenario):
    """The command line's findings: line and section from JSON, the message from the editor
    format, which says each finding on one line as the diagnostics do."""
    runs = {form: run_check(check, scenario, form) for form in ("json", "gnu")}
    document = json.loads(runs["json"])
    if document["status"] == "failed":
        sys.exit(f"horomine-check fails on {scenario}: {document['failure']['message']}")
    prefix = f"{scenario}:"
    messages = [line[len(prefix):].split(": ", 1) for line in runs["gnu"].splitlines()]
    findings = [(finding["line"], section["number"]) for section in document["sections"]
                for finding in section["findings"]]
    if len(findings) != len(messages):
        sys.exit("the JSON and the editor format of the command line differ in length")
    expected = []
    for (line, number), (gnu_line, message) in zip(findings, messages):
        if int(gnu_line) != line:
            sys.exit(f"the JSON says line {line}, the editor format {gnu_line}")
        expected.append({"line": line, "severity": "warning", "code": number,
                         "source": "horomine", "message": message})
    return expected


def read_failure(check, scenario):
    """The command line's failure on a scenario with one unreadable line, as an Error there:
    the description without the line's number, which the editor shows by the line."""
    document = json.loads(run_check(check, scenario, "json"))
    if document["status"] != "failed":
        sys.exit(f"horomine-check does not fail on {scenario}")
    failure = document["failure"]
    prefix = f"{failure['line']}行目："
    if not failure["message"].startswith(prefix):
        sys.exit(f"the command line's failure does not begin with {prefix}")
    return {"line": failure["line"], "severity": "error", "source": "horomine",
            "message": failure["message"][len(prefix):]}


def last_general_row(lines):
    """The number (from 1) of the last row of the first Bushou section."""
    opener = next(i for i, line in enumerate(lines) if line.strip().startswith("Bushou"))
    closer = next(i for i in range(opener, len(lines)) if lines[i].strip() == "}")
    return closer


# The scenario's grammar as the reader has it (grammar-json), read in main.
GRAMMAR = {}


def fields(line):
    """A line's fields as the reader cuts them, trimmed."""
    for deleted in GRAMMAR["deleted"]:
        line = line.replace(deleted, "")
    separators = "[" + re.escape("".join(GRAMMAR["separators"])) + "]"
    return [f.strip(" ") for f in re.split(separators, line)]


def outline(lines):
    """The outline of a scenario whose sections never overlap, whose rows go on on no further
    line and whose events each have their name on the line before their Title line: each
    top-level item's name with its children's names, a section opened again the same one."""
    sections = {s["opener"]: s for s in GRAMMAR["sections"]}
    events = {"Condition {", "Message {", "Happening {"}
    items, current, event, previous = [], None, None, ""
    for line in lines:
        cut = fields(line)
        if not "".join(cut).strip() and len(cut) == 1 or cut[0].startswith(GRAMMAR["comment"]):
            continue
        untrimmed = line
        for deleted in GRAMMAR["deleted"]:
            untrimmed = untrimmed.replace(deleted, "")
        separators = "[" + re.escape("".join(GRAMMAR["separators"])) + "]"
        if re.split(separators, untrimmed)[0] == GRAMMAR["closer"]:
            current = None
        elif current is not None:
            rule = sections[current]
            if rule["exactFields"] in (0, len(cut)):
                words = []
                for field in rule["fields"]:
                    if field["namesRow"]:
                        taken = cut[field["index"]:] if field["andAfter"] else \
                            cut[field["index"]:field["index"] + 1]
                        words += [w.replace(GRAMMAR["continuation"], "").strip() for w in taken]
                if current not in events:
                    dict(items)[rule["keyword"]].append(" ".join(w for w in words if w))
        elif cut[0] in sections:
            current = cut[0]
            keyword = sections[current]["keyword"]
            if current in events and event is not None:
                if keyword not in event[1]:
                    event[1].append(keyword)
            elif keyword not in dict(items):
                items.append((keyword, []))
        elif cut[0] in GRAMMAR["headerKeys"]:
            items.append((" ".join(cut[:2]), []))
        elif cut[0] == GRAMMAR["titleKey"]:
            event = (previous.replace("{", "").strip() + " " + cut[1], [])
            items.append(event)
        previous = cut[-1]
    return [list(item) for item in items]


def route_end(lines):
    """The place (from 0, in UTF-16) of the second end of the first route, and the range of
    the id of the castle row that defines it."""
    opener = lines.index("ShiroConnect {")
    route = lines[opener + 1]
    shiro = route.split(",")[1].strip()
    place = (opener + 1, len(route[:route.index(shiro)].encode("utf-16-le")) // 2)
    castles = lines.index("Shiro {")
    row = next(i for i in range(castles, len(lines)) if fields(lines[i])[0] == shiro)
    start = len(lines[row][:lines[row].index(shiro)].encode("utf-16-le")) // 2
    return place, {"start": {"line": row, "character": start},
                   "end": {"line": row, "character": start + len(shiro)}}


# The README's Neovim mappings: each key and the vim.lsp.buf function it calls ("\\" is the
# default <Leader>).
MAPPINGS = {"K": "hover", "gd": "definition", "gr": "references", "\\rn": "rename",
            "\\ca": "code_action"}


# The castle id renamed at a route end, and its new name.
RENAMED_ID, NEW_NAME = "S05", "S50"


def rename_place(lines):
    """The place (from 0; a byte column, as Neovim's cursor counts) of the renamed id in the
    first route that names it."""
    opener = lines.index("ShiroConnect {")
    row = next(i for i in range(opener, len(lines))
               if RENAMED_ID in [f.strip() for f in lines[i].split(",")[:2]])
    return row, len(lines[row][:lines[row].index(RENAMED_ID)].encode("utf-8"))


def check_rename(check, diagnostics, renamed, lines, moved):
    """The file Neovim wrote after the rename: the scenario's lines with each field that is the
    id renamed, the diagnostics it showed the command line's for that file, and those findings
    the ones before with the id renamed."""
    fields = re.compile(r"(?<=[\t ,])" + RENAMED_ID + r"(?=[ ,]|$)")
    expected = [fields.sub(NEW_NAME, line) for line in lines]
    changed = sum(len(fields.findall(line)) for line in lines)
    results = [compare_answer("the renamed file", "\r\n".join(expected) + "\r\n",
                              renamed.read_bytes().decode("cp932")),
               compare_answer("the fields renamed", 4, changed)]
    word = re.compile(r"(?<![0-9A-Za-z])" + RENAMED_ID + r"(?![0-9A-Za-z])")
    before = [dict(d, message=word.sub(NEW_NAME, d["message"])) for d in moved]
    after = reference(check, renamed)
    results.append(compare("the command line after the rename", before, after))
    results.append(compare("after the rename", after, diagnostics["renamed"]))
    return all(results)


def check_requests(requests, lines, omnifunc):
    """What the editor's answers were for the definition at a route end and for the outline,
    where gd took the cursor from the route end, its mappings and its omnifunc: those that the
    editor reports."""
    _, target = route_end(lines)
    print("answers:", json.dumps(requests, ensure_ascii=False))
    results = [compare_answer("the cursor after gd", target["start"], requests["gd"]),
               compare_answer("omnifunc", omnifunc, requests["omnifunc"])]
    if "definition" in requests:
        want = [{"uri": requests["uri"], "range": target}]
        results.append(compare_answer("the definition of a route end", want,
                                      requests["definition"]))
    if "outline" in requests:
        got = [[s["name"], [c["name"] for c in (s.get("children") or [])]]
               for s in requests["outline"]]
        results.append(compare_answer("the outline", outline(lines), got))
    if "mappings" in requests:
        mappings = {key: requests["mappings"].get(key) for key in MAPPINGS}
        results.append(compare_answer("the mappings", MAPPINGS, mappings))
    return all(results)


def compare_answer(what, expected, actual):
    if expected == actual:
        return True
    print(f"{what}: the editor got\n  {json.dumps(actual, ensure_ascii=False)}\n"
          f"where the scenario has\n  {json.dumps(expected, ensure_ascii=False)}",
          file=sys.stderr)
    return False


def shown(diagnostics):
    """The diagnostics in a fixed order; a finding's code is its section number, and a read
    failure's code is left out of the comparison."""
    diagnostics = [dict(d) for d in diagnostics]
    for d in diagnostics:
        if d["severity"] == "error":
            d.pop("code", None)
        elif isinstance(d.get("code"), str) and d["code"].isdigit():
            d["code"] = int(d["code"])
    return sorted(diagnostics, key=lambda d: (d["line"], d["severity"], d["message"]))


def compare(what, expected, actual):
    expected, actual = shown(expected), shown(actual)
    if expected == actual:
        return True
    print(f"{what}: the editor shows", file=sys.stderr)
    for d in actual:
        print("  ", json.dumps(d, ensure_ascii=False), file=sys.stderr)
    print("where the command line has", file=sys.stderr)
    for d in expected:
        print("  ", json.dumps(d, ensure_ascii=False), file=sys.stderr)
    return False


def run_editor(command, work, environment, deadline, output):
    """Runs an editor to its end; fails the test when it fails or does not end in time. Vim's Ex
    mode writes its failure beside the output."""
    try:
        run = subprocess.run(command, cwd=work, env=environment, stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=deadline)
    except subprocess.TimeoutExpired as timeout:
        sys.exit(f"{command[0]} did not end: {timeout.stderr}")
    failure = output.with_name(output.name + ".failure")
    if run.returncode != 0 or not output.exists():
        told = failure.read_text(encoding="utf-8") if failure.exists() else ""
        sys.exit(f"{command[0]} ended with status {run.returncode}:\n{told}"
                 f"{run.stdout.decode(errors='replace')}{run.stderr.decode(errors='replace')}")


def check_saves(saved, refused_copy, original, edited, editor, scenario):
    """The file after a save the editor had to refuse, and after the one it made."""
    results = []
    if not saved["refusal"]:
        print(f"saving with {editor['refused']!r} was not refused", file=sys.stderr)
        results.append(False)
    if refused_copy.read_bytes() != original:
        print(f"saving with {editor['refused']!r} changed the file's bytes", file=sys.stderr)
        results.append(False)
    if scenario.read_bytes() != edited:
        print(f"saving with {editor['kept']!r} did not write the edited text in cp932: "
              f"{scenario.read_bytes()[:80]!r}...", file=sys.stderr)
        results.append(False)
    return all(results)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("editor", choices=sorted(EDITORS))
    parser.add_argument("--server", required=True, help="horomine-lsp")
    parser.add_argument("--check", required=True, help="horomine-check")
    parser.add_argument("--grammar", required=True, help="grammar-json")
    parser.add_argument("--readme", required=True, type=pathlib.Path)
    parser.add_argument("--syntax", type=pathlib.Path, help="Kate's syntax file")
    parser.add_argument("--scenario", required=True, type=pathlib.Path)
    parser.add_argument("--work", required=True, type=pathlib.Path)
    parser.add_argument("--deadline", type=float, default=20.0, help="seconds per wait")
    args = parser.parse_args()
    GRAMMAR.update(json.loads(subprocess.run([args.grammar], capture_output=True,
                                             check=True).stdout))
    editor = EDITORS[args.editor]
    program = editor.get("program") or editor["command"]("")[0]
    if shutil.which(program) is None:
        print(f"{program} is not installed (scripts/test installs it)", file=sys.stderr)
        return SKIP

    shutil.rmtree(args.work, ignore_errors=True)
    args.work.mkdir(parents=True)
    scenario = args.work / args.scenario.name
    shutil.copyfile(args.scenario, scenario)
    readme = readme_section(args.readme, editor["heading"])
    expected = reference(args.check, scenario)
    # The settings start "horomine-lsp" by name, as a user's PATH finds it.
    bin_dir = args.work / "bin"
    bin_dir.mkdir()
    server = pathlib.Path(args.server).resolve()
    path = f"{bin_dir}{os.pathsep}{os.environ['PATH']}"
    if args.editor == "kate":
        from kate_diagnostics import check_kate  # pylint: disable=import-outside-toplevel
        return check_kate(args, readme, expected, server, bin_dir, path)

    config = args.work / editor["config"]
    config.write_text(readme_block(readme, editor["block"]), encoding="utf-8")
    (bin_dir / "horomine-lsp").symlink_to(server)
    listing = re.search(editor["list"], readme)
    if not listing:
        sys.exit(f"the README names no list of diagnostics for {program}")
    output = args.work / "diagnostics.json"

    # The same edits, made to a copy of the file, give the command line's references for them.
    inserted = "// inserted at the top"
    # CR LF, a lone CR and a lone LF each end a line, as the reader has it.
    lines = [inserted] + re.split(r"\r\n|\r|\n", scenario.read_bytes().decode("cp932"))
    if lines[-1] == "":
        lines.pop()
    (route_line, route_character), _ = route_end(lines[1:])
    rename_line, rename_column = rename_place(lines)
    broken_line = last_general_row(lines)
    restored_text = lines[broken_line - 1]
    broken_text = restored_text.split(",")[0] + ","
    lines[broken_line - 1] = broken_text
    broken_scenario = args.work / ("broken-" + scenario.name)
    broken_scenario.write_bytes("\r\n".join(lines).encode("cp932") + b"\r\n")
    # The save keeps the line ends the file had, CR LF in the sample.
    saved_text = "\r\n".join([lines[0] + "～"] + lines[1:]).encode("cp932") + b"\r\n"
    refused_copy = args.work / "after-the-refused-save"
    # Neovim then types the first line and the row back and renames; it writes the renamed buffer to a file of its
    # own.
    lines[broken_line - 1] = restored_text
    renamed = args.work / ("renamed-" + scenario.name)

    environment = dict(os.environ, PATH=path, HOME=str(args.work), HOROMINE_CONFIG=str(config),
                       HOROMINE_SCENARIO=str(scenario), HOROMINE_OUTPUT=str(output),
                       HOROMINE_DEADLINE_MS=str(int(args.deadline * 1000)),
                       HOROMINE_INSERTED_TEXT=inserted, HOROMINE_BROKEN_LINE=str(broken_line),
                       HOROMINE_BROKEN_TEXT=broken_text, HOROMINE_ROUTE_LINE=str(route_line),
                       HOROMINE_ROUTE_CHARACTER=str(route_character),
                       HOROMINE_LIST_COMMAND=listing.group(1),
                       HOROMINE_REFUSED_TEXT=editor["refused"],
                       HOROMINE_KEPT_TEXT=editor["kept"], HOROMINE_REFUSED_COPY=str(refused_copy),
                       HOROMINE_RESTORED_TEXT=restored_text, HOROMINE_NEW_NAME=NEW_NAME,
                       HOROMINE_RENAME_LINE=str(rename_line),
                       HOROMINE_RENAME_COLUMN=str(rename_column), HOROMINE_RENAMED=str(renamed))
    run_editor(editor["command"](config), args.work, environment, 5 * args.deadline, output)

    diagnostics = json.loads(output.read_text(encoding="utf-8"))
    moved = [dict(d, line=d["line"] + 1) for d in expected]
    stages = [
        ("after opening", expected, "opened"),
        ("after a line was inserted at the top", moved, "edited"),
        (f"after line {broken_line} was cut short", moved + [read_failure(args.check,
                                                                          broken_scenario)],
         "broken"),
    ]
    results = [compare(what, want, diagnostics[key]) for what, want, key in stages]
    results.append(compare_answer(f"the count of {listing.group(1)}", len(expected),
                                  diagnostics["listed"]))
    results.append(check_saves(diagnostics["saved"], refused_copy, args.scenario.read_bytes(),
                               saved_text, editor, scenario))
    if editor["omnifunc"]:
        original = re.split(r"\r\n|\r|\n", args.scenario.read_bytes().decode("cp932"))
        results.append(check_requests(diagnostics["requests"], original, editor["omnifunc"]))
    if "renamed" in diagnostics:
        results.append(check_rename(args.check, diagnostics, renamed, lines, moved))
    if not all(results):
        return 1
    print(f"{program}: {len(expected)} findings at the command line's lines, one line further "
          f"down after the insertion, and line {broken_line}'s read failure beside them; "
          f"{diagnostics['saved']['refusal']!r} for {editor['refused']!r}, and the file saved "
          f"in cp932 with {editor['kept']!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

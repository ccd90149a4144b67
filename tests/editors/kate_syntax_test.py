#!/usr/bin/env python3
"""Colours scenario lines with Kate's syntax file through kate-syntax-highlighter, the command
line tool of the engine Kate itself runs (KSyntaxHighlighting), and compares each line's coloured
pieces; an opener's brace and the closer must begin and end a folding region. The file's lists of
section keywords and keys are held against the reader's own grammar table, and its openers,
keys, closer, comment and continuation mark are coloured as the table has them.

    kate_syntax_test.py --syntax snr.xml --grammar grammar-json --work DIR
"""
import argparse
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

# Not found: the test is skipped (scripts/test installs it).
SKIP = 77
HIGHLIGHTER = "kate-syntax-highlighter"

# The file's styles by what they colour.
SECTION, BRACE, KEY, SEPARATOR, NUMBER, CONTINUATION, COMMENT = (
    "セクション", "括弧", "キー", "区切り", "数値", "行の続き", "注釈")
PLAIN = "本文"

# Each line with its pieces that have a style beyond plain text, in order.
CASES = [
    ("an opener indented, with a field after it", "\tShiroConnect { , 1",
     [("ShiroConnect", SECTION), ("{", BRACE), (",", SEPARATOR), ("1", NUMBER)]),
    ("a keyword without its space is no opener", "Daimyou{", []),
    ("an unknown keyword is no opener", "Daimyous {", []),
    ("a closer with a field after it", "}: 1", [("}", BRACE), (":", SEPARATOR), ("1", NUMBER)]),
    ("a space before the brace makes no closer", " }", []),
    ("a comment, separators and all", "  // 注釈, 1", [("  // 注釈, 1", COMMENT)]),
    ("a row: separators and whole-field numbers only", "\tD01, 鷹森家, B01, S01, 1",
     [(",", SEPARATOR)] * 4 + [("1", NUMBER)]),
    ("numbers in their forms", "-2.5e3,&H1f,&o17,.5",
     [("-2.5e3", NUMBER), (",", SEPARATOR), ("&H1f", NUMBER), (",", SEPARATOR),
      ("&o17", NUMBER), (",", SEPARATOR), (".5", NUMBER)]),
    ("a number with text after it is text", "12ab, 8 9", [(",", SEPARATOR)]),
    ("numbers with spaces and quotes around them", ' 1 ,"2"\t',
     [("1", NUMBER), (",", SEPARATOR), ("2", NUMBER)]),
    ("a key is a key only at the start", "D01, StartYear", [(",", SEPARATOR)]),
]


def table_cases(table):
    """Cases made from the reader's table: every opener, key and mark of it."""
    [separator, *_] = table["separators"]
    cases = []
    for section in table["sections"]:
        keyword, brace = section["opener"].split(" ")
        cases.append((f"the opener {section['opener']}", "\t" + section["opener"],
                      [(keyword, SECTION), (brace, BRACE)]))
    for key in table["headerKeys"] + [table["titleKey"]]:
        cases.append((f"the key {key}", key + separator + "1",
                      [(key, KEY), (separator, SEPARATOR), ("1", NUMBER)]))
    for deleted in table["deleted"]:
        cases.append((f"a closer behind a deleted {deleted!r}", deleted + table["closer"],
                      [(table["closer"], BRACE)]))
        comment = deleted + table["comment"] + "注"
        cases.append((f"a comment behind a deleted {deleted!r}", comment, [(comment, COMMENT)]))
    cases.append(("the continuation mark", "a" + separator + "b" + table["continuation"],
                  [(separator, SEPARATOR), (table["continuation"], CONTINUATION)]))
    return cases


def trace(text, kind, environment):
    """The highlighter's trace of a text's lines, without its colours."""
    run = subprocess.run([HIGHLIGHTER, "--stdin", "-s", LANGUAGE[0], "-f", "ansi",
                          "--syntax-trace", kind], input=text.encode("utf-8"),
                         capture_output=True, env=environment, check=True)
    return re.sub(r"\x1b\[[0-9;]*[A-Za-z]", "", run.stdout.decode("utf-8")).split("\n")


def pieces(lines, output):
    """Each line's pieces and their styles from a format trace: below each line, a row of "|"
    where a style begins, then rows that name each style at the column where it begins."""
    result, row = [], 0
    for line in lines:
        while output[row] != line:
            row += 1
        row += 1
        starts = [i for i, c in enumerate(output[row]) if c == "|"]
        names = {}
        row += 1
        while len(names) < len(starts):
            for match in re.finditer(r"[^ |]+", output[row]):
                names[match.start()] = match.group()
            row += 1
        found = []
        for start, end in zip(starts, starts[1:] + [len(line)]):
            if found and found[-1][1] == names[start]:
                found[-1] = (found[-1][0] + line[start:end], names[start])
            else:
                found.append((line[start:end], names[start]))
        result.append([piece for piece in found if piece[1] != PLAIN])
    return result


def check_folding(table, environment):
    """A section's opener begins a region at its brace and the closer ends it: the region trace
    marks a beginning "(1" and an end "1)" above the line, with a "|" under each at its column."""
    opener = next(s["opener"] for s in table["sections"])
    output = trace(f"{opener}\nrow\n{table['closer']}\n", "region", environment)
    marks = [(output[i - 2].strip(), output[i - 1].index("|"))
             for i in (output.index(opener), output.index(table["closer"]))]
    want = [("(1", opener.index("{")), ("1)", 0)]
    if marks != want:
        print(f"FAILED: the folding region: {marks} where {want}", file=sys.stderr)
        return False
    return True


# The language's name, read from the file.
LANGUAGE = []


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("syntax", "grammar", "work"):
        parser.add_argument("--" + option, required=True, type=pathlib.Path)
    args = parser.parse_args()
    if shutil.which(HIGHLIGHTER) is None:
        print(f"{HIGHLIGHTER} is not installed (scripts/test installs it)", file=sys.stderr)
        return SKIP
    table = json.loads(subprocess.run([args.grammar], capture_output=True, check=True).stdout)
    root = ElementTree.parse(args.syntax).getroot()
    LANGUAGE.append(root.get("name"))
    lists = {element.get("name"): sorted(item.text.strip() for item in element.iter("item"))
             for element in root.iter("list")}
    results = [
        lists.get("sections") == sorted(s["keyword"] for s in table["sections"]),
        lists.get("keys") == sorted(table["headerKeys"] + [table["titleKey"]]),
    ]
    if not all(results):
        print(f"FAILED: the file's lists {lists} are not the reader's", file=sys.stderr)

    # The highlighter finds the file where Kate finds a user's syntax files.
    shutil.rmtree(args.work, ignore_errors=True)
    folder = args.work / "org.kde.syntax-highlighting" / "syntax"
    folder.mkdir(parents=True)
    shutil.copyfile(args.syntax, folder / args.syntax.name)
    environment = dict(os.environ, XDG_DATA_HOME=str(args.work), QT_QPA_PLATFORM="offscreen")
    cases = CASES + table_cases(table)
    lines = [line for _, line, _ in cases]
    for (name, line, expected), got in zip(cases, pieces(lines, trace("\n".join(lines) + "\n",
                                                                      "format", environment))):
        if got != expected:
            results.append(False)
            print(f"FAILED: {name}: {line!r} gives {got}", file=sys.stderr)
    results.append(check_folding(table, environment))
    if not all(results):
        return 1
    print(f"{len(cases)} lines coloured by Kate's engine as expected; the opener and the closer "
          "fold; the lists are the reader's")
    return 0


if __name__ == "__main__":
    sys.exit(main())

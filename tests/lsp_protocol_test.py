#!/usr/bin/env python3
"""Drives horomine-lsp as an editor would, over its standard input and output, and holds every
diagnostic against horomine-check --format json and --format gnu on the same file: the command
line is the reference. Run by CTest:

    lsp_protocol_test.py --server LSP --check CHECK --work DIR [--emulator WINE] SCENARIO...
"""

import argparse
import json
import os
import queue
import random
import re
import shutil
import subprocess
import sys
import threading
import time

TIMEOUT = 120  # seconds for one message; Wine's first start in a prefix takes long
WRONG_ENCODING = ("ファイルが、開いた文字コードでは読めません。Shift_JIS のファイルなら "
                  "Shift_JIS（CP932）として開き直してください。UTF-8 で保存されたファイルなら、"
                  "UTF-8 として開き直してから、文字コードを Shift_JIS にして保存し直してください。")
NOT_SHIFT_JIS = "「{}」は Shift_JIS にない文字です。保存すると「?」になります。"

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, file=sys.stderr)


def frame(message):
    body = json.dumps(message, ensure_ascii=False).encode("utf-8")
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def utf16_length(text):
    return len(text.encode("utf-16-le")) // 2


class Server:
    """One run of the server; a thread reads its framed messages into a queue."""

    def __init__(self, options, initialization_options=None, initialize=True, capabilities=None):
        self.process = subprocess.Popen(options.emulator + [options.server], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.messages = queue.Queue()
        self.stray = []
        threading.Thread(target=self._read, daemon=True).start()
        self.stderr = []
        threading.Thread(target=lambda: self.stderr.append(self.process.stderr.read()),
                         daemon=True).start()
        self.next_id = 0
        if initialize:
            params = {"processId": None, "rootUri": None, "capabilities": capabilities or {}}
            if initialization_options is not None:
                params["initializationOptions"] = initialization_options
            answer = self.request("initialize", params)
            self.capabilities = answer["result"]["capabilities"]
            sync = self.capabilities["textDocumentSync"]
            check(sync["change"] == 2 and sync["openClose"], "initialize: incremental synchronisation")
            self.notify("initialized", {})

    def _read(self):
        stream = self.process.stdout
        while True:
            header = b""
            while not header.endswith(b"\r\n\r\n"):
                byte = stream.read(1)
                if not byte:
                    if header:
                        self.stray.append(header)
                    self.messages.put(None)
                    return
                header += byte
            fields = dict(line.split(b": ", 1) for line in header.strip().split(b"\r\n"))
            body = stream.read(int(fields[b"Content-Length"]))
            try:
                self.messages.put(json.loads(body.decode("utf-8")))
            except ValueError:
                self.stray.append(body)

    def send_bytes(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def send(self, message):
        self.send_bytes(frame(message))

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def next_message(self):
        message = self.messages.get(timeout=TIMEOUT)
        if message is None:
            raise EOFError("the server's output ended")
        return message

    def answer(self, request_id):
        while True:
            message = self.next_message()
            if "method" not in message and message.get("id") == request_id:
                return message

    def request(self, method, params=None):
        self.next_id += 1
        message = {"jsonrpc": "2.0", "id": self.next_id, "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)
        return self.answer(self.next_id)

    def diagnostics(self, uri):
        """The next publishDiagnostics for uri: its version and its diagnostics."""
        while True:
            message = self.next_message()
            if message.get("method") == "textDocument/publishDiagnostics" and \
                    message["params"]["uri"] == uri:
                return message["params"].get("version"), message["params"]["diagnostics"]

    def finish(self, shutdown=True, exit_=True):
        if shutdown:
            self.request("shutdown")
        if exit_:
            self.notify("exit", None)
        self.process.stdin.close()
        status = self.process.wait(timeout=TIMEOUT)
        # Whatever the server wrote after the last message looked at is still protocol.
        while True:
            try:
                if self.messages.get(timeout=TIMEOUT) is None:
                    break
            except queue.Empty:
                break
        check(not self.stray, "the server wrote something that is no message: %r" % self.stray)
        return status


def position(text, offset):
    """The protocol's position of a character's offset in text: its line, as CR LF, a lone CR
    and a lone LF end lines, and its UTF-16 column."""
    line, start = 0, 0
    for end in re.finditer(r"\r\n|\r|\n", text):
        if end.end() > offset:
            break
        line, start = line + 1, end.end()
    return {"line": line, "character": utf16_length(text[start:offset])}


class Document:
    """A document opened in the server, changed by whole texts or by ranges."""

    def __init__(self, server, uri, text):
        self.server, self.uri, self.version = server, uri, 1
        server.notify("textDocument/didOpen", {"textDocument": {
            "uri": uri, "languageId": "horomine", "version": 1, "text": text}})

    def change(self, text):
        self.version += 1
        self.server.notify("textDocument/didChange", {
            "textDocument": {"uri": self.uri, "version": self.version},
            "contentChanges": [{"text": text}]})

    def edit(self, old, new):
        """Changes the text from old to new by one range, as an editor sends an edit: the part
        between what the two texts begin and end with."""
        start = 0
        while start < min(len(old), len(new)) and old[start] == new[start]:
            start += 1
        end = 0
        while end < min(len(old), len(new)) - start and old[-1 - end] == new[-1 - end]:
            end += 1
        self.version += 1
        self.server.notify("textDocument/didChange", {
            "textDocument": {"uri": self.uri, "version": self.version},
            "contentChanges": [{"range": {"start": position(old, start),
                                          "end": position(old, len(old) - end)},
                                "text": new[start:len(new) - end]}]})

    def diagnostics(self):
        version, diagnostics = self.server.diagnostics(self.uri)
        check(version == self.version, "%s: version %s, expected %s" % (self.uri, version,
                                                                        self.version))
        return diagnostics


def utf16_slice(line, start, end):
    units = line.encode("utf-16-le")
    return units[2 * start:2 * end].decode("utf-16-le")


def check_id_finding(d, lines):
    """A finding of the checks of ids stands at the field of the id it names, the first word of
    its text (a TradingPort field with its "&+" marks); a repeated definition has the first row's
    id and its own as related places."""
    start, end = d["range"]["start"], d["range"]["end"]
    shown = d["message"].split(": ", 1)[1].split(" ", 1)[0]
    field = utf16_slice(lines[start["line"]], start["character"], end["character"])
    check(field.replace("&+", "").strip(" ") == shown, "an id's finding not at its id: %r" % d)
    if d["code"] == "duplicate-id":
        related = d.get("relatedInformation", [])
        first = int(d["message"].rsplit("（", 1)[1].split("行目")[0]) - 1
        places = [(r["location"]["range"]["start"]["line"],
                   utf16_slice(lines[r["location"]["range"]["start"]["line"]],
                               r["location"]["range"]["start"]["character"],
                               r["location"]["range"]["end"]["character"])) for r in related]
        check(places == [(first, shown), (start["line"], shown)],
              "the related places of a repeated id: %r" % d)
    else:
        check(d["severity"] == 3 and "relatedInformation" not in d,
              "an id no row defines is Information: %r" % d)


def split(diagnostics, text):
    """Warnings and the checks of ids' findings as (line from 1, code, message); errors as (line
    from 0, start, end, message); every range is checked to lie within its line."""
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    warnings, errors = [], []
    for d in diagnostics:
        start, end = d["range"]["start"], d["range"]["end"]
        line = start["line"]
        check(end["line"] == line and 0 <= start["character"] <= end["character"] <=
              utf16_length(lines[line]), "a range past its line: %r" % d)
        check(d["source"] == "horomine", "source of %r" % d)
        if isinstance(d.get("code"), str):
            check_id_finding(d, lines)
            warnings.append((line + 1, d["code"], d["message"]))
        elif d["severity"] == 2:
            check(start["character"] == 0 and end["character"] == utf16_length(lines[line]),
                  "a finding that does not cover its line: %r" % d)
            warnings.append((line + 1, d["code"], d["message"]))
        else:
            check(d["severity"] == 1 and "code" not in d, "an error's severity or code: %r" % d)
            errors.append((line, start["character"], end["character"], d["message"]))
    return warnings, errors


class Reference:
    """horomine-check --ids on a file: its findings as (line, section, message), then those of
    the checks of ids as (line, code, message); or its failure."""

    def __init__(self, options, path):
        folder, name = os.path.split(path)
        run = lambda *form: subprocess.run(options.emulator + [options.check, "--ids",
                                                               "--format", *form, name],
                                           cwd=folder, capture_output=True)
        document = json.loads(run("json").stdout.decode("utf-8"))
        self.failure = document.get("failure")
        self.findings = []
        if self.failure is None:
            # In UTF-8 on every platform: Windows's own is the console's code page.
            gnu = run("gnu", "--encoding", "utf-8").stdout.decode("utf-8")
            gnu = gnu.replace("\r", "").splitlines()
            located = [(f["line"], s["number"]) for s in document["sections"]
                       for f in s["findings"]]
            located += [(f["line"], c["code"]) for c in document["ids"] for f in c["findings"]]
            check(len(gnu) == len(located), "%s: json and gnu disagree" % path)
            prefix = name + ":"
            for (line, section), text in zip(located, gnu):
                number, message = text[len(prefix):].split(": ", 1)
                check(text.startswith(prefix) and int(number) == line, "gnu line " + text)
                self.findings.append((line, section, message))

    def failure_error(self, text):
        """The failure as the server's error: on its line, its "N行目：" left out."""
        line = self.failure["line"]
        message = self.failure["message"]
        if line is None:
            first = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")[0]
            return (0, 0, utf16_length(first), message)
        prefix = "%d行目：" % line
        check(message.startswith(prefix), "failure message " + message)
        lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
        return (line - 1, 0, utf16_length(lines[line - 1]), message[len(prefix):])


def expect_as_reference(options, document, path, text, what):
    warnings, errors = split(document.diagnostics(), text)
    reference = Reference(options, path)
    if reference.failure is None:
        check(errors == [], "%s: errors where the command line has none: %r" % (what, errors))
        check(warnings == reference.findings,
              "%s: findings\n  server:  %r\n  command: %r" % (what, warnings, reference.findings))
    elif reference.failure["line"] is None:
        # Nothing was unreadable: the missing table is all there is.
        check(errors == [reference.failure_error(text)] and warnings == [],
              "%s: %r, expected the failure %r" % (what, errors, reference.failure))
    else:
        # Reading goes on past the line the command line stops at: that line is the first error.
        check(errors[:1] == [reference.failure_error(text)],
              "%s: %r, expected first the failure %r" % (what, errors, reference.failure))
    return warnings, errors


def mutations(lines, seed):
    """A scenario's CP932 lines changed by a few seeded edits of whole lines and fields."""
    rng = random.Random(seed)
    lines = list(lines)
    for _ in range(rng.randint(1, 4)):
        at = rng.randrange(len(lines))
        kind = rng.choice(["delete", "duplicate", "swap", "digit", "cut"])
        if kind == "delete":
            del lines[at]
        elif kind == "duplicate":
            lines.insert(at, lines[at])
        elif kind == "swap" and at + 1 < len(lines):
            lines[at], lines[at + 1] = lines[at + 1], lines[at]
        elif kind == "digit":
            digits = [i for i, b in enumerate(lines[at]) if 0x30 <= b <= 0x39]
            if digits:
                i = rng.choice(digits)
                lines[at] = lines[at][:i] + bytes([0x30 + rng.randrange(10)]) + lines[at][i + 1:]
        elif kind == "cut":
            commas = [i for i, b in enumerate(lines[at]) if b == 0x2C]
            if commas:
                lines[at] = lines[at][:rng.choice(commas)]
    return lines


def windows_path(options, path):
    return "Z:" + path.replace("/", "\\") if options.emulator else path


def test_documents(options, scenarios):
    server = Server(options)
    # Each file as it is, and seeded changes of it, against the command line.
    files = []
    for path in scenarios:
        data = open(path, "rb").read()
        try:
            data.decode("cp932")
        except UnicodeDecodeError:
            continue
        files.append(path)
        for seed in range(options.mutations):
            mutated = os.path.join(options.work, "%s-%d.snr" % (os.path.basename(path), seed))
            with open(mutated, "wb") as out:
                out.write(b"\r\n".join(mutations(data.split(b"\r\n"), seed)))
            files.append(mutated)
    for number, path in enumerate(files):
        text = open(path, "rb").read().decode("cp932")
        document = Document(server, "file:///doc%d.snr" % number, text)
        expect_as_reference(options, document, path, text, path)

    # The same texts reached by ranged changes from the file each came from, and back.
    for path in scenarios:
        if path not in files:
            continue
        original = open(path, "rb").read().decode("cp932")
        document = Document(server, "file:///ranges-%s" % os.path.basename(path), original)
        document.diagnostics()
        current = original
        for mutated in [f for f in files if f.startswith(os.path.join(options.work,
                                                                        os.path.basename(path)))]:
            text = open(mutated, "rb").read().decode("cp932")
            document.edit(current, text)
            expect_as_reference(options, document, mutated, text, "ranges to " + mutated)
            current = text
        document.edit(current, original)
        expect_as_reference(options, document, path, original, "ranges back to " + path)

    sample = next(p for p in scenarios if p.endswith("findings.snr"))
    text = open(sample, "rb").read().decode("cp932")
    document = Document(server, "file:///edited.snr", text)
    findings, _ = split(document.diagnostics(), text)
    check({code for _, code, _ in findings} == set(range(1, 21)),
          "the edited sample has findings in every section")

    # Lines inserted at the top move every diagnostic down.
    document.change("// 一行目\r\n// 二行目\r\n" + text)
    moved, errors = split(document.diagnostics(), "//\n//\n" + text)
    check(moved == [(line + 2, code, message) for line, code, message in findings] and not errors,
          "inserted lines: %r" % moved)

    # A broken row is an error on its line; every other finding stays, below it one line down.
    lines = text.split("\r\n")
    at = lines.index("Shiro {") + 1
    broken = "\r\n".join(lines[:at] + ["\tS99, 壊れた城"] + lines[at:])
    document.change(broken)
    warnings, errors = split(document.diagnostics(), broken)
    check(len(errors) == 1 and errors[0][0] == at, "the broken row's error: %r" % errors)
    check(warnings == [(line + (line > at), code, message) for line, code, message in findings],
          "findings around a broken row: %r" % warnings)

    # Characters CP932 cannot hold, at their UTF-16 columns: the emoji is a surrogate pair.
    edited = "//😀〜 ー−\r\n" + text
    document.change(edited)
    warnings, errors = split(document.diagnostics(), edited)
    check(errors == [(0, 2, 4, NOT_SHIFT_JIS.format("😀")), (0, 4, 5, NOT_SHIFT_JIS.format("〜")),
                     (0, 7, 8, NOT_SHIFT_JIS.format("−"))], "unencodable characters: %r" % errors)
    check(warnings == [(line + 1, code, message) for line, code, message in findings],
          "findings beside unencodable characters")

    # A file read in another encoding: one error, nothing else.
    mojibake = open(os.path.join(options.data, "not-shift-jis.snr"), "rb").read().decode(
        "cp932", errors="replace")
    document.change(mojibake)
    first = mojibake.split("\r\n")[0]
    check(document.diagnostics() == [{
        "range": {"start": {"line": 0, "character": 0},
                  "end": {"line": 0, "character": utf16_length(first)}},
        "severity": 1, "source": "horomine", "message": WRONG_ENCODING}], "the wrong encoding")

    # A message split over two writes, and two changes in one write of which only the newest is
    # checked.
    message = frame({"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {
        "textDocument": {"uri": document.uri, "version": 100},
        "contentChanges": [{"text": text}]}})
    server.send_bytes(message[:30])
    time.sleep(0.3)
    server.send_bytes(message[30:])
    document.version = 100
    check(split(document.diagnostics(), text)[0] == findings, "a split message")
    document.version = 101
    older = frame({"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {
        "textDocument": {"uri": document.uri, "version": 101}, "contentChanges": [{"text": ""}]}})
    document.version = 102
    newer = frame({"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {
        "textDocument": {"uri": document.uri, "version": 102},
        "contentChanges": [{"text": text}]}})
    server.send_bytes(older + newer)
    check(split(document.diagnostics(), text)[0] == findings, "two changes in one write")

    # A closed document's diagnostics are cleared.
    server.notify("textDocument/didClose", {"textDocument": {"uri": document.uri}})
    check(server.diagnostics(document.uri) == (None, []), "didClose")
    check(server.finish() == 0, "exit after shutdown: status 0")


def test_baseline(options, scenarios):
    sample = next(p for p in scenarios if p.endswith("findings.snr"))
    known = os.path.join(options.work, "known.json")
    folder, name = os.path.split(sample)
    with open(known, "wb") as out:
        out.write(subprocess.run(options.emulator + [options.check, "--format", "json", name],
                                 cwd=folder, capture_output=True).stdout)
    text = open(sample, "rb").read().decode("cp932")
    server = Server(options, {"baseline": windows_path(options, known)})
    document = Document(server, "file:///known.snr", text)
    check(document.diagnostics() == [], "the baseline's findings are left out")

    missing = windows_path(options, os.path.join(options.work, "missing.json"))
    server.notify("workspace/didChangeConfiguration", {"settings": {"baseline": missing}})
    warnings, errors = split(document.diagnostics(), text)
    check(len(errors) == 1 and errors[0][0] == 0 and missing in errors[0][3],
          "a baseline that cannot be read: %r" % errors)
    check(warnings == Reference(options, sample).findings, "all findings beside the baseline's error")

    # Settings that say nothing of the baseline keep it; null leaves it out.
    server.notify("workspace/didChangeConfiguration", {"settings": {}})
    server.notify("workspace/didChangeConfiguration", {"settings": {"baseline": None}})
    warnings, errors = split(document.diagnostics(), text)
    check(not errors and warnings == Reference(options, sample).findings, "no baseline")
    check(server.finish() == 0, "baseline session: status 0")

    # What is no regular file fails at once, from the first initialize on: a named pipe without a
    # writer, whose open would wait for one, a device, and the server's own standard output, which
    # it would read as it writes it.
    if options.emulator:
        places = ["NUL"]
    else:
        places = [os.path.join(options.work, "fifo.json"), "/dev/null", "/dev/stdout"]
        os.mkfifo(places[0])
    server = Server(options, {"baseline": places[0]})
    document = Document(server, "file:///not-regular.snr", text)
    for place in places:
        if place != places[0]:
            server.notify("workspace/didChangeConfiguration", {"settings": {"baseline": place}})
        warnings, errors = split(document.diagnostics(), text)
        message = ("ベースライン「%s」は通常のファイルではありません"
                   "（名前付きパイプやデバイスは読みません）。" % place)
        check([(line, what) for line, _, _, what in errors] == [(0, message)] and
              warnings == Reference(options, sample).findings,
              "a baseline at %s: %r" % (place, errors))
    check(server.finish() == 0, "not-regular baseline session: status 0")


def test_bad_input(options):
    server = Server(options, initialize=False)
    check(server.request("textDocument/hover", {})["error"]["code"] == -32002,
          "a request before initialize")
    server.send({"jsonrpc": "2.0", "id": "first", "method": "initialize", "params": {}})
    check("result" in server.answer("first"), "initialize with a string id")
    # A byte that is no UTF-8 is taken as U+FFFD: the method is then one the server does not know.
    for body, id, code in [(b"{not json", None, -32700),
                           (b'{"jsonrpc":"2.0","id":1,"method":"\xff"}', 1, -32601),
                           (b"[1]", None, -32600)]:
        server.send_bytes(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        answer = server.answer(id)
        check(answer["error"]["code"] == code, "garbage %r: %r" % (body, answer))
    # Half of a surrogate pair, as a client may send it, in a short text and in a long one: the
    # document opens with U+FFFD in its place, the sign of a file opened in another encoding.
    for number, escape, padding in [(1, b"\\ud800", 0), (2, b"\\udfff", 3000)]:
        uri = "file:///surrogate%d.snr" % number
        first = "//" + "a" * padding + "\ufffd"
        # The library writes U+0000 as its escape, which the escape of the surrogate replaces.
        body = json.dumps({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {
            "textDocument": {"uri": uri, "languageId": "horomine", "version": 1,
                             "text": first[:-1] + "\0\r\n// 二行目\r\n"}}},
            ensure_ascii=False).encode("utf-8").replace(b"\\u0000", escape)
        server.send_bytes(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        # The next message: an answer of -32700 in its place fails here at once.
        message = server.next_message()
        check(message.get("params") == {"uri": uri, "version": 1, "diagnostics": [{
            "range": {"start": {"line": 0, "character": 0},
                      "end": {"line": 0, "character": utf16_length(first)}},
            "severity": 1, "source": "horomine", "message": WRONG_ENCODING}]},
            "a lone surrogate %s: %r" % (escape.decode(), message))
    # A frame whose header has no usable length: its body is passed over, and the frame after it
    # read, in the same write.
    lost = json.dumps({"jsonrpc": "2.0", "id": "lost", "method": "shutdown"}).encode("utf-8")
    server.send_bytes(b"Content-Length: %d\n\n" % len(lost) + lost +
                      frame({"jsonrpc": "2.0", "id": "x", "method": "no/such"}))
    check(server.answer(None)["error"]["code"] == -32700, "a header of LF line ends")
    check(server.answer("x")["error"]["code"] == -32601, "an unknown method after the faults")
    server.notify("textDocument/didChange", {"textDocument": {"uri": "file:///none", "version": 1},
                                             "contentChanges": [{"text": ""}]})
    version, diagnostics = server.diagnostics("file:///none")
    check(len(diagnostics) == 1 and diagnostics[0]["severity"] == 1, "a uri never opened")
    check(server.request("shutdown")["result"] is None, "shutdown")
    check(server.request("initialize", {})["error"]["code"] == -32600, "a request after shutdown")
    check(server.finish(shutdown=False) == 0, "exit after shutdown")

    # A length beyond the limit is answered at once; the end of the input then ends the server.
    server = Server(options)
    server.send_bytes(b"Content-Length: 300000000\r\n\r\n{")
    check(server.answer(None)["error"]["code"] == -32700, "a body beyond the limit")
    check(server.finish(shutdown=False, exit_=False) == 1, "the end without shutdown: status 1")

    server = Server(options)
    check(server.finish(shutdown=False) == 1, "exit without shutdown: status 1")

ROWS = [
    "Daimyou {",
    "\tD01, 鷹森家",
    "\tD02, 朝霧家, &+",
    "\t\t続きの行",
    "\tD02, 二重家",
    "}",
    "Shiro {",
    "\tS01, 彦根城, HIRAJIRO, 5, 3, 0, 0, 0, 0, 0, 0, 0, 0, NO, 0, 0, NO, 0, 0,  D01 ",
    "\tS02, 😀の城, YAMAJIRO, 5, 3, 0, 0, 0, 0, 0, 0, 0, 0, NO, 0, 0, NO, 0, 0, D09",
    "}",
    "// 経路",
    "ShiroConnect {",
    "\tS01,S02, LAND",
    "}",
    "Doumei {",
    "\tD01, FUSEN, D02",
    "}",
    "Bushou {",
    "\tB01, 霞玄蕃, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 1540, 1600, KNOWN, 0",
    "}",
]


def column(line, text, nth=1):
    """The UTF-16 column of the nth text on a row of ROWS."""
    at = -1
    for _ in range(nth):
        at = ROWS[line].index(text, at + 1)
    return utf16_length(ROWS[line][:at])


def span(line, text, nth=1):
    start = column(line, text, nth)
    return {"start": {"line": line, "character": start},
            "end": {"line": line, "character": start + utf16_length(text)}}


def lines(start, end):
    return {"start": {"line": start, "character": 0},
            "end": {"line": end, "character": utf16_length(ROWS[end])}}


def symbol(name, kind, start, end, children=None):
    found = {"name": name, "kind": kind, "range": lines(start, end),
             "selectionRange": lines(start, end)}
    if children is not None:
        found["children"] = children
    return found


def test_requests(options):
    """Outline, definition, hover, references and completion, whole answers, on rows where
    full-width text, a surrogate pair, a continuation line and an id defined twice move or
    double what is found."""
    server = Server(options)
    capabilities = server.capabilities
    check(all(capabilities[name] is True for name in [
        "documentSymbolProvider", "definitionProvider", "hoverProvider", "referencesProvider"])
        and "completionProvider" in capabilities, "the requests' capabilities: %r" % capabilities)
    uri = "file:///ids.snr"
    document = Document(server, uri, "\r\n".join(ROWS) + "\r\n")
    document.diagnostics()

    def ask(method, line=None, character=None, **extra):
        params = {"textDocument": {"uri": uri}, **extra}
        if line is not None:
            params["position"] = {"line": line, "character": character}
        return server.request("textDocument/" + method, params)["result"]

    def where(line, text, nth=1):
        return {"uri": uri, "range": span(line, text, nth)}

    row, section = 19, 3
    check(ask("documentSymbol") == [
        symbol("Daimyou", section, 0, 5, [symbol("D01 鷹森家", row, 1, 1),
                                          symbol("D02 朝霧家", row, 2, 3),
                                          symbol("D02 二重家", row, 4, 4)]),
        symbol("Shiro", section, 6, 9, [symbol("S01 彦根城", row, 7, 7),
                                        symbol("S02 😀の城", row, 8, 8)]),
        symbol("ShiroConnect", section, 11, 13, [symbol("S01 S02", row, 12, 12)]),
        symbol("Doumei", section, 14, 16, [symbol("D01 FUSEN D02", row, 15, 15)]),
        symbol("Bushou", section, 17, 19, [symbol("B01 霞玄蕃", row, 18, 18)]),
    ], "the outline")

    cases = [
        # (what, method, line, character, extra, answer)
        ("a route end", "definition", 12, column(12, "S02") + 1, {}, [where(8, "S02")]),
        ("an owner after full-width text, at the id's end", "definition", 7,
         column(7, "D01") + 3, {}, [where(1, "D01")]),
        ("an id defined twice", "definition", 15, column(15, "D02"), {},
         [where(2, "D02"), where(4, "D02")]),
        ("an id itself", "definition", 8, column(8, "S02"), {}, [where(8, "S02")]),
        ("an id no row defines", "definition", 8, column(8, "D09"), {}, None),
        ("a field that is no id", "definition", 7, column(7, "HIRAJIRO"), {}, None),
        ("past the line's end", "definition", 12, 40, {}, None),
        ("past the last line", "definition", 400, 0, {}, None),
        ("a comment", "definition", 10, 3, {}, None),
        ("the owner", "hover", 7, column(7, "D01"), {},
         {"contents": {"kind": "markdown", "value": "**大名** D01 鷹森家（2行目）"},
          "range": span(7, "D01")}),
        ("an id defined twice", "hover", 15, column(15, "D02"), {},
         {"contents": {"kind": "markdown",
                       "value": "**大名** D02 朝霧家（3行目）\n\n**大名** D02 二重家（5行目）"},
          "range": span(15, "D02")}),
        ("an owner no row defines, after a surrogate pair", "hover", 8, column(8, "D09"), {},
         {"contents": {"kind": "markdown", "value": "D09 を定義する大名の行はありません。"},
          "range": span(8, "D09")}),
        ("a general", "hover", 18, 2, {},
         {"contents": {"kind": "markdown", "value": "**武将** B01 霞玄蕃（19行目）"},
          "range": span(18, "B01")}),
        ("a number", "hover", 18, column(18, "100"), {}, None),
        ("with the definition", "references", 1, 1, {"context": {"includeDeclaration": True}},
         [where(1, "D01"), where(7, "D01"), where(15, "D01")]),
        ("without the definition", "references", 7, column(7, "D01"),
         {"context": {"includeDeclaration": False}}, [where(7, "D01"), where(15, "D01")]),
        ("an id no row defines", "references", 8, column(8, "D09"),
         {"context": {"includeDeclaration": True}}, [where(8, "D09")]),
        ("an owner, each id once", "completion", 7, column(7, "D01") - 1, {},
         {"isIncomplete": False, "items": [
             {"label": "D01", "kind": 18, "detail": "鷹森家", "labelDetails": {"detail": " 鷹森家"}},
             {"label": "D02", "kind": 18, "detail": "朝霧家", "labelDetails": {"detail": " 朝霧家"}},
         ]}),
        ("a route end", "completion", 12, column(12, "S02"), {},
         {"isIncomplete": False, "items": [
             {"label": "S01", "kind": 18, "detail": "彦根城", "labelDetails": {"detail": " 彦根城"}},
             {"label": "S02", "kind": 18, "detail": "😀の城",
              "labelDetails": {"detail": " 😀の城"}},
         ]}),
        ("a FUSEN member", "completion", 15, column(15, "D02"), {},
         {"isIncomplete": False, "items": [
             {"label": "D01", "kind": 18, "detail": "鷹森家", "labelDetails": {"detail": " 鷹森家"}},
             {"label": "D02", "kind": 18, "detail": "朝霧家", "labelDetails": {"detail": " 朝霧家"}},
         ]}),
        ("a castle's name", "completion", 7, column(7, "彦根城"), {}, None),
        ("a continuation line", "completion", 3, 3, {}, None),
    ]
    for what, method, line, character, extra, expected in cases:
        answer = ask(method, line, character, **extra)
        check(answer == expected, "%s on %s:\n  got      %r\n  expected %r" % (
            method, what, answer, expected))

    # The answers follow the newest text, checked before they are given.
    document.change("// 一行目\r\n" + "\r\n".join(ROWS))
    check(ask("definition", 13, column(12, "S02")) == [{"uri": uri, "range": {
        "start": {"line": 9, "character": 1}, "end": {"line": 9, "character": 4}}}],
        "a definition after a change")

    for method in ["documentSymbol", "definition", "hover", "references", "completion"]:
        answer = server.request("textDocument/" + method, {
            "textDocument": {"uri": "file:///never.snr"}, "position": {"line": 0, "character": 0},
            "context": {"includeDeclaration": True}})
        check(answer == {"jsonrpc": "2.0", "id": server.next_id, "result": None},
              "%s on a document never opened: %r" % (method, answer))
    answer = server.request("textDocument/definition", {"textDocument": {"uri": uri},
                                                        "position": {"line": -1, "character": 0}})
    check(answer["error"]["code"] == -32602, "a negative line: %r" % answer)
    check(server.finish() == 0, "requests session: status 0")


CASTLE_TAIL = ", HIRAJIRO, 5, 3, 0, 0, 0, 0, 0, 0, 0, 0, NO, 0, 0, NO, 0, 0, "
GENERAL_TAIL = ", 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 1540, 1600, FIXED, 0"
# S01 stands as an id where the checks compare it, and where only the game reads it (a daimyo's
# castle, a general's after a surrogate pair, an event's argument), beside texts that hold it and
# are no id: a name, a number, a continuation line, a title.
RENAMED = [
    "Daimyou {",
    "\tD01, 鷹森家, B01, S01, 1",
    "\tD02, S01, B02, S02, 2",
    "}",
    "Shiro {",
    "\tS01, 彦根城" + CASTLE_TAIL + "D01",
    "\t\"S02\", S01 , YAMAJIRO, S01, 3, 0, 0, 0, 0, 0, 0, 0, 0, NO, 0, 0, NO, 0, 0, D02",
    "}",
    "ShiroConnect {",
    "\tS01, S02, LAND, 1 &+",
    "\t\tS01, S02",
    "\t S01 ,\"S02\", SEA, 1",
    "\t\"S01\", S02",
    "}",
    "TradingPort {",
    "\tT01, S01 &+, &+S01, S02",
    "}",
    "Bushou {",
    "\tB01, 霞玄蕃😀, D01, S01" + GENERAL_TAIL,
    "}",
    "Event01 {",
    "\tTitle: \"S01\"",
    "\tCondition {",
    "\t\tCONDITION_SHIRO_OWNER, S01, D01, 0, 0, ,",
    "\t}",
    "}",
]
# Ids that the editor shows otherwise than the reader reads them, one of two tables, one with a
# continuation mark.
ODD = [
    "Daimyou {",
    "\tX1, 甲家",
    "}",
    "Shiro {",
    "\tX1, 乙城" + CASTLE_TAIL + "X1",
    "\tS0\"3\", 三の城" + CASTLE_TAIL + "X1",
    "\tS〜4, 四の城" + CASTLE_TAIL + "X1",
    "\tS&+5, 五の城" + CASTLE_TAIL + "X1",
    "\tS06, 六の城" + CASTLE_TAIL + "X1",
    "}",
    "ShiroConnect {",
    "\tS03, S?4, LAND",
    "\tS&+5, S06, LAND",
    "}",
    "TradingPort {",
    "\tT01, S0&+6",
    "}",
]
NOT_AN_ID = ("名前を変えられるのは、大名・城・武将の ID のフィールドです（ID を定義する行の ID と、"
             "城の持ち主、経路の両端、同盟と従属の両家、交易港の城）。")
NO_CHARACTER = ("新しい名前に{}は使えません（「,」「:」「\"」、タブ、改行などの制御文字と「&+」は、"
                "行の読み方を変えます）。")
CHANGES_LINE = "{}は、行の初めにあると行の読み方を変えるので、新しい名前にできません。"
ODD_ID = ("{}行目の「{}」は、ID の中にタブ、「\"」、「&+」または Shift_JIS にない文字があり、エディタの"
          "文字と読み込まれる ID が違うので、名前を変えられません。先にその行を直してください。")


def offset_of(text, place):
    """The offset in text of a protocol position."""
    starts = [0] + [m.end() for m in re.finditer(r"\r\n|\r|\n", text)]
    line = text[starts[place["line"]]:]
    units = line.encode("utf-16-le")[:2 * place["character"]]
    return starts[place["line"]] + len(units.decode("utf-16-le"))


def applied(text, edits):
    """The text with a rename's edits made, the last first."""
    for edit in sorted(edits, key=lambda e: (e["range"]["start"]["line"],
                                             e["range"]["start"]["character"]), reverse=True):
        start, end = offset_of(text, edit["range"]["start"]), offset_of(text, edit["range"]["end"])
        text = text[:start] + edit["newText"] + text[end:]
    return text


def replaced_findings(findings, old, new):
    """The command line's findings with the id old as new, wherever it stands as a word."""
    pattern = re.compile(r"(?<![0-9A-Za-z])" + re.escape(old) + r"(?![0-9A-Za-z])")
    return [(line, code, pattern.sub(new, message)) for line, code, message in findings]


def test_rename(options, scenarios):
    """Rename from the protocol: the edits whole, held against the command line on the edited
    file, and each refusal's message."""
    server = Server(options)
    check(server.capabilities["renameProvider"] is True, "rename without prepareSupport")
    server.finish()
    server = Server(options, capabilities={"textDocument": {"rename": {"prepareSupport": True}}})
    check(server.capabilities["renameProvider"] == {"prepareProvider": True},
          "rename with prepareSupport: %r" % server.capabilities["renameProvider"])

    def ask(uri, method, line, character, **extra):
        answer = server.request("textDocument/" + method, {
            "textDocument": {"uri": uri}, "position": {"line": line, "character": character},
            **extra})
        if "error" in answer:
            check(answer["error"]["code"] == -32803, "a refusal's code: %r" % answer)
            return answer["error"]["message"]
        return answer["result"]

    # The scenarios of the command line's tests, renamed where the checks compare an id.
    renames = {"sample.snr": ("S05", "S50"), "ids.snr": ("S02", "城二")}
    for path, (old, new) in [(p, renames[os.path.basename(p)]) for p in scenarios
                             if os.path.basename(p) in renames]:
        text = open(path, "rb").read().decode("cp932")
        uri = "file:///rename-" + os.path.basename(path)
        document = Document(server, uri, text)
        document.diagnostics()
        lines = text.split("\r\n")
        row = next(i for i, l in enumerate(lines) if l.startswith("\t") and
                   [f.strip() for f in l.split(",")][:2].count(old) and "LAND" in l)
        character = utf16_length(lines[row][:lines[row].index(old)]) + 1
        prepared = ask(uri, "prepareRename", row, character)
        check(prepared == {"placeholder": old, "range": {
            "start": {"line": row, "character": character - 1},
            "end": {"line": row, "character": character - 1 + len(old)}}},
            "prepareRename of %s in %s: %r" % (old, path, prepared))
        edit = ask(uri, "rename", row, character, newName=new)
        renamed = applied(text, edit["changes"][uri])
        # Every field holding the id as a whole changes, and no other text.
        check(renamed == re.sub(r"(?<=[\t ,\"])" + old + r"(?=[ ,\"\r])", new, text),
              "the rename of %s in %s" % (old, path))
        if os.path.basename(path) == "sample.snr":
            check(len(edit["changes"][uri]) == 4, "the sample's S05: four fields")
        out = os.path.join(options.work, "renamed-" + os.path.basename(path))
        with open(out, "wb") as file:
            file.write(renamed.encode("cp932"))
        check(Reference(options, out).findings ==
              replaced_findings(Reference(options, path).findings, old, new),
              "the command line's findings after the rename of %s in %s" % (old, path))

    uri = "file:///renamed.snr"
    text = "\r\n".join(RENAMED) + "\r\n"
    Document(server, uri, text).diagnostics()

    def at(line, field, nth=1):
        start = column_in(RENAMED, line, field, nth)
        return {"range": {"start": {"line": line, "character": start},
                          "end": {"line": line, "character": start + len(field)}},
                "newText": "S11"}

    expected = [at(1, "S01"), at(5, "S01"), at(9, "S01"), at(11, "S01"), at(12, "S01"),
                at(15, "S01"), at(15, "S01", 2), at(18, "S01"), at(23, "S01")]
    for line, field in [(5, "S01"), (9, "S01"), (15, "S01"), (15, "&+S01")]:
        character = column_in(RENAMED, line, field) + 1
        answer = ask(uri, "rename", line, character, newName="S11")
        check(answer == {"changes": {uri: expected}},
              "the rename from %r on line %d:\n  got      %r\n  expected %r" % (
                  field, line, answer, {"changes": {uri: expected}}))
    check(ask(uri, "rename", 5, 1, newName="S01") is None, "the same name: no change")
    route = column_in(RENAMED, 9, "S01")
    odd = "file:///odd.snr"
    Document(server, odd, "\r\n".join(ODD) + "\r\n").diagnostics()
    cases = [
        # (what, method, document, line, character, newName, message)
        ("a name", "prepareRename", uri, 1, column_in(RENAMED, 1, "鷹森家"), None, NOT_AN_ID),
        ("a number", "prepareRename", uri, 6, column_in(RENAMED, 6, "S01", 2), None, NOT_AN_ID),
        ("a continuation line", "prepareRename", uri, 10, 3, None, NOT_AN_ID),
        ("an empty name", "rename", uri, 9, route, "", "新しい名前が空です。"),
        ("a comma", "rename", uri, 9, route, "S,1", NO_CHARACTER.format("「,」")),
        ("a colon", "rename", uri, 9, route, "S:1", NO_CHARACTER.format("「:」")),
        ("a double quote", "rename", uri, 9, route, 'S"1', NO_CHARACTER.format("「\"」")),
        ("a TAB", "rename", uri, 9, route, "S\t1", NO_CHARACTER.format("タブ")),
        ("a line end", "rename", uri, 9, route, "S\n1", NO_CHARACTER.format("制御文字")),
        ("a continuation mark", "rename", uri, 9, route, "S&+1", NO_CHARACTER.format("「&+」")),
        ("a space before", "rename", uri, 9, route, " S11",
         "新しい名前の初めと終わりに空白は置けません（読み込むときに除かれます）。"),
        ("a character Shift_JIS lacks", "rename", uri, 9, route, "S〜1",
         "新しい名前の「〜」は Shift_JIS にない文字です（保存すると「?」になります）。"),
        ("a comment's start", "rename", uri, 9, route, "//S",
         "「//」で始まる名前は、行の初めにあると注釈になるので、新しい名前にできません。"),
        ("an opener", "rename", uri, 9, route, "Shiro {", CHANGES_LINE.format("「Shiro {」")),
        ("a header key", "rename", uri, 9, route, "BGM", CHANGES_LINE.format("「BGM」")),
        ("the closer", "rename", uri, 9, route, "}", CHANGES_LINE.format("「}」")),
        ("another castle's id", "rename", uri, 9, route, "S02",
         "「S02」は 7行目の城の ID なので、新しい名前にできません。"),
        ("a daimyo's id", "rename", uri, 9, route, "D02",
         "「D02」は 3行目の大名の ID なので、新しい名前にできません。"),
        ("a text of another field", "rename", uri, 9, route, "B02",
         "「B02」は 3行目のフィールドにもあるので、新しい名前にできません（名前を変えると、"
         "そのフィールドも同じ ID を指すことになります）。"),
        ("an id of two tables", "prepareRename", odd, 4, 1, None,
         "「X1」は城の ID でもあり、大名の ID（2行目）でもあるので、名前を変えられません。武将の城や"
         "イベントの引数などでは、どちらの ID を指すのか分かりません。"),
        ("a double quote within", "prepareRename", odd, 11, 1, None, ODD_ID.format(6, 'S0"3')),
        ("a character Shift_JIS lacks", "prepareRename", odd, 11, 6, None, ODD_ID.format(7, "S〜4")),
        ("a continuation mark", "prepareRename", odd, 12, 1, None,
         "「S&+5」は「&+」を含む ID なので、名前を変えられません（行の最後にあると、次の行を続きの"
         "行にします）。"),
        ("a continuation mark within a TradingPort field", "prepareRename", odd, 12, 7, None,
         ODD_ID.format(16, "S0&+6")),
    ]
    for what, method, document, line, character, name, expected in cases:
        extra = {"newName": name} if name is not None else {}
        answer = ask(document, method, line, character, **extra)
        check(answer == expected, "%s of %s:\n  got      %r\n  expected %r" % (
            method, what, answer, expected))
    check(server.finish() == 0, "rename session: status 0")


def column_in(rows, line, text, nth=1):
    """The UTF-16 column of the nth text on a line of rows."""
    at = -1
    for _ in range(nth):
        at = rows[line].index(text, at + 1)
    return utf16_length(rows[line][:at])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--check", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--data", required=True, help="the command line's test scenarios")
    parser.add_argument("--emulator", default="")
    parser.add_argument("--mutations", type=int, default=6)
    parser.add_argument("scenarios", nargs="+")
    options = parser.parse_args()
    options.emulator = [options.emulator] if options.emulator else []
    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    options.work = os.path.abspath(options.work)
    scenarios = [os.path.abspath(p) for p in options.scenarios]
    test_documents(options, scenarios)
    test_baseline(options, scenarios)
    test_requests(options)
    test_rename(options, scenarios)
    test_bad_input(options)
    if failures:
        print("%d failures" % len(failures), file=sys.stderr)
        return 1
    print("all protocol cases hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())

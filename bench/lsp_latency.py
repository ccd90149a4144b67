#!/usr/bin/env python3
"""Times the language server from a didChange of a scenario to its publishDiagnostics,
beside the command line's check of the same file (horomine-check --format json FILE).

    bench/lsp_latency.py [--runs N] [--folder FOLDER] [--scales "1 10"] [--burst N]
                         [--change-bursts "1:100 15:200"] [--build BUILD]

Builds horomine-lsp, horomine-check and scenario-gen in a Release build in BUILD (default
build-bench), writes
realistic scenarios of about 1.1 MB per scale unit into FOLDER (default /tmp/horomine-bench;
files already there are used again), and prints one row per file and kind of change: the
minimum, median and maximum wall time of each over N rounds (default 10) after a warm-up round,
in which the two take turns so that the load of a shared machine falls on both alike. A change is
either two keystrokes at the start of the first line (and their deletion, by turns), sent as a
range as an editor sends an edit, or the whole text, as a client of full synchronisation sends
it. Run by hand, never in CI.

A second table times the requests an editor asks while the author reads, on the text the last
check left: from the first byte of a definition, hover, completion, references or documentSymbol
request at the second end of the file's first route to the last byte of its answer, on a server
that has opened the file and published its diagnostics; the first completion after each check (a
didChange, its diagnostics, a hover, which has the index made, then the completion, timed); and
definition, hover and completion sent right after a two-keystroke change, from the first byte of
the change to the last byte of the answer.

Then, per file, the server's resident memory before a documentSymbol on the checked text and its
peak during it (VmRSS, then VmHWM of /proc/PID/status, the peak reset just before the request),
and the server's own time of a documentSymbol, its answer written to /dev/null (a session with
ten of them less the same session without); last, the time this driver takes to read a message
of the last outline's size from a program that writes it into a pipe: what no server can answer
that outline faster than.

Then it prints the server's peak resident memory over a session (didOpen, 20 changes, a hover),
how many of a burst of whole-text changes written at once the server checks, and the time of a
burst of didOpen of small documents.

Where valgrind is installed (and INSTRUCTIONS is not "no"), it then prints the instructions that
callgrind counts for the last file: a server session that opens it (initialize, didOpen, shutdown,
exit) and the command line's check of it, the figure to compare two builds by, and a
documentSymbol and the first completion on its checked and indexed text (each a session with the
request less the same session without).

The server is started once per file and keeps running. A change's time runs from the first
byte of the didChange written to the server's standard input to the last byte of the
publishDiagnostics of that version read from its standard output; the command line's is the
wall time of the whole process.
"""
import argparse
import json
import os
import pathlib
import platform
import queue
import shutil
import statistics
import subprocess
import sys
import threading
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
BUILD = ROOT / "build-bench"


def build():
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release",
                    "-DHOROMINE_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    jobs = os.environ.get("HOROMINE_JOBS", "6")
    subprocess.run(["cmake", "--build", BUILD, "--target", "horomine-lsp", "horomine-check",
                    "scenario-gen", "-j" + jobs], check=True, stdout=subprocess.DEVNULL)


class Server:
    """A program, horomine-lsp, behind a reader thread that stamps each message as its last byte
    arrives."""

    def __init__(self, *command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.messages = queue.Queue()
        self.lengths = {}  # of the answers' bodies, by id
        threading.Thread(target=self._read, daemon=True).start()
        self.next_id = 0

    def _read(self):
        stream = self.process.stdout
        while True:
            length = None
            while True:
                header = stream.readline()
                if not header:
                    self.messages.put((time.perf_counter(), None))
                    return
                header = header.strip()
                if not header:
                    break
                name, _, value = header.partition(b":")
                if name.strip().lower() == b"content-length":
                    length = int(value)
            body = stream.read(length)
            arrival = time.perf_counter()
            message = json.loads(body)
            if isinstance(message, dict) and "id" in message:
                self.lengths[message["id"]] = length
            self.messages.put((arrival, message))

    @staticmethod
    def frame(message):
        body = json.dumps(message, ensure_ascii=False).encode("utf-8")
        return b"Content-Length: %d\r\n\r\n" % len(body) + body

    def send(self, message):
        """Writes one message and returns the time its first byte went out."""
        data = self.frame(message)
        start = time.perf_counter()
        self.process.stdin.write(data)
        self.process.stdin.flush()
        return start

    def receive(self, accept, timeout=600):
        while True:
            arrival, message = self.messages.get(timeout=timeout)
            if message is None:
                sys.exit("horomine-lsp ended before it answered")
            if accept(message):
                return arrival, message

    def request(self, method, params):
        self.next_id += 1
        request_id = self.next_id
        self.send({"jsonrpc": "2.0", "id": request_id, "method": method, "params": params})
        return self.receive(lambda m: m.get("id") == request_id)[1]

    def notify(self, method, params):
        return self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def published(self, uri, version):
        def accept(m):
            return (m.get("method") == "textDocument/publishDiagnostics"
                    and m["params"]["uri"] == uri and m["params"].get("version") == version)
        arrival, message = self.receive(accept)
        return arrival, message["params"]["diagnostics"]

    def close(self):
        self.request("shutdown", None)
        self.notify("exit", None)
        self.process.stdin.close()
        self.process.wait(timeout=60)


def check_time(check, path):
    start = time.perf_counter()
    run = subprocess.run([check, "--format", "json", str(path)], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if run.returncode not in (0, 1):
        sys.exit(f"horomine-check failed on {path}")
    return elapsed, json.loads(run.stdout)


def findings_of(document):
    return sum(len(section["findings"]) for section in document["sections"])


def opened(lsp, uri, text):
    """A server started, initialised and given the text, whose first diagnostics are in."""
    server = Server(lsp)
    server.request("initialize", {"processId": os.getpid(), "rootUri": None,
                                  "capabilities": {}})
    server.notify("initialized", {})
    server.notify("textDocument/didOpen", {"textDocument": {
        "uri": uri, "languageId": "horomine", "version": 1, "text": text}})
    server.published(uri, 1)
    return server


def keystrokes(version):
    """A two-keystroke edit at the start of the first line and the edit that takes it back, by
    turns: every change makes a new text, and every second one the file's own."""
    if version % 2 == 0:
        return [{"range": {"start": {"line": 0, "character": 0},
                           "end": {"line": 0, "character": 0}}, "text": "ab"}]
    return [{"range": {"start": {"line": 0, "character": 0},
                       "end": {"line": 0, "character": 2}}, "text": ""}]


def row(name, path, runs, lsp, check, whole):
    """With whole, each change sends the whole text, as a client of full synchronisation does;
    else the two keystrokes of keystrokes(), as an editor sends an edit."""
    text = path.read_bytes().decode("cp932")
    texts = ["// a comment line that makes the text new\r\n" + text, text]
    uri = path.resolve().as_uri()
    server = opened(lsp, uri, text)

    times = {"check": [], "server": []}
    version = 1
    for i in range(runs + 1):
        elapsed, document = check_time(check, path)
        version += 1
        changes = [{"text": texts[version % 2]}] if whole else keystrokes(version)
        start = server.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": version}, "contentChanges": changes})
        arrival, diagnostics = server.published(uri, version)
        if i == 0:
            continue
        times["check"].append(elapsed)
        times["server"].append(arrival - start)
        if version % 2 == 1 and len(diagnostics) != findings_of(document):
            sys.exit(f"{name}: the server shows {len(diagnostics)} diagnostics, "
                     f"the command line {findings_of(document)} findings")
    server.close()

    def spread(values):
        return f"{min(values):.4f} / {statistics.median(values):.4f} / {max(values):.4f}"

    ratio = statistics.median(times["server"]) / statistics.median(times["check"])
    megabytes = path.stat().st_size / 1e6
    print(f"| {name} | {'whole text' if whole else 'two keystrokes'} | {megabytes:.1f} | "
          f"{findings_of(document)} | {spread(times['check'])} | {spread(times['server'])} | "
          f"{ratio:.2f} |")


REQUESTS = ["definition", "hover", "completion", "references", "documentSymbol"]


def route_end(text):
    """The place of the first route's second end, as the protocol counts it."""
    lines = text.split("\r\n")
    line = lines.index("ShiroConnect {") + 1
    while lines[line].strip().startswith("//") or not lines[line].strip():
        line += 1
    first, second = lines[line].split(",")[:2]
    character = len((first + "," + second[:len(second) - len(second.lstrip())]).encode(
        "utf-16-le")) // 2
    return {"line": line, "character": character}


def request_params(uri, method, position):
    params = {"textDocument": {"uri": uri}}
    if method != "documentSymbol":
        params["position"] = position
        params["context"] = {"includeDeclaration": True}
    return params


def timed_request(server, method, params):
    """The time from the request's first byte to its answer's last, and the answer."""
    server.next_id += 1
    request_id = server.next_id
    start = server.send({"jsonrpc": "2.0", "id": request_id, "method": "textDocument/" + method,
                         "params": params})
    arrival, answer = server.receive(lambda m: m.get("id") == request_id)
    if answer.get("result") is None:
        sys.exit(f"{method} at {params.get('position')} has no answer: {answer}")
    return arrival - start, answer


def spread_ms(times):
    milliseconds = [t * 1000 for t in times]
    return (f"{min(milliseconds):.2f} / {statistics.median(milliseconds):.2f} / "
            f"{max(milliseconds):.2f}")


def request_rows(name, path, runs, lsp):
    text = path.read_bytes().decode("cp932")
    uri = path.resolve().as_uri()
    server = opened(lsp, uri, text)
    position = route_end(text)
    megabytes = path.stat().st_size / 1e6
    for method in REQUESTS:
        params = request_params(uri, method, position)
        times = [timed_request(server, method, params)[0] for _ in range(runs + 1)][1:]
        print(f"| {name} | {megabytes:.1f} | {method} | {spread_ms(times)} |")
    # The first completion after each check: the text changes, its diagnostics come, a hover
    # has its index made, and the completion puts the table's ids into JSON.
    texts = ["// a comment line that makes the text new\r\n" + text, text]
    times = []
    for version in range(2, runs + 3):
        changed = texts[version % 2]
        server.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": version},
            "contentChanges": [{"text": changed}]})
        server.published(uri, version)
        params = request_params(uri, "completion", route_end(changed))
        timed_request(server, "hover", params)
        times.append(timed_request(server, "completion", params)[0])
    print(f"| {name} | {megabytes:.1f} | completion, the first after a check | "
          f"{spread_ms(times[1:])} |")
    server.close()


def after_change_rows(name, path, runs, lsp):
    """Requests sent right after a two-keystroke change, before its diagnostics: from the first
    byte of the change to the last byte of the answer."""
    text = path.read_bytes().decode("cp932")
    uri = path.resolve().as_uri()
    server = opened(lsp, uri, text)
    position = route_end(text)
    megabytes = path.stat().st_size / 1e6
    version = 1
    for method in ["definition", "hover", "completion"]:
        times = []
        for i in range(runs + 1):
            version += 1
            start = server.notify("textDocument/didChange", {
                "textDocument": {"uri": uri, "version": version},
                "contentChanges": keystrokes(version)})
            server.next_id += 1
            request_id = server.next_id
            # The position is on a line below the edit, which keeps its columns.
            server.send({"jsonrpc": "2.0", "id": request_id, "method": "textDocument/" + method,
                         "params": {"textDocument": {"uri": uri}, "position": position}})
            arrival, answer = server.receive(lambda m: m.get("id") == request_id)
            if answer.get("result") is None:
                sys.exit(f"{name}: {method} after a change has no answer: {answer}")
            server.published(uri, version)
            if i:
                times.append((arrival - start) * 1000)
        print(f"| {name} | {megabytes:.1f} | {method} right after a change | {min(times):.2f} / "
              f"{statistics.median(times):.2f} / {max(times):.2f} |")
    server.close()


def peak_line(name, path, lsp, changes=20):
    """The server's peak resident memory over a session that opens the file and changes it."""
    text = path.read_bytes().decode("cp932")
    uri = path.resolve().as_uri()
    server = opened(lsp, uri, text)
    for version in range(2, changes + 2):
        server.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": version},
            "contentChanges": keystrokes(version)})
        server.published(uri, version)
    server.request("textDocument/hover", {"textDocument": {"uri": uri},
                                          "position": route_end(text)})
    status = open(f"/proc/{server.process.pid}/status").read()
    peak = next(int(line.split()[1]) for line in status.splitlines()
                if line.startswith("VmHWM")) / 1024
    server.close()
    print(f"The server's peak resident memory (VmHWM) over a session of {name}: didOpen, "
          f"{changes} two-keystroke changes and a hover: {peak:.0f} MiB.")


def changes_burst_line(name, path, lsp, count):
    """count whole-text changes written at once, as a client of full synchronisation sends them
    while the author types: how many of them the server checks."""
    text = path.read_bytes().decode("cp932")
    uri = path.resolve().as_uri()
    server = opened(lsp, uri, text)
    texts = ["// a comment line that makes the text new\r\n" + text, text]
    data = b"".join(Server.frame({"jsonrpc": "2.0", "method": "textDocument/didChange",
                                  "params": {"textDocument": {"uri": uri, "version": version},
                                             "contentChanges": [{"text": texts[version % 2]}]}})
                    for version in range(2, count + 2))
    writer = threading.Thread(target=lambda: (server.process.stdin.write(data),
                                              server.process.stdin.flush()))
    start = time.perf_counter()
    writer.start()
    published = 0
    while True:
        arrival, message = server.receive(
            lambda m: m.get("method") == "textDocument/publishDiagnostics")
        published += 1
        if message["params"].get("version") == count + 1:
            break
    writer.join()
    server.close()
    print(f"{count} whole-text changes of {name} ({len(data) / 1e6:.0f} MB) written at once: "
          f"{published} checked and published, {arrival - start:.2f} s to the last.")


def status(pid, field):
    """A field of /proc/PID/status in MiB."""
    with open(f"/proc/{pid}/status") as lines:
        for line in lines:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return 0


def outline_memory_line(name, path, lsp):
    """The server's resident memory before a documentSymbol on the file's checked and indexed
    text, and its peak during it, the peak reset just before the request where the system
    allows it (writing 5 to /proc/PID/clear_refs)."""
    text = path.read_bytes().decode("cp932")
    uri = path.resolve().as_uri()
    server = opened(lsp, uri, text)
    timed_request(server, "hover", request_params(uri, "hover", route_end(text)))
    pid = server.process.pid
    before = status(pid, "VmRSS")
    try:
        with open(f"/proc/{pid}/clear_refs", "w") as clear:
            clear.write("5")
        since = "during it"
    except OSError:
        since = "in the whole session (the peak could not be reset)"
    elapsed, _ = timed_request(server, "documentSymbol",
                               request_params(uri, "documentSymbol", None))
    peak = status(pid, "VmHWM")
    answer = server.lengths[server.next_id]
    server.close()
    print(f"documentSymbol on {name} ({path.stat().st_size / 1e6:.1f} MB, an answer of "
          f"{answer / 1e6:.1f} MB, {elapsed * 1000:.0f} ms): the server resident at {before:.0f} "
          f"MiB before it, at most {peak:.0f} MiB {since}, {peak - before:+.0f} MiB.")
    return answer


def pipe_line(size, runs):
    """The time the driver takes to read a message of size bytes from a program that writes it
    in pieces of a MiB into a pipe: what no server can answer an outline of that size faster
    than."""
    writer = ("import sys\n"
              "size = int(sys.argv[1])\n"
              "body = b'\"' + b'x' * (size - 2) + b'\"'\n"
              "frame = b'Content-Length: %d\\r\\n\\r\\n' % size + body\n"
              "out = sys.stdout.buffer\n"
              "while sys.stdin.buffer.readline():\n"
              "    view = memoryview(frame)\n"
              "    for at in range(0, len(frame), 1 << 20):\n"
              "        out.write(view[at:at + (1 << 20)])\n"
              "    out.flush()\n")
    program = Server(sys.executable, "-c", writer, str(size))
    times = []
    for _ in range(runs + 1):
        start = time.perf_counter()
        program.process.stdin.write(b"\n")
        program.process.stdin.flush()
        arrival, _ = program.messages.get(timeout=600)
        times.append(arrival - start)
    program.process.stdin.close()
    program.process.wait(timeout=60)
    print(f"A message of {size / 1e6:.1f} MB read by this driver from a pipe that a program "
          f"writes it into in pieces of a MiB: {spread_ms(times[1:])} ms (min / median / max).")


def burst_line(lsp, count):
    """The time of count didOpen of a short scenario written at once, up to the last one's
    diagnostics; the documents are checked one after another, in the order they came."""
    server = Server(lsp)
    server.request("initialize", {"processId": os.getpid(), "rootUri": None, "capabilities": {}})
    uris = [f"file:///burst/{number:06d}.snr" for number in range(count)]
    data = b"".join(Server.frame({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {
        "textDocument": {"uri": uri, "languageId": "horomine", "version": 1,
                         "text": "Daimyou {\r\n\tD01, 甲家\r\n}\r\n"}}}) for uri in uris)
    start = time.perf_counter()
    server.process.stdin.write(data)
    server.process.stdin.flush()
    arrival, _ = server.published(uris[-1], 1)
    server.close()
    print(f"A burst of {count} didOpen in one write of {len(data) / 1e6:.1f} MB: "
          f"{arrival - start:.3f} s from its first byte to the last publishDiagnostics.")


def instructions(command, stdin=None):
    run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"]
                         + command, stdin=stdin, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    collected = [line for line in run.stderr.splitlines() if "Collected :" in line]
    return int(collected[-1].split(":")[-1]) if collected else 0


def session_bytes(path, requests):
    """A whole session with the server: it opens the file, is asked the requests at the second
    end of its first route, and ends. A hover first has the index made, as the server would make
    it while nothing comes."""
    text = path.read_bytes().decode("cp932")
    uri = path.resolve().as_uri()
    position = route_end(text)
    asked = [{"jsonrpc": "2.0", "id": 10 + number, "method": "textDocument/" + method,
              "params": request_params(uri, method, position)}
             for number, method in enumerate(requests)]
    return b"".join(Server.frame(m) for m in [
        {"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {}}},
        {"jsonrpc": "2.0", "method": "initialized", "params": {}},
        {"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {
            "uri": uri, "languageId": "horomine", "version": 1, "text": text}}},
        *asked,
        {"jsonrpc": "2.0", "id": 2, "method": "shutdown"},
        {"jsonrpc": "2.0", "method": "exit"}])


def alone_line(name, path, lsp, runs, requests=10):
    """The server's own time of a documentSymbol on the checked and indexed text, its answers
    going to /dev/null: a session with a hover and ten documentSymbols less the same session with
    the hover alone, per request, the two taking turns."""
    hover = session_bytes(path, ["hover"])
    outlines = session_bytes(path, ["hover"] + ["documentSymbol"] * requests)

    def wall(data):
        start = time.perf_counter()
        subprocess.run([lsp], input=data, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True)
        return time.perf_counter() - start

    times = []
    for i in range(runs + 1):
        alone = wall(hover)
        with_outlines = wall(outlines)
        if i:
            times.append((with_outlines - alone) / requests)
    print(f"documentSymbol on {name} in the server alone, its answer written to /dev/null: "
          f"{spread_ms(times)} ms (min / median / max).")


def count_instructions(name, path, lsp, check):
    """callgrind's counts for one check of the file by the server and by the command line, and
    for a documentSymbol and the first completion after the check (each the count of a session
    with the request less that of the same session without)."""
    session = path.with_suffix(".session")

    def server_count(*requests):
        session.write_bytes(session_bytes(path, requests))
        with open(session, "rb") as stdin:
            counted = instructions([str(lsp)], stdin)
        session.unlink()
        return counted

    server = server_count()
    indexed = server_count("hover")
    outline = server_count("hover", "documentSymbol") - indexed
    completion = server_count("hover", "completion") - indexed
    command_line = instructions([str(check), "--format", "json", str(path)])
    print(f"Instructions (callgrind) for {name}: the server's session {server / 1e6:.0f} million, "
          f"the command line's check {command_line / 1e6:.0f} million "
          f"({server / max(command_line, 1):.2f} times); on the checked and indexed text, "
          f"documentSymbol {outline / 1e6:.0f} million, the first completion "
          f"{completion / 1e6:.1f} million.")


def machine():
    cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                if line.startswith("model name")), platform.processor())
    memory = next(int(line.split()[1]) for line in open("/proc/meminfo")
                  if line.startswith("MemTotal")) / 1048576
    commit = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"],
                            capture_output=True, text=True).stdout.strip() or "unknown"
    if subprocess.run(["git", "-C", ROOT, "diff", "--quiet", "HEAD"]).returncode != 0:
        commit += " with uncommitted changes"
    load = " ".join(open("/proc/loadavg").read().split()[:3])
    return (f"Measured {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, commit {commit}; "
            f"{cpu}, {os.cpu_count()} processors, {memory:.0f} GiB of memory; "
            f"load average at the end {load}.")


def main():
    global BUILD
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--folder", type=pathlib.Path, default=pathlib.Path("/tmp/horomine-bench"))
    parser.add_argument("--scales", default="1 10", help="realistic scales, about 1.1 MB each")
    parser.add_argument("--burst", type=int, default=40000, help="documents opened at once")
    parser.add_argument("--change-bursts", default="1:100 15:200",
                        help="scale:count of whole-text changes written at once")
    parser.add_argument("--build", type=pathlib.Path, default=BUILD,
                        help="the Release build folder")
    args = parser.parse_args()
    BUILD = args.build.resolve()
    build()
    args.folder.mkdir(parents=True, exist_ok=True)
    lsp, check = BUILD / "horomine-lsp", BUILD / "horomine-check"
    def scenario(scale):
        path = args.folder / f"realistic-{scale}.snr"
        if not path.exists() or path.stat().st_size == 0:
            subprocess.run([BUILD / "bench" / "scenario-gen", "--shape", "realistic", "--scale",
                            scale, "--seed", "1", "-o", path], check=True)
        return path

    print("| File | change | MB | findings | check s (min / median / max) | "
          "didChange to publishDiagnostics s (min / median / max) | server/check |")
    print("|---|---|---:|---:|---:|---:|---:|")
    for scale in args.scales.split():
        for whole in (False, True):
            row(f"realistic-{scale}", scenario(scale), args.runs, lsp, check, whole)
    print()
    print("| File | MB | request | request to answer ms (min / median / max) |")
    print("|---|---:|---|---:|")
    for scale in args.scales.split():
        name = f"realistic-{scale}"
        request_rows(name, args.folder / f"{name}.snr", args.runs, lsp)
        after_change_rows(name, args.folder / f"{name}.snr", args.runs, lsp)
    print()
    for scale in args.scales.split():
        peak_line(f"realistic-{scale}", scenario(scale), lsp)
    for burst in args.change_bursts.split():
        scale, count = burst.split(":")
        changes_burst_line(f"realistic-{scale}", scenario(scale), lsp, int(count))
    print()
    for scale in args.scales.split():
        name = f"realistic-{scale}"
        size = outline_memory_line(name, args.folder / f"{name}.snr", lsp)
        alone_line(name, args.folder / f"{name}.snr", lsp, args.runs)
    pipe_line(size, args.runs)
    print()
    burst_line(lsp, args.burst)
    print()
    print(machine(), f"Rounds: {args.runs}.")
    if os.environ.get("INSTRUCTIONS", "yes") != "no" and shutil.which("valgrind"):
        name = f"realistic-{args.scales.split()[-1]}"
        count_instructions(name, scenario(args.scales.split()[-1]), lsp, check)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Times the language server from a didChange of a whole scenario to its publishDiagnostics,
beside the command line's check of the same file (horomine-check --format json FILE).

    bench/lsp_latency.py [--runs N] [--folder FOLDER] [--scales "1 10"] [--burst BURST]
                         [--build BUILD]

Builds horomine-lsp, horomine-check and scenario-gen in a Release build in BUILD (default
build-bench), writes
realistic scenarios of about 1.1 MB per scale unit into FOLDER (default /tmp/horomine-bench;
files already there are used again), and prints one row per file: the minimum, median and
maximum wall time of each over N rounds (default 10) after a warm-up round, in which the two
take turns so that the load of a shared machine falls on both alike. Run by hand, never in CI.

A second table times the requests an editor asks while the author reads, on the text the last
check left: from the first byte of a definition, hover, completion, references or documentSymbol
request at the second end of the file's first route to the last byte of its answer, on a server
that has opened the file and published its diagnostics.

A third line times a burst of didOpen: BURST small documents (default 40000) opened in one write,
from its first byte to the last byte of the last document's publishDiagnostics.

Where valgrind is installed (and INSTRUCTIONS is not "no"), it then prints the instructions that
callgrind counts for the last file: a server session that opens it (initialize, didOpen, shutdown,
exit) and the command line's check of it, the figure to compare two builds by.

The server is started once per file and keeps running: each timed change sends the whole text
again, one round with a comment line at the top and the next without, so that every change is
a new text. Its time runs from the first byte of the didChange written to the server's
standard input to the last byte of the publishDiagnostics of that version read from its
standard output; the command line's is the wall time of the whole process.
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
    """horomine-lsp behind a reader thread that stamps each message as its last byte arrives."""

    def __init__(self, program):
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.messages = queue.Queue()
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
            self.messages.put((time.perf_counter(), json.loads(body)))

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


def row(name, path, runs, lsp, check):
    text = path.read_bytes().decode("cp932")
    texts = ["// a comment line that makes the text new\r\n" + text, text]
    uri = path.resolve().as_uri()
    server = opened(lsp, uri, text)

    times = {"check": [], "server": []}
    version = 1
    for i in range(runs + 1):
        elapsed, document = check_time(check, path)
        version += 1
        start = server.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": version},
            "contentChanges": [{"text": texts[version % 2]}]})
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
    print(f"| {name} | {megabytes:.1f} | {findings_of(document)} | {spread(times['check'])} | "
          f"{spread(times['server'])} | {ratio:.2f} |")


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


def request_rows(name, path, runs, lsp):
    text = path.read_bytes().decode("cp932")
    uri = path.resolve().as_uri()
    server = opened(lsp, uri, text)
    position = route_end(text)
    megabytes = path.stat().st_size / 1e6
    for method in REQUESTS:
        params = {"textDocument": {"uri": uri}}
        if method != "documentSymbol":
            params["position"] = position
            params["context"] = {"includeDeclaration": True}
        times = []
        for i in range(runs + 1):
            server.next_id += 1
            request_id = server.next_id
            start = server.send({"jsonrpc": "2.0", "id": request_id,
                                 "method": "textDocument/" + method, "params": params})
            arrival, answer = server.receive(lambda m: m.get("id") == request_id)
            if answer.get("result") is None:
                sys.exit(f"{name}: {method} at {position} has no answer: {answer}")
            if i:
                times.append(arrival - start)
        milliseconds = [t * 1000 for t in times]
        print(f"| {name} | {megabytes:.1f} | {method} | {min(milliseconds):.2f} / "
              f"{statistics.median(milliseconds):.2f} / {max(milliseconds):.2f} |")
    server.close()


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


def count_instructions(name, path, lsp, check):
    """callgrind's counts for one check of the file by the server and by the command line."""
    text = path.read_bytes().decode("cp932")
    session = path.with_suffix(".session")
    session.write_bytes(b"".join(Server.frame(m) for m in [
        {"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {}}},
        {"jsonrpc": "2.0", "method": "initialized", "params": {}},
        {"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {
            "uri": path.resolve().as_uri(), "languageId": "horomine", "version": 1,
            "text": text}}},
        {"jsonrpc": "2.0", "id": 2, "method": "shutdown"},
        {"jsonrpc": "2.0", "method": "exit"}]))
    with open(session, "rb") as stdin:
        server = instructions([str(lsp)], stdin)
    session.unlink()
    command_line = instructions([str(check), "--format", "json", str(path)])
    print(f"Instructions (callgrind) for {name}: the server's session {server / 1e6:.0f} million, "
          f"the command line's check {command_line / 1e6:.0f} million "
          f"({server / max(command_line, 1):.2f} times).")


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
    parser.add_argument("--build", type=pathlib.Path, default=BUILD,
                        help="the Release build folder")
    args = parser.parse_args()
    BUILD = args.build.resolve()
    build()
    args.folder.mkdir(parents=True, exist_ok=True)
    lsp, check = BUILD / "horomine-lsp", BUILD / "horomine-check"
    print("| File | MB | findings | check s (min / median / max) | "
          "didChange to publishDiagnostics s (min / median / max) | server/check |")
    print("|---|---:|---:|---:|---:|---:|")
    for scale in args.scales.split():
        name = f"realistic-{scale}"
        path = args.folder / f"{name}.snr"
        if not path.exists() or path.stat().st_size == 0:
            subprocess.run([BUILD / "bench" / "scenario-gen", "--shape", "realistic", "--scale",
                            scale, "--seed", "1", "-o", path], check=True)
        row(name, path, args.runs, lsp, check)
    print()
    print("| File | MB | request | request to answer ms (min / median / max) |")
    print("|---|---:|---|---:|")
    for scale in args.scales.split():
        name = f"realistic-{scale}"
        request_rows(name, args.folder / f"{name}.snr", args.runs, lsp)
    print()
    burst_line(lsp, args.burst)
    print()
    print(machine(), f"Rounds: {args.runs}.")
    if os.environ.get("INSTRUCTIONS", "yes") != "no" and shutil.which("valgrind"):
        count_instructions(name, path, lsp, check)


if __name__ == "__main__":
    main()

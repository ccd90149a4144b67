"""Kate in editor_diagnostics.py: Kate runs on Qt's offscreen platform with the README's LSP
client settings, file type variables and syntax file, and opens the scenario. Kate's own views
cannot be read from outside, so what it hands the server and what the server answers it are
read on the way: "horomine-lsp" on PATH is a script that copies both directions into files. The
server must be handed the scenario's text as cp932 gives it and publish the command line's
findings. A second file, whose cp932 bytes are UTF-8 too, must also be handed over as cp932
gives it, as Kate would otherwise take it for UTF-8. Kate is stopped by its process group once
the findings have come, or at the deadline.
"""
import json
import os
import re
import shlex
import signal
import subprocess
import sys
import time

import editor_diagnostics


# A frame's header: its length, maybe other fields, and the empty line.
HEADER = re.compile(rb"Content-Length: *(\d+)\r\n(?:[^\r\n]+\r\n)*\r\n")


def messages(path):
    """The JSON bodies of the protocol's frames in a file, in order."""
    data = path.read_bytes() if path.exists() else b""
    found, place = [], 0
    while True:
        header = HEADER.search(data, place)
        if not header:
            return found
        start = header.end()
        end = start + int(header.group(1))
        if end > len(data):
            return found
        found.append(json.loads(data[start:end]))
        place = end


def published(path, uri):
    """The diagnostics of the first publication for the document, or None."""
    for message in messages(path):
        if (message.get("method") == "textDocument/publishDiagnostics"
                and message["params"]["uri"] == uri):
            return message["params"]["diagnostics"]
    return None


def run_kate(document, work, environment, deadline, to_server, from_server):
    """Opens a document in Kate until the server has published diagnostics for it; gives what
    Kate handed the server at its opening and the diagnostics."""
    for log in (to_server, from_server):
        log.unlink(missing_ok=True)
    uri = document.as_uri()
    output = (work / f"kate-{document.stem}.log").open("wb")
    kate = subprocess.Popen(["kate", "--new", str(document)], cwd=work, env=environment,
                            stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                            start_new_session=True)
    try:
        end = time.monotonic() + deadline
        diagnostics = None
        while diagnostics is None and time.monotonic() < end and kate.poll() is None:
            time.sleep(0.1)
            diagnostics = published(from_server, uri)
    finally:
        if kate.poll() is None:
            os.killpg(kate.pid, signal.SIGTERM)
            try:
                kate.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(kate.pid, signal.SIGKILL)
                kate.wait()
        output.close()
    if diagnostics is None:
        sys.exit(f"Kate started no server that published diagnostics for {uri} (Kate's output: "
                 f"{output.name})")
    opened = [m["params"]["textDocument"] for m in messages(to_server)
              if m.get("method") == "textDocument/didOpen"]
    if [d["uri"] for d in opened] != [uri]:
        sys.exit(f"Kate opened {[d['uri'] for d in opened]} where it was given {uri}")
    return opened[0], diagnostics


def check_kate(args, readme, expected, server, bin_dir, path):
    """Kate with the README's settings from its subsection, on the scenario and on a file that
    looks like UTF-8, with the copying script in bin_dir before the PATH."""
    work = args.work
    config, data, runtime = work / "config", work / "data", work / "runtime"
    (config / "kate" / "lspclient").mkdir(parents=True)
    (config / "kate" / "lspclient" / "settings.json").write_text(
        editor_diagnostics.readme_block(readme, "json"), encoding="utf-8")
    (config / "katemoderc").write_text(editor_diagnostics.readme_block(readme, "ini"),
                                       encoding="utf-8")
    syntax = data / "org.kde.syntax-highlighting" / "syntax"
    syntax.mkdir(parents=True)
    syntax.joinpath(args.syntax.name).write_bytes(args.syntax.read_bytes())
    runtime.mkdir(mode=0o700)

    to_server, from_server = work / "to-server", work / "from-server"
    wrapper = bin_dir / "horomine-lsp"
    wrapper.write_text("#!/bin/sh\n"
                       f"tee -a {shlex.quote(str(to_server))} | {shlex.quote(str(server))} "
                       f"\"$@\" | tee -a {shlex.quote(str(from_server))}\n", encoding="utf-8")
    wrapper.chmod(0o755)
    # Kate asks before it starts a server for the first time; this is what it keeps of the
    # author's yes.
    (config / "katerc").write_text(f"[lspclient]\nAllowedServerCommandLines={wrapper}\n",
                                   encoding="utf-8")

    environment = dict(os.environ, PATH=path, HOME=str(work), XDG_CONFIG_HOME=str(config),
                       XDG_DATA_HOME=str(data), XDG_CACHE_HOME=str(work / "cache"),
                       XDG_RUNTIME_DIR=str(runtime), QT_QPA_PLATFORM="offscreen")
    scenario = work / args.scenario.name
    # "譌･" in cp932 is "日" in UTF-8.
    looks_utf8 = work / "looks-like-utf-8.snr"
    looks_utf8.write_bytes("// 譌･\r\n".encode("cp932"))
    results = []
    # Kate hands the server only the documents it shows: one run for each.
    for document in (looks_utf8, scenario):
        handed, diagnostics = run_kate(document, work, environment, 4 * args.deadline,
                                       to_server, from_server)
        text = re.split(r"\r\n|\r|\n", document.read_bytes().decode("cp932"))
        if handed["text"].split("\n") != text:
            results.append(False)
            print(f"Kate handed the server other text for {document.name} than cp932 gives: "
                  f"{handed['text'][:200]!r}", file=sys.stderr)
    severities = {1: "error", 2: "warning", 3: "information", 4: "hint"}
    shown = [{"line": d["range"]["start"]["line"] + 1, "severity": severities[d["severity"]],
              "code": d.get("code"), "source": d.get("source"), "message": d["message"]}
             for d in diagnostics]
    results.append(editor_diagnostics.compare("what Kate's server published", expected, shown))
    if not all(results):
        return 1
    print(f"kate: started the server for {args.scenario.name} as {handed['languageId']}, "
          f"handed it the text that cp932 gives, also of {looks_utf8.name}, and got "
          f"{len(expected)} findings at the command line's lines")
    return 0

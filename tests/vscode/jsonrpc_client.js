// Starts a language server over stdio with vscode-jsonrpc, the library VS Code's client is built
// on, opens one document as an editor holding it in UTF-8 would, and prints the diagnostics of
// its first publication as JSON.
// node jsonrpc_client.js SERVER DOCUMENT
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");
const url = require("url");
const rpc = require("vscode-jsonrpc/node");

async function Main() {
    const [server, document] = process.argv.slice(2);
    const child = childProcess.spawn(server, [], { stdio: ["pipe", "pipe", "inherit"] });
    const connection = rpc.createMessageConnection(new rpc.StreamMessageReader(child.stdout),
                                                   new rpc.StreamMessageWriter(child.stdin));
    const uri = url.pathToFileURL(path.resolve(document)).href;
    const published = new Promise((resolve) => {
        connection.onNotification("textDocument/publishDiagnostics", (params) => {
            if (params.uri === uri) resolve(params.diagnostics);
        });
    });
    connection.listen();
    await connection.sendRequest("initialize", {
        processId: process.pid,
        rootUri: null,
        capabilities: {},
    });
    await connection.sendNotification("initialized", {});
    await connection.sendNotification("textDocument/didOpen", {
        textDocument: {
            uri, languageId: "snr", version: 1, text: fs.readFileSync(document, "utf8"),
        },
    });
    const diagnostics = await published;
    await connection.sendRequest("shutdown");
    await connection.sendNotification("exit");
    const status = await new Promise((resolve) => child.on("exit", resolve));
    connection.dispose();
    if (status !== 0) throw new Error(`the server ended with status ${status}`);
    process.stdout.write(JSON.stringify(diagnostics));
}

Main().catch((error) => {
    process.stderr.write(`${error.stack || error}\n`);
    process.exit(1);
});

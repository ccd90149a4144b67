// Starts horomine-lsp on the scenarios of the window and hands it the baseline setting.
"use strict";
const path = require("path");
const vscode = require("vscode");
const { LanguageClient, TransportKind } = require("vscode-languageclient/node");

let client;
// The server the client was last started with.
let command;

function Settings() {
    return vscode.workspace.getConfiguration("horomine");
}

// The server packaged inside the extension unless the setting names another. A folder that is
// not trusted (Restricted Mode) could name any program in its settings: there the packaged
// server runs, which only reads what the editor sends it.
function ServerPath(context) {
    const program = process.platform === "win32" ? "horomine-lsp.exe" : "horomine-lsp";
    const packaged = context.asAbsolutePath(path.join("server", program));
    return (vscode.workspace.isTrusted && Settings().get("serverPath")) || packaged;
}

function StartClient(context) {
    command = ServerPath(context);
    client = new LanguageClient(
        "horomine",
        "horomine-lsp",
        { command, transport: TransportKind.stdio },
        {
            documentSelector: [{ language: "snr" }],
            initializationOptions: { baseline: Settings().get("baseline") },
        });
    return client.start();
}

// Starts the server again when the one the settings and the trust now name is another.
async function RestartIfMoved(context) {
    if (ServerPath(context) === command) return;
    // A client whose server could not start cannot be stopped; the next one may start.
    if (client.isRunning()) await client.stop();
    await StartClient(context);
}

async function activate(context) {
    context.subscriptions.push(vscode.workspace.onDidChangeConfiguration(async (event) => {
        if (event.affectsConfiguration("horomine.serverPath")) {
            await RestartIfMoved(context);
        } else if (event.affectsConfiguration("horomine.baseline") && client.isRunning()) {
            // The server takes the baseline at the top of the settings, not under a section.
            await client.sendNotification("workspace/didChangeConfiguration",
                                          { settings: { baseline: Settings().get("baseline") } });
        }
    }));
    context.subscriptions.push(
        vscode.workspace.onDidGrantWorkspaceTrust(() => RestartIfMoved(context)));
    await StartClient(context);
}

function deactivate() {
    return client && client.isRunning() ? client.stop() : undefined;
}

module.exports = { activate, deactivate };

// Starts horomine-lsp on the scenarios of the window and hands it the baseline setting.
"use strict";
const path = require("path");
const vscode = require("vscode");
const { LanguageClient, TransportKind } = require("vscode-languageclient/node");

let client;

function Settings() {
    return vscode.workspace.getConfiguration("horomine");
}

// The server packaged inside the extension unless the setting names another.
function ServerPath(context) {
    const program = process.platform === "win32" ? "horomine-lsp.exe" : "horomine-lsp";
    return Settings().get("serverPath") || context.asAbsolutePath(path.join("server", program));
}

function StartClient(context) {
    client = new LanguageClient(
        "horomine",
        "horomine-lsp",
        { command: ServerPath(context), transport: TransportKind.stdio },
        {
            documentSelector: [{ language: "snr" }],
            initializationOptions: { baseline: Settings().get("baseline") },
        });
    return client.start();
}

async function activate(context) {
    context.subscriptions.push(vscode.workspace.onDidChangeConfiguration(async (event) => {
        // A client whose server could not start cannot be stopped; the next one may start.
        if (event.affectsConfiguration("horomine.serverPath")) {
            if (client.isRunning()) await client.stop();
            await StartClient(context);
        } else if (event.affectsConfiguration("horomine.baseline") && client.isRunning()) {
            // The server takes the baseline at the top of the settings, not under a section.
            await client.sendNotification("workspace/didChangeConfiguration",
                                          { settings: { baseline: Settings().get("baseline") } });
        }
    }));
    await StartClient(context);
}

function deactivate() {
    return client && client.isRunning() ? client.stop() : undefined;
}

module.exports = { activate, deactivate };

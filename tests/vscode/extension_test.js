// Runs the extension's activation in a small stand-in for VS Code and for vscode-languageclient,
// which cannot run here: the server it starts, what it passes at initialisation, what a change
// of each setting does, and which server runs in a folder not trusted and once it is trusted.
// node extension_test.js EXTENSION_JS
"use strict";
const assert = require("assert");
const Module = require("module");
const path = require("path");

const settings = { serverPath: "", baseline: "/home/me/known.json" };
let configurationListener;
let trustListener;
const clients = [];

class FakeClient {
    constructor(id, name, server, options) {
        Object.assign(this, { id, server, options, running: false, notifications: [] });
        clients.push(this);
    }
    isRunning() { return this.running; }
    async start() {
        if (this.server.command.endsWith("/missing")) throw new Error("no such server");
        this.running = true;
    }
    async stop() {
        if (!this.running) throw new Error("a client that is not running cannot be stopped");
        this.running = false;
    }
    async sendNotification(method, params) { this.notifications.push([method, params]); }
}

const fakes = {
    "vscode": {
        workspace: {
            isTrusted: true,
            onDidGrantWorkspaceTrust: (listener) => {
                trustListener = listener;
                return { dispose() {} };
            },
            getConfiguration: (section) => {
                assert.strictEqual(section, "horomine");
                return { get: (key) => settings[key] };
            },
            onDidChangeConfiguration: (listener) => {
                configurationListener = listener;
                return { dispose() {} };
            },
        },
    },
    "vscode-languageclient/node": { LanguageClient: FakeClient, TransportKind: { stdio: 0 } },
};
const load = Module._load;
Module._load = (request, ...rest) => fakes[request] || load(request, ...rest);

function Changed(...names) {
    return configurationListener({ affectsConfiguration: (name) => names.includes(name) });
}

async function Main() {
    const extension = require(path.resolve(process.argv[2]));
    const root = "/extensions/horomine-snr";
    const context = { subscriptions: [], asAbsolutePath: (p) => path.join(root, p) };
    await extension.activate(context);

    assert.strictEqual(clients.length, 1);
    const [first] = clients;
    assert.deepStrictEqual(first.server,
                           { command: `${root}/server/horomine-lsp`, transport: 0 });
    assert.deepStrictEqual(first.options, {
        documentSelector: [{ language: "snr" }],
        initializationOptions: { baseline: "/home/me/known.json" },
    });
    assert.ok(first.running);
    assert.strictEqual(context.subscriptions.length, 2);

    // A new baseline reaches the running server at the top of the settings.
    settings.baseline = "";
    await Changed("horomine", "horomine.baseline");
    assert.deepStrictEqual(first.notifications,
                           [["workspace/didChangeConfiguration", { settings: { baseline: "" } }]]);

    // Settings of other extensions are not sent.
    await Changed("editor.fontSize");
    assert.strictEqual(first.notifications.length, 1);
    assert.strictEqual(clients.length, 1);

    // Another server is started in place of the first, with the baseline as it now stands.
    settings.serverPath = "/opt/horomine/horomine-lsp";
    await Changed("horomine", "horomine.serverPath");
    assert.strictEqual(clients.length, 2);
    assert.ok(!first.running && clients[1].running);
    assert.strictEqual(clients[1].server.command, "/opt/horomine/horomine-lsp");
    assert.deepStrictEqual(clients[1].options.initializationOptions, { baseline: "" });

    // A server that cannot start takes no settings, and a corrected path starts one.
    settings.serverPath = "/opt/missing";
    await assert.rejects(Changed("horomine", "horomine.serverPath"));
    assert.ok(!clients[1].running && !clients[2].running);
    await Changed("horomine", "horomine.baseline");
    assert.deepStrictEqual(clients[2].notifications, []);
    settings.serverPath = "";
    await Changed("horomine", "horomine.serverPath");
    assert.ok(clients[3].running);
    assert.strictEqual(clients[3].server.command, `${root}/server/horomine-lsp`);

    // The same path again starts nothing.
    await Changed("horomine", "horomine.serverPath");
    assert.strictEqual(clients.length, 4);

    await extension.deactivate();
    assert.ok(!clients[3].running);

    // In a folder not trusted, the packaged server runs whatever the setting names, and the
    // setting's server once the folder is trusted.
    const workspace = fakes.vscode.workspace;
    delete require.cache[require.resolve(path.resolve(process.argv[2]))];
    const restricted = require(path.resolve(process.argv[2]));
    workspace.isTrusted = false;
    settings.serverPath = "/opt/horomine/horomine-lsp";
    const untrusted = { subscriptions: [], asAbsolutePath: (p) => path.join(root, p) };
    await restricted.activate(untrusted);
    assert.strictEqual(clients.length, 5);
    assert.strictEqual(clients[4].server.command, `${root}/server/horomine-lsp`);
    assert.strictEqual(untrusted.subscriptions.length, 2);
    settings.serverPath = "/opt/other/horomine-lsp";
    await Changed("horomine", "horomine.serverPath");
    assert.strictEqual(clients.length, 5);
    assert.ok(clients[4].running);
    workspace.isTrusted = true;
    await trustListener();
    assert.strictEqual(clients.length, 6);
    assert.ok(!clients[4].running && clients[5].running);
    assert.strictEqual(clients[5].server.command, "/opt/other/horomine-lsp");
    await restricted.deactivate();

    process.stdout.write("the extension starts the server, passes the baseline, follows the "
                         + "settings, and runs its own server in a folder not trusted\n");
}

Main().catch((error) => {
    process.stderr.write(`${error.stack || error}\n`);
    process.exit(1);
});

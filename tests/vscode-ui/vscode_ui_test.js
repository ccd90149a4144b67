// Drives the real VS Code web UI (code-server) with the extension installed, in Debian's
// Chromium through playwright-core, as a user would, with the keyboard and the mouse: in a folder
// not trusted (Restricted Mode), it opens the sample and holds the language and encoding in the
// status bar, the Problems panel, hover, F12, Shift+F12, completion after "," and the outline to
// what expectations.py made of the scenario, breaks a row and mends it; then it opens a 10 MB
// scenario and times it, and edits it five times with two keystrokes each. A failure leaves a
// screenshot. No time is checked: the figures go to OUT_DIR/figures.json and figures.txt, which
// bench/README.md describes.
// node vscode_ui_test.js URL EXPECTED_JSON CHROMIUM OUT_DIR COMMIT
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");

// How long one step may take before the test fails; a step that the test times has longer.
const STEP_MS = 60000;
const TIMED_STEP_MS = 180000;
const EDITS = 5;
// What the status bar shows in a folder not trusted.
const RESTRICTED_MODE = "Restricted Mode";
// The flags of the machine's notes on Chromium: no connections to the network it lacks.
const CHROMIUM_FLAGS = ["--disable-gpu", "--disable-quic", "--no-first-run",
                        "--disable-background-networking", "--disable-component-update",
                        "--disable-sync"];

const Sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls read() until it gives the expected value (compared as JSON), else fails with both.
async function Until(what, read, expected, timeout = STEP_MS) {
    const want = JSON.stringify(expected);
    const deadline = Date.now() + timeout;
    let seen;
    do {
        seen = await read();
        if (JSON.stringify(seen) === want) return;
        await Sleep(100);
    } while (Date.now() < deadline);
    throw new Error(`${what}: the UI shows\n  ${JSON.stringify(seen)}\nwhere it should show\n` +
                    `  ${want}`);
}

function StatusItem(page, id) {
    return page.locator(`[id="status.${id}"]`);
}

async function StatusText(page, id) {
    const item = StatusItem(page, id);
    return (await item.count()) ? (await item.textContent()).trim() : null;
}

// The problems' counts of the status bar, which the Problems panel shows too; run in the page.
// Given the counts awaited, it gives the page's time when the status bar shows them, else false.
function CountsInPage(awaited) {
    const label = document.querySelector('[id="status.problems"]')?.getAttribute("aria-label")
        || "";
    const count = (word) => Number((new RegExp(`${word}: (\\d+)`).exec(label) || [0, 0])[1]);
    const seen = { errors: count("Errors"), warnings: count("Warnings") };
    if (!awaited) return seen;
    return seen.errors === awaited.errors && seen.warnings === awaited.warnings &&
        performance.now();
}

// The Problems panel's entries, in the order and form of editor_diagnostics.shown(): a
// finding's code is its section number, a read failure's code is not compared.
async function Problems(page) {
    const rows = await page.$$eval(".markers-panel .monaco-list-row", (elements) =>
        elements.filter((row) => row.querySelector(".marker-message")).map((row) => {
            const text = (selector) => row.querySelector(selector)?.textContent ?? null;
            const icon = row.querySelector(".marker-icon");
            return {
                line: Number(/Ln (\d+)/.exec(text(".marker-line"))[1]),
                severity: ["error", "warning", "info"].find((c) => icon.classList.contains(c)),
                code: text(".marker-code"),
                source: text(".marker-source"),
                message: text(".marker-message"),
            };
        }));
    const order = (a, b) => (a < b ? -1 : a > b ? 1 : 0);
    return rows.map(({ line, severity, code, source, message }) => (severity === "error"
        ? { line, severity, source, message }
        : { line, severity, code: /^\d+$/.test(code) ? Number(code) : code, source, message }))
        .sort((a, b) => a.line - b.line || order(a.severity, b.severity) ||
                        order(a.message, b.message));
}

// The line the status bar's cursor position names.
async function CursorLine(page) {
    const match = /Ln (\d+)/.exec(await StatusText(page, "editor.selection") || "");
    return match && Number(match[1]);
}

// The cursor's place on the screen, once the editor has drawn it where the keys put it: the
// same for a tenth of a second.
async function CursorBox(page) {
    const cursor = page.locator(".editor-instance .monaco-editor .cursors-layer .cursor").first();
    const deadline = Date.now() + STEP_MS;
    let box = await cursor.boundingBox();
    for (;;) {
        await Sleep(100);
        const next = await cursor.boundingBox();
        if (JSON.stringify(next) === JSON.stringify(box) || Date.now() > deadline) return next;
        box = next;
    }
}

async function QuickInput(page, key, text) {
    await page.keyboard.press(key);
    const input = page.locator(".quick-input-widget .quick-input-box input");
    await input.waitFor({ state: "visible", timeout: STEP_MS });
    await input.fill(text);
}

// Puts the cursor at a line (from 1) and UTF-16 place in it: Go to Line, then one key per
// character, as the column that Go to Line takes counts a tab as several.
async function GoTo(page, line, character) {
    await page.keyboard.press("Escape");
    // The box opens with the ":" of Go to Line, which filling it replaces.
    await QuickInput(page, "Control+G", `:${line}:1`);
    await page.keyboard.press("Enter");
    await Until(`the cursor at line ${line}`, () => CursorLine(page), line);
    for (let i = 0; i < character; ++i) await page.keyboard.press("ArrowRight");
}

// Quick Open, with the file found and chosen but not opened yet: Enter opens it.
async function QuickOpen(page, name) {
    await QuickInput(page, "Control+P", name);
    await page.locator(".quick-input-list .monaco-list-row", { hasText: name }).first()
        .waitFor({ timeout: STEP_MS });
}

async function HoverText(page) {
    return page.$$eval(".monaco-hover .hover-contents", (elements) => elements
        .filter((e) => e.offsetParent !== null).map((e) => e.innerText.trim()));
}

async function ReferenceLines(page) {
    const labels = await page.$$eval(".peekview-widget .monaco-list-row",
                                      (rows) => rows.map((row) => row.getAttribute("aria-label")));
    return labels.map((label) => /on line (\d+)/.exec(label)).filter(Boolean)
        .map((match) => Number(match[1])).sort((a, b) => a - b);
}

async function CompletionLabels(page) {
    const labels = await page.$$eval(".suggest-widget .monaco-list-row .label-name",
                                      (names) => names.map((name) => name.textContent.trim()));
    return labels.sort();
}

// The outline's sections and other top-level items with the names of their children. The view
// draws only the rows in sight: they are read as the mouse wheel scrolls it from the top, leaving
// out the copies of the rows above that it keeps in sight at its top (sticky scroll).
async function Outline(page) {
    const list = ".outline-pane .monaco-list-rows > .monaco-list-row";
    await page.locator(".outline-pane .monaco-list").hover();
    const top = page.locator(`${list}[data-index="0"]`);
    for (let tries = 0; !(await top.count()) && tries < 100; ++tries) {
        await page.mouse.wheel(0, -300);
        await Sleep(50);
    }
    if (!(await top.count())) return null;
    const rows = new Map();
    for (;;) {
        const shown = await page.$$eval(list, (elements) => elements.map((row) => [
            Number(row.dataset.index), Number(row.getAttribute("aria-level")),
            row.querySelector(".label-name").textContent]));
        const before = rows.size;
        for (const [index, level, name] of shown) rows.set(index, [level, name]);
        if (rows.size === before) break;
        await page.mouse.wheel(0, 300);
        await Sleep(100);
    }
    const items = [];
    for (const [, [level, name]] of [...rows].sort(([a], [b]) => a - b)) {
        if (level === 1) items.push([name, []]);
        else if (level === 2) items[items.length - 1][1].push(name);
    }
    return items;
}

async function CheckSample(page, expected) {
    const { route, broken } = expected;
    await Until("Restricted Mode in the status bar", () => StatusText(page, "workspaceTrust"),
                RESTRICTED_MODE);
    await QuickOpen(page, expected.scenario);
    await page.keyboard.press("Enter");
    await Until("the language in the status bar", () => StatusText(page, "editor.mode"),
                expected.language);
    await Until("the encoding in the status bar", () => StatusText(page, "editor.encoding"),
                expected.encoding);
    await page.keyboard.press("Control+Shift+M");
    await Until("the Problems panel", () => Problems(page), expected.findings);

    // The mouse rests on the castle id just right of the cursor.
    await GoTo(page, route.line, route.character);
    const cursor = await CursorBox(page);
    await page.mouse.move(cursor.x + 4, cursor.y + cursor.height / 2);
    await Until(`the hover on ${route.id}`, () => HoverText(page), [route.hover]);
    await page.mouse.move(0, 0);

    await page.keyboard.press("Escape");
    await page.keyboard.press("F12");
    await Until(`F12 on ${route.id}`, () => CursorLine(page), route.castleLine);

    await GoTo(page, route.line, route.character);
    await page.keyboard.press("Shift+F12");
    await Until(`the references of ${route.id}`, () => ReferenceLines(page), route.references);
    await page.keyboard.press("Escape");

    await GoTo(page, route.line, route.afterFirstEnd);
    await page.keyboard.type(",");
    await Until("the completion after a route's first end and ,",
                () => CompletionLabels(page), [...route.castleIds].sort());
    await page.keyboard.press("Escape");
    await page.keyboard.press("Backspace");
    await Until("the Problems panel after the , is deleted", () => Problems(page),
                expected.findings);

    // The folders' view is folded while the outline is open, so that all its rows are shown.
    const folders = page.locator('.pane-header[aria-label^="Explorer Section"]');
    const outline = page.locator('.pane-header[aria-label="Outline Section"]');
    await folders.click();
    await outline.click();
    await Until("the outline", () => Outline(page), expected.outline);
    await outline.click();
    await folders.click();

    await GoTo(page, broken.line, broken.character);
    await page.keyboard.press("Shift+End");
    await page.keyboard.press("Delete");
    await Until(`the Problems panel with line ${broken.line} cut short`, () => Problems(page),
                broken.findings);
    await page.keyboard.insertText(broken.removed);
    await page.keyboard.press("Escape");
    await Until(`the Problems panel with line ${broken.line} mended`, () => Problems(page),
                expected.findings);
}

// Waits in the page, frame by frame, for a state of the UI; gives the page's time then.
async function WhenInPage(page, predicate, argument) {
    const handle = await page.waitForFunction(predicate, argument,
                                              { polling: "raf", timeout: TIMED_STEP_MS });
    return handle.jsonValue();
}

function PageNow(page) {
    return page.evaluate(() => performance.now());
}

function CountsAre(page, counts) {
    return WhenInPage(page, CountsInPage, counts);
}

async function TimeLarge(page, expected) {
    const { large } = expected;
    const before = { errors: 0, warnings: expected.findings.length };
    const opened = { errors: 0, warnings: before.warnings + large.warnings };
    const edited = { errors: 0, warnings: before.warnings + large.edit.warnings };
    await Until("the counts before the large scenario is opened",
                () => page.evaluate(CountsInPage, null), before);

    await QuickOpen(page, large.name);
    const start = await PageNow(page);
    await page.keyboard.press("Enter");
    const text = await WhenInPage(page, (first) => [...document.querySelectorAll(
        ".editor-instance .monaco-editor .view-line")].some(
        (line) => line.textContent.replace(/\u00a0/g, " ") === first) && performance.now(),
                                  large.firstLine);
    const warnings = await CountsAre(page, opened);

    const edits = [];
    for (let round = 0; round < EDITS; ++round) {
        await GoTo(page, large.edit.line, large.edit.character);
        await Sleep(1000);
        const typed = await PageNow(page);
        await page.keyboard.type(large.edit.text);
        edits.push(((await CountsAre(page, edited)) - typed) / 1000);
        for (let i = 0; i < large.edit.text.length; ++i) await page.keyboard.press("Backspace");
        await CountsAre(page, opened);
    }
    return {
        file: large.name, megabytes: large.megabytes, findings: large.warnings,
        openToText: (text - start) / 1000, openToWarnings: (warnings - start) / 1000,
        edits, editMedian: [...edits].sort((a, b) => a - b)[Math.floor(EDITS / 2)],
    };
}

function Seconds(value) {
    return value.toFixed(2);
}

function WriteFigures(out, figures) {
    const rounded = (key, value) => (typeof value === "number" && !Number.isInteger(value)
        ? Math.round(value * 1000) / 1000 : value);
    fs.writeFileSync(path.join(out, "figures.json"),
                     `${JSON.stringify(figures, rounded, 2)}\n`);
    const edits = figures.edits;
    const line = `${figures.file.replace(/\.snr$/, "")} (${figures.megabytes} MB, ` +
        `${figures.findings} findings) in code-server ${figures.codeServer} (Code ` +
        `${figures.code}) and Chromium ${figures.chromium}: from opening to the text ` +
        `${Seconds(figures.openToText)} s, to the first warnings ` +
        `${Seconds(figures.openToWarnings)} s; from a two-keystroke edit to the new counts ` +
        `${Seconds(figures.editMedian)} s (median of ${edits.length}, ` +
        `${Seconds(Math.min(...edits))}–${Seconds(Math.max(...edits))} s). Measured ` +
        `${figures.measured}, commit ${figures.commit}; ${figures.machine}; load average at ` +
        `the end ${figures.loadAverage}.`;
    fs.writeFileSync(path.join(out, "figures.txt"), `${line}\n`);
    process.stdout.write(`${line}\n`);
}

function Machine() {
    const model = os.cpus()[0].model.split(/\s+/).slice(0, 2).join(" ");
    const memory = Math.round(os.totalmem() / 2 ** 30);
    return `${model}, ${os.cpus().length} processors, ${memory} GiB of memory`;
}

async function Main() {
    const [url, expectedPath, executablePath, out, commit] = process.argv.slice(2);
    const expected = JSON.parse(fs.readFileSync(expectedPath, "utf8"));
    const browser = await chromium.launch({ executablePath, headless: true,
                                            args: CHROMIUM_FLAGS });
    const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
    const messages = [];
    page.on("console", (message) => messages.push(`${message.type()}: ${message.text()}`));
    try {
        await page.goto(url);
        await page.locator(".monaco-workbench").waitFor({ timeout: STEP_MS });
        await CheckSample(page, expected);
        process.stdout.write(`${expected.scenario} in VS Code's Restricted Mode: the ` +
            `language and encoding in the status bar, ${expected.findings.length} problems at ` +
            "the command line's lines, hover, definition, references, completion and the " +
            "outline, a row broken and mended\n");
        const figures = await TimeLarge(page, expected);
        const packages = (name) => JSON.parse(fs.readFileSync(require.resolve(name), "utf8"));
        WriteFigures(out, {
            ...figures,
            codeServer: packages("code-server/package.json").version,
            code: packages("code-server/lib/vscode/package.json").version,
            chromium: browser.version(),
            measured: new Date().toISOString().replace("T", " ").slice(0, 16) + " UTC",
            commit,
            machine: Machine(),
            loadAverage: os.loadavg().map((load) => load.toFixed(2)).join(" "),
        });
    } catch (error) {
        const screenshot = path.join(out, "failure.png");
        await page.screenshot({ path: screenshot }).catch(() => {});
        fs.writeFileSync(path.join(out, "console.log"), `${messages.join("\n")}\n`);
        throw new Error(`${error.message}\n(the window as it was: ${screenshot}; its ` +
                        `console: ${path.join(out, "console.log")})`);
    } finally {
        await browser.close();
    }
}

Main().catch((error) => {
    process.stderr.write(`FAILED: ${error.message}\n`);
    process.exit(1);
});

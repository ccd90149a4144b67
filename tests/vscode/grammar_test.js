// Colours scenario lines with the extension's TextMate grammar through vscode-textmate and
// vscode-oniguruma, the engine VS Code itself runs, and compares each line's coloured pieces.
// Its openers, header keys and marks are held against the reader's own grammar table.
// node grammar_test.js GRAMMAR TABLE (with NODE_PATH at the extension's npm packages; TABLE is
// what grammar-json writes)
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const oniguruma = require("vscode-oniguruma");
const textmate = require("vscode-textmate");

const kSection = "entity.name.section.snr";
const kBegin = "punctuation.section.block.begin.snr";
const kEnd = "punctuation.section.block.end.snr";
const kComment = "comment.line.double-slash.snr";
const kKey = "keyword.other.header.snr";
const kSeparator = "punctuation.separator.snr";
const kNumber = "constant.numeric.snr";
const kContinuation = "keyword.operator.continuation.snr";

// Each line with its pieces that have a scope beyond the file's own, in order.
const kCases = [
    ["an opener", "Daimyou {", [["Daimyou", kSection], ["{", kBegin]]],
    ["an opener indented, with a field after it", "\tShiroConnect { , 1",
     [["ShiroConnect", kSection], ["{", kBegin], [",", kSeparator], ["1", kNumber]]],
    ["a keyword without its space is no opener", "Daimyou{", []],
    ["an unknown keyword is no opener", "Daimyous {", []],
    ["a closer", "}", [["}", kEnd]]],
    ["a closer with a field after it", "}: 1", [["}", kEnd], [":", kSeparator], ["1", kNumber]]],
    ["a space before the brace makes no closer", " }", []],
    ["a comment, separators and all", "  // 注釈, 1", [["  // 注釈, 1", kComment]]],
    ["a comment behind a deleted double quote", "\"//注釈", [["\"//注釈", kComment]]],
    ["a row: separators and whole-field numbers only", "\tD01, 鷹森家, B01, S01, 1",
     [[",", kSeparator], [",", kSeparator], [",", kSeparator], [",", kSeparator], ["1", kNumber]]],
    ["a header key", "StartYear: 1560",
     [["StartYear", kKey], [":", kSeparator], ["1560", kNumber]]],
    ["numbers in their forms", "-2.5e3,&H1f,&o17,.5",
     [["-2.5e3", kNumber], [",", kSeparator], ["&H1f", kNumber], [",", kSeparator],
      ["&o17", kNumber], [",", kSeparator], [".5", kNumber]]],
    ["a number with text after it is text", "12ab, 8 9", [[",", kSeparator]]],
    ["a continuation mark", "T01, 文の前半&+", [[",", kSeparator], ["&+", kContinuation]]],
];

// The words of the first "(a|b|c)" group of a pattern.
function Alternatives(pattern) {
    const group = /\(([A-Za-z|]+)\)/.exec(pattern);
    return group ? group[1].split("|").sort() : [];
}

// Cases made from the reader's table: every opener, header key and mark of it is coloured so,
// and the grammar names no other.
function TableCases(raw, table) {
    const repository = raw.repository;
    const keywords = table.sections.map((s) => s.keyword).sort();
    const keys = [...table.headerKeys, table.titleKey].sort();
    assert.deepStrictEqual(Alternatives(repository.opener.match), keywords,
                           "the grammar's openers are the reader's");
    assert.deepStrictEqual(Alternatives(repository.headerKey.match), keys,
                           "the grammar's header keys are the reader's");
    const [separator] = table.separators;
    const cases = [];
    for (const section of table.sections) {
        const [keyword, brace] = section.opener.split(" ");
        cases.push([`the opener ${section.opener}`, "\t" + section.opener,
                    [[keyword, kSection], [brace, kBegin]]]);
    }
    for (const key of keys) {
        cases.push([`the key ${key}`, key + separator + "1",
                    [[key, kKey], [separator, kSeparator], ["1", kNumber]]]);
    }
    for (const deleted of table.deleted) {
        cases.push([`a closer behind a deleted ${JSON.stringify(deleted)}`,
                    deleted + table.closer, [[table.closer, kEnd]]]);
        cases.push([`a comment behind a deleted ${JSON.stringify(deleted)}`,
                    deleted + table.comment + "注", [[deleted + table.comment + "注", kComment]]]);
    }
    cases.push(["the continuation mark", "a" + separator + "b" + table.continuation,
                [[separator, kSeparator], [table.continuation, kContinuation]]]);
    return cases;
}

async function Main() {
    const grammarPath = process.argv[2];
    const table = JSON.parse(fs.readFileSync(process.argv[3], "utf8"));
    const wasm = fs.readFileSync(path.join(path.dirname(require.resolve("vscode-oniguruma")),
                                           "onig.wasm"));
    await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.length));
    const registry = new textmate.Registry({
        onigLib: Promise.resolve({
            createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
            createOnigString: (text) => new oniguruma.OnigString(text),
        }),
        loadGrammar: async () => textmate.parseRawGrammar(fs.readFileSync(grammarPath, "utf8"),
                                                          grammarPath),
    });
    const grammar = await registry.loadGrammar("source.snr");
    const cases = [...kCases,
                   ...TableCases(JSON.parse(fs.readFileSync(grammarPath, "utf8")), table)];
    let failed = 0;
    for (const [name, line, expected] of cases) {
        const { tokens } = grammar.tokenizeLine(line, textmate.INITIAL);
        const pieces = tokens
            .map((t) => [line.slice(t.startIndex, t.endIndex), t.scopes.slice(1).join(" ")])
            .filter(([, scope]) => scope !== "");
        try {
            assert.deepStrictEqual(pieces, expected);
        } catch (error) {
            failed++;
            process.stderr.write(`FAILED: ${name}: ${JSON.stringify(line)} gives ` +
                                 `${JSON.stringify(pieces)}\n`);
        }
    }
    if (failed) process.exit(1);
    process.stdout.write(`${cases.length} lines coloured as expected\n`);
}

Main().catch((error) => {
    process.stderr.write(`${error.stack || error}\n`);
    process.exit(1);
});

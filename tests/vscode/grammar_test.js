// Colours scenario lines with the extension's TextMate grammar through vscode-textmate and
// vscode-oniguruma, the engine VS Code itself runs, and compares each line's coloured pieces.
// node grammar_test.js GRAMMAR (with NODE_PATH at the extension's npm packages)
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

async function Main() {
    const grammarPath = process.argv[2];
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
    let failed = 0;
    for (const [name, line, expected] of kCases) {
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
    process.stdout.write(`${kCases.length} lines coloured as expected\n`);
}

Main().catch((error) => {
    process.stderr.write(`${error.stack || error}\n`);
    process.exit(1);
});

// Holds the engines field of every npm package in the extension's lock to the node running this
// test, which scripts/test makes Debian 12's own: a package that leaves that node out may still
// load in packaging today, and fail once a path that needs a newer node is taken.
// node lock_engines_test.js PACKAGE_LOCK (with NODE_PATH at the extension's npm packages)
"use strict";
const fs = require("fs");
const semver = require("semver");

function Main() {
    const lockPath = process.argv[2];
    const packages = Object.entries(JSON.parse(fs.readFileSync(lockPath, "utf8")).packages)
        .filter(([folder]) => folder !== "");
    // npm's own test of engines when it installs, prereleases of the node included.
    const refused = packages.filter(([, entry]) => entry.engines && entry.engines.node &&
        !semver.satisfies(process.version, entry.engines.node, { includePrerelease: true }));
    for (const [folder, entry] of refused) {
        process.stderr.write(`FAILED: ${folder} ${entry.version} needs node ` +
                             `${entry.engines.node}\n`);
    }
    if (refused.length) {
        process.stderr.write(`${refused.length} of the lock's packages refuse node ` +
                             `${process.version}\n`);
        process.exit(1);
    }
    process.stdout.write(`all ${packages.length} packages of the lock accept node ` +
                         `${process.version}\n`);
}

Main();

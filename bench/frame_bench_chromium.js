// The browser build's frame_bench (bench/frame_bench.cpp) in headless Chromium: its script
// and wasm handed to a blank page, main run with the frames asked for, and the line it
// prints printed here, as node would print it.
//   NODE_PATH=build-web/tests/page/npm/node_modules node bench/frame_bench_chromium.js \
//       build-web/bench/frame_bench.js [FRAMES]
'use strict';
const fs = require('node:fs');
// The page tests' Chromium: the one on PATH, as they launch it.
const { LaunchChromium } = require('../tests/page/fixture.js');

async function main() {
    const script = process.argv[2];
    const frames = process.argv[3] || '200000';
    const wasm = fs.readFileSync(script.replace(/\.js$/, '.wasm')).toString('base64');
    const browser = await LaunchChromium();
    try {
        const page = await browser.newPage();
        // An abort in the wasm is an error of the page, which ends the wait.
        const failed = new Promise((resolve, reject) => page.on('pageerror', reject));
        // emscripten's Module, set before its script: the arguments, the wasm's bytes (so that
        // it fetches nothing) and its printed lines kept for us.
        await page.evaluate(({ frames, wasm }) => {
            window.printed = [];
            window.Module = {
                arguments: [frames],
                wasmBinary: Uint8Array.from(atob(wasm), (c) => c.charCodeAt(0)),
                print: (line) => window.printed.push(line),
                printErr: (line) => window.printed.push(line),
                onExit: (status) => { window.exitStatus = status; },
            };
        }, { frames, wasm });
        await page.addScriptTag({ content: fs.readFileSync(script, 'utf8') });
        await Promise.race([failed, page.waitForFunction(() => window.exitStatus !== undefined, null, { timeout: 0, polling: 200 })]);
        const { printed, exitStatus } = await page.evaluate(() => ({ printed: window.printed, exitStatus: window.exitStatus }));
        for (const line of printed) console.log(line);
        process.exitCode = exitStatus;
    } finally {
        await browser.close();
    }
}

main().catch((error) => {
    console.error(`frame_bench_chromium: ${error.message}`);
    process.exitCode = 1;
});

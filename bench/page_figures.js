// Figures of the page in headless Chromium, printed, not judged: the single file's size, the
// time from navigation to the first picture opened from file://, the frames a second at three
// simulation speeds against the pace's target, the main thread's time per shown frame at 1:1,
// and what the page's own code allocates while it runs. After ./dev web:
//   NODE_PATH=build-web/tests/page/npm/node_modules node bench/page_figures.js \
//       build-web/Schallwandel-1.0.0.html [--loads 15] [--seconds 4]
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
// The page tests' Chromium: the one on PATH, as they launch it.
const { LaunchChromium } = require('../tests/page/fixture.js');

const file = process.argv[2];
const option = (name, fallback) => {
    const at = process.argv.indexOf(`--${name}`);
    return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const loads = option('loads', 15);
const seconds = option('seconds', 4);

function Median(values) {
    const sorted = values.filter((value) => !Number.isNaN(value)).sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

function Range(values) {
    values = values.filter((value) => !Number.isNaN(value));
    return `${Math.min(...values).toFixed(2)} to ${Math.max(...values).toFixed(2)}`;
}

async function Ready(page) {
    await page.waitForFunction(() => performance.getEntriesByName('schallwandel-first-picture').length > 0);
}

// Times every display-refresh callback of the page, set up before the page's own script.
function TimeRefreshes() {
    const original = window.requestAnimationFrame.bind(window);
    window.refreshTimes = [];
    window.timingRefreshes = false;
    window.requestAnimationFrame = (callback) => original((now) => {
        const start = performance.now();
        callback(now);
        if (window.timingRefreshes) window.refreshTimes.push(performance.now() - start);
    });
}

// The source marker's column on the drawing area's middle row, where the source travels, and
// the time it was read: the middle of the row's black pixels.
function MarkerNow() {
    const canvas = document.getElementById('PaintBox1');
    const data = canvas.getContext('2d').getImageData(0, 250, canvas.width, 1).data;
    const black = [];
    for (let x = 0; x < canvas.width; ++x) if (data[4 * x] === 0) black.push(x);
    return { x: black.reduce((a, b) => a + b, 0) / black.length, at: performance.now() };
}

async function FirstPicture(browser, url) {
    const firstPicture = [], firstPaint = [];
    for (let i = 0; i < loads; ++i) {
        const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, locale: 'de-DE' });
        const page = await context.newPage();
        await page.goto(url);
        await Ready(page);
        const times = await page.evaluate(() => ({
            picture: performance.getEntriesByName('schallwandel-first-picture')[0].startTime,
            paint: (performance.getEntriesByName('first-contentful-paint')[0] || { startTime: NaN }).startTime,
        }));
        firstPicture.push(times.picture);
        firstPaint.push(times.paint);
        await context.close();
    }
    return { firstPicture, firstPaint };
}

// Runs the animation at a simulation speed, the source at 1 c, for the given time, and
// returns the refresh callbacks' times, the main thread's busy time per refresh from
// Chromium's own counters, and the bytes that the sampling heap profiler finds allocated by
// the page's script meanwhile.
async function Running(browser, url, simulationSpeed) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, locale: 'de-DE' });
    await context.addInitScript(TimeRefreshes);
    const page = await context.newPage();
    await page.goto(url);
    await Ready(page);
    for (const [id, position] of [['ScrollBar1', 32], ['ScrollBar2', simulationSpeed]]) {
        await page.evaluate(([bar, to]) => {
            const element = document.getElementById(bar);
            element.focus();
            element.dispatchEvent(new KeyboardEvent('keydown', { key: 'Home', bubbles: true }));
            for (let i = 0; i < to; ++i) element.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
        }, [id, position]);
    }
    const session = await context.newCDPSession(page);
    await session.send('Performance.enable');
    await page.click('#Button1');
    await page.waitForTimeout(500);
    await session.send('HeapProfiler.enable');
    await session.send('HeapProfiler.collectGarbage');
    await session.send('HeapProfiler.startSampling', { samplingInterval: 32 });
    const metric = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const before = await metric();
    const start = await page.evaluate(MarkerNow);
    await page.evaluate(() => { window.timingRefreshes = true; });
    await page.waitForTimeout(seconds * 1000);
    await page.evaluate(() => { window.timingRefreshes = false; });
    const end = await page.evaluate(MarkerNow);
    const afterRun = await metric();
    const { profile } = await session.send('HeapProfiler.stopSampling');
    const times = await page.evaluate(() => window.refreshTimes);
    await page.click('#Button3');
    // Allocations whose stack has a frame of the page's own script, and where they were.
    const ownBytes = new Map();
    const walk = (node, inPage) => {
        const own = inPage || node.callFrame.url === url;
        // The timing wrapper above is the measurement's, not the page's.
        const measuring = node.callFrame.functionName.startsWith('window.requestAnimationFrame');
        if (own && !measuring && node.selfSize > 0) {
            const where = `${node.callFrame.functionName || '(top)'}:${node.callFrame.lineNumber + 1}`;
            ownBytes.set(where, (ownBytes.get(where) || 0) + node.selfSize);
        }
        for (const child of node.children) walk(child, own);
    };
    walk(profile.head, false);
    await context.close();
    return {
        // At 1 c the marker moves a pixel a frame.
        framesPerSecond: ((end.x - start.x) * 1000) / (end.at - start.at),
        times,
        busyPerRefresh: ((afterRun.TaskDuration - before.TaskDuration) * 1000) / times.length,
        scriptPerRefresh: ((afterRun.ScriptDuration - before.ScriptDuration) * 1000) / times.length,
        ownBytes,
    };
}

(async () => {
    const url = pathToFileURL(path.resolve(file)).href;
    const size = fs.statSync(file).size;
    console.log(`single file ${path.basename(file)}: ${size} bytes (${(size / 1024).toFixed(1)} KiB)`);
    const site = path.join(path.dirname(file), 'site');
    if (fs.existsSync(site)) {
        const wasm = fs.statSync(path.join(site, 'schallwandel_core.wasm')).size;
        const total = fs.readdirSync(site, { recursive: true }).map((name) => path.join(site, name))
            .filter((name) => fs.statSync(name).isFile()).reduce((sum, name) => sum + fs.statSync(name).size, 0);
        console.log(`site: ${total} bytes in all, the core's wasm ${wasm} bytes`);
    }
    const browser = await LaunchChromium();
    console.log(`Chromium ${browser.version()}, headless, --disable-gpu`);
    const { firstPicture, firstPaint } = await FirstPicture(browser, url);
    console.log(`from navigation, median of ${loads} fresh loads from file:// (range):`);
    console.log(`  first contentful paint         ${Median(firstPaint).toFixed(1)} ms  (${Range(firstPaint)})`);
    console.log(`  first picture (core running)   ${Median(firstPicture).toFixed(1)} ms  (${Range(firstPicture)})`);
    console.log(`main thread per display refresh at 1:1, ${seconds} s each, source at 1 c:`);
    for (const [speed, passesPerFrame] of [[0, 28], [25, 16], [50, 9]]) {
        const run = await Running(browser, url, speed);
        const own = [...run.ownBytes.values()].reduce((a, b) => a + b, 0);
        const target = 1000 / passesPerFrame;  // a pass a millisecond: sim/PassLoop.h
        console.log(`  simulation speed ${String(speed).padStart(2)}: ${run.framesPerSecond.toFixed(1)} frames/s, ` +
                    `target ${target.toFixed(1)} (${((100 * run.framesPerSecond) / target).toFixed(1)} %)`);
        console.log(`  simulation speed ${String(speed).padStart(2)}: ${run.times.length} refreshes, ` +
                    `callback median ${Median(run.times).toFixed(3)} ms (90 %: ${[...run.times].sort((a, b) => a - b)[Math.floor(run.times.length * 0.9)].toFixed(3)} ms), ` +
                    `busy ${run.busyPerRefresh.toFixed(3)} ms, script ${run.scriptPerRefresh.toFixed(3)} ms`);
        console.log(`    allocated by the page's script while running (sampled): ${own} bytes` +
                    (own ? `: ${[...run.ownBytes].map(([where, bytes]) => `${where} ${bytes}`).join(', ')}` : ''));
    }
    await browser.close();
})();

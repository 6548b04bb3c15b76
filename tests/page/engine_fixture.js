// What the suites that run in every engine share: the engine under test (SCHALLWANDEL_ENGINE,
// one of engines/), the single file opened from a stick in it for each case, a clock held by
// the test in any engine, and the drawing area's pixels read through the engine's driver.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { after, afterEach, before } = require('node:test');
const f = require('./fixture.js');

const engine = require(`./engines/${process.env.SCHALLWANDEL_ENGINE || 'chromium'}.js`);

// The option for node:test's it() that skips a case needing feature where the engine lacks
// it, and says why: it('…', Needs('accessibility tree'), async () => …).
function Needs(feature) {
    const reason = engine.lacks[feature];
    return reason ? { skip: `${engine.name}: ${reason}` } : {};
}

// Requests a page may make of its own: the file, and the data: URLs of pictures in it.
const OwnRequest = (url) => (requested) => requested === url || requested.startsWith('data:');

// The single file opened from a stick for each case of a file: registers the file's hooks,
// which start the engine and copy the page to a stick once, and after each case close its
// page and check that it asked for nothing beyond itself and reported no error.
// Open(options) opens the page with the options of the engine's Open.
function StickPages() {
    let browser, stick, opened;
    before(async () => {
        browser = await engine.Launch();
        stick = f.CopyToStick();
    });
    after(async () => {
        if (browser) await browser.Close();
        if (stick) fs.rmSync(stick.folder, { recursive: true, force: true });
    });
    afterEach(async () => {
        if (!opened) return;
        const page = opened;
        opened = null;
        const problems = await page.Problems();
        await page.Close();
        assert.deepEqual(problems, [], 'the page asked for nothing beyond itself and reported no error');
    });
    return {
        async Open(options = {}) {
            opened = await browser.Open(stick.url, { allowed: OwnRequest(stick.url), ...options });
            return opened;
        },
    };
}

// Takes over the page's clock: from here on its time (performance.now), its display
// refreshes (requestAnimationFrame, one each 16 ms) and its timers move only by RunFor,
// however long the test's own steps take. The page reads them at each call, so replacing
// them after its load holds it whole.
function InstallHeldClock() {
    // Whole milliseconds, so that each refresh falls strictly later than the one before.
    const held = { now: Math.ceil(performance.now()), timers: [], nextId: 1 };
    const start = held.now;
    const add = (at, callback, refresh) => {
        const id = held.nextId++;
        held.timers.push({ id, at, callback, refresh });
        return id;
    };
    const remove = (id) => { held.timers = held.timers.filter((timer) => timer.id !== id); };
    window.requestAnimationFrame = (callback) => add(held.now + 16 - ((held.now - start) % 16), callback, true);
    window.cancelAnimationFrame = remove;
    window.setTimeout = (callback, ms, ...args) => add(held.now + Math.max(0, Math.ceil(Number(ms) || 0)), () => callback(...args), false);
    window.clearTimeout = remove;
    performance.now = () => held.now;
    held.RunFor = (ms) => {
        const end = held.now + Math.round(ms);
        for (;;) {
            const due = held.timers.filter((timer) => timer.at <= end)
                .sort((a, b) => a.at - b.at || a.id - b.id)[0];
            if (!due) break;
            remove(due.id);
            held.now = due.at;
            if (due.refresh) due.callback(held.now);
            else due.callback();
        }
        held.now = end;
    };
    window.schallwandelHeldClock = held;
}

async function HoldClock(page) { await page.Evaluate(InstallHeldClock); }

// Runs the held clock by ms of time, with no wall-clock wait.
async function RunFor(page, ms) { await page.Evaluate((t) => window.schallwandelHeldClock.RunFor(t), ms); }

// The drawing area's row y as gray levels.
function CanvasRow(page, y) { return page.Evaluate(f.CanvasRowInPage, y); }

// The whole drawing area's gray levels, row after row, as a string of one character each
// (short to hand over, and compared whole).
function CanvasPixels(page) {
    return page.Evaluate(() => {
        const canvas = document.getElementById('PaintBox1');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let grays = '';
        for (let i = 0; i < data.length; i += 4) grays += String.fromCharCode(data[i]);
        return { width: canvas.width, height: canvas.height, grays };
    });
}

// Moves a slider by the keyboard to position.
async function SetSlider(page, id, position) {
    await page.PressOn(`#${id}`, 'Home');
    for (let i = 0; i < position; ++i) await page.Press('ArrowRight');
}

// Waits until the run has begun.
function WaitForRun(page) { return page.WaitFor(f.RunHasBegunInPage); }

module.exports = { engine, Needs, OwnRequest, StickPages, HoldClock, RunFor, CanvasRow, CanvasPixels, SetSlider, WaitForRun };

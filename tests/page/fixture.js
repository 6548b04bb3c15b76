// What the page's tests share: the page copied to a folder like a USB stick's, the window's
// stored layout and probes, readings of the drawing area's pixels, and Debian's Chromium
// driven by Playwright, for the Chromium-only suites and engines/chromium.js.
'use strict';
const { chromium } = require('playwright-core');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const assert = require('node:assert/strict');
const { after, afterEach, before } = require('node:test');

const singleFile = process.env.SCHALLWANDEL_PAGE;
const site = process.env.SCHALLWANDEL_SITE;
const sourceDir = process.env.SCHALLWANDEL_SOURCE;

// Chromium from PATH; Playwright gives it a fresh profile of its own and, as it runs it
// without its sandbox, needs no root check of ours.
function ChromiumPath() {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        const candidate = path.join(dir, 'chromium');
        if (fs.existsSync(candidate)) return candidate;
    }
    throw new Error('chromium is not on PATH');
}

function LaunchChromium() {
    return chromium.launch({
        executablePath: ChromiumPath(),
        args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync'],
    });
}

// The single file copied into a fresh folder named as a teacher's stick might be, with a
// blank and an umlaut; returns its file: URL and the folder.
function CopyToStick() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'schallwandel-page-'));
    const stick = path.join(folder, 'USB-Stick', 'Physik Klasse 9 – Übungen');
    fs.mkdirSync(stick, { recursive: true });
    const copy = path.join(stick, path.basename(singleFile));
    fs.copyFileSync(singleFile, copy);
    return { url: pathToFileURL(copy).href, folder };
}

// Playwright's page size unless the options say otherwise, and the screen around it as a
// desktop browser's tab has it: taller by the browser's own bars. Playwright would make the
// screen as large as the page, which is how a page sees the browser's full screen.
const defaultViewport = { width: 1280, height: 720 };
const browserBars = 100;
function InATab(options) {
    if (options.screen || options.viewport === null) return options;
    const viewport = options.viewport || defaultViewport;
    return { ...options, viewport, screen: { width: viewport.width, height: viewport.height + browserBars } };
}

// Opens url in a new context with the given options, in a browser's tab unless they give a
// screen, and unless ready is false waits until it shows its picture. problems collects
// every request for another URL (allowed(url) says which are fine), every console error and
// every page error.
async function OpenPage(browser, url, options = {}, allowed = (requested) => requested === url, ready = true) {
    const context = await browser.newContext({ locale: 'de-DE', ...InATab(options) });
    const page = await context.newPage();
    const problems = [];
    page.on('request', (request) => {
        if (!allowed(request.url())) problems.push(`request ${request.url().slice(0, 120)}`);
    });
    page.on('console', (message) => {
        if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    await page.goto(url);
    if (ready) await WaitReady(page);
    return { context, page, problems };
}

// Waits until the drawing area shows the core's Surface.
async function WaitReady(page) {
    await page.waitForFunction(
        () => performance.getEntriesByName('schallwandel-first-picture').length > 0, null,
        { timeout: 60000 });
}

// The window's layout probes, read from the desktop's own table (tests/LayoutProbes.h).
function LayoutProbes() {
    const header = fs.readFileSync(path.join(sourceDir, 'tests', 'LayoutProbes.h'), 'utf8');
    const probes = [...header.matchAll(/\{"([^"]+)",\s*\{(\d+),\s*(\d+)\},\s*(\d+)\}/g)]
        .map(([, what, x, y, gray]) => ({ what, x: Number(x), y: Number(y), gray: Number(gray) }));
    if (probes.length === 0) throw new Error('no layout probes in LayoutProbes.h');
    return probes;
}

// The controls of the window's stored form (ui/Unit1.ui) with their classes, places and sizes.
function StoredControls() {
    const form = fs.readFileSync(path.join(sourceDir, 'ui', 'Unit1.ui'), 'utf8');
    // Every widget's geometry, the form's own first.
    const widgets = [...form.matchAll(/<widget class="(\w+)" name="(\w+)">(?:(?!<widget)[\s\S])*?<property name="geometry"><rect><x>(\d+)<\/x><y>(\d+)<\/y><width>(\d+)<\/width><height>(\d+)<\/height><\/rect>/g)]
        .map(([, kind, name, x, y, width, height]) => ({ kind, name, x: Number(x), y: Number(y), width: Number(width), height: Number(height) }));
    const controls = widgets.slice(1);
    if (controls.length < 18) throw new Error(`only ${controls.length} controls read from Unit1.ui`);
    return controls;
}

// The pass rate of the window and the page, as the core states it.
async function PassesPerSecond() {
    const header = fs.readFileSync(path.join(sourceDir, 'sim', 'PassLoop.h'), 'utf8');
    const found = header.match(/PassesPerSecond = (\d+);/);
    if (!found) throw new Error('no PassesPerSecond in sim/PassLoop.h');
    return Number(found[1]);
}

// In the page: the drawing area's row y as gray levels, read from the canvas.
function CanvasRowInPage(row) {
    const canvas = document.getElementById('PaintBox1');
    const data = canvas.getContext('2d').getImageData(0, row, canvas.width, 1).data;
    return Array.from(data.filter((_, i) => i % 4 === 0));
}

// In the page: whether the source marker has left x = 40 on the middle row, so that a run
// has begun.
function RunHasBegunInPage() {
    const data = document.getElementById('PaintBox1').getContext('2d').getImageData(0, 250, 100, 1).data;
    return data[40 * 4] !== 255;
}

function CanvasRow(page, y) { return page.evaluate(CanvasRowInPage, y); }

// The whole drawing area's gray levels, row after row.
function CanvasPixels(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById('PaintBox1');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        return { width: canvas.width, height: canvas.height, grays: Array.from(data.filter((_, i) => i % 4 === 0)) };
    });
}

const middleRow = 250;  // the source's line of travel

// The source marker's column on the middle row: the middle of its black pixels.
function MarkerX(row) {
    const black = row.map((gray, x) => (gray === 0 ? x : -1)).filter((x) => x >= 0);
    if (black.length === 0) return -1;
    return Math.round(black.reduce((a, b) => a + b, 0) / black.length);
}

// The fronts' outer edges on the middle row, nearest the source first: ahead, each front's
// rightmost pixel right of the marker; behind, its leftmost left of it. Every front has a
// gray of its own (its gray is its radius); the black marker and the almost white last
// front of a cycle are no fronts, nor is an edge at the picture's side.
function EdgesAroundSource(row, marker) {
    const fronts = new Map();
    row.forEach((gray, x) => {
        if (gray === 0 || gray >= 254) return;
        const front = fronts.get(gray) || { left: x, right: x };
        front.right = x;
        fronts.set(gray, front);
    });
    const last = row.length - 1;
    const ahead = [...fronts.values()].map((f) => f.right).filter((x) => x > marker + 2 && x < last);
    const behind = [...fronts.values()].map((f) => f.left).filter((x) => x < marker - 2 && x > 0);
    return { ahead: ahead.sort((a, b) => a - b), behind: behind.sort((a, b) => b - a) };
}

function Gaps(edges) { return edges.slice(1).map((x, i) => Math.abs(x - edges[i])); }

// A finger drag from one point to another, in the page's pixels, in steps: Playwright has
// taps only, so the touches go to Chromium itself.
async function TouchDrag(page, from, to, steps = 10) {
    const session = await page.context().newCDPSession(page);
    const touch = (type, points) => session.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    await touch('touchStart', [from]);
    for (let i = 1; i <= steps; ++i)
        await touch('touchMove', [{ x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps }]);
    await touch('touchEnd', []);
}

// The site (or another folder) served on loopback by Python's http.server, as ./dev web
// serve serves it, on a free port: resolves to its origin and Stop(), which ends the server
// by its id and waits until it has gone.
async function ServeSite(folder = site) {
    const server = spawn('/usr/bin/python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    const origin = await new Promise((resolve, reject) => {
        let said = '';
        server.stdout.on('data', (chunk) => {
            said += chunk;
            // Port 0: the server takes a free port and says which.
            const match = said.match(/\(http:\/\/127\.0\.0\.1:(\d+)\/\)/);
            if (match) resolve(`http://127.0.0.1:${match[1]}`);
        });
        server.on('exit', (status) => reject(new Error(`http.server ended with ${status}`)));
    });
    const stopped = new Promise((resolve) => server.on('exit', resolve));
    return { origin, async Stop() { server.kill(); await stopped; } };
}

// Opens page's program anew after a page of its own, so that the tab's history has a page
// before the program, as it has for a visitor who came from a link.
async function OpenAfterAnotherPage(page) {
    const url = page.url();
    await page.goto('data:text/html,<title>Vorher</title><p>Vorher');
    await page.goto(url);
    await WaitReady(page);
}

// The middle of a bounding box.
function Centre(box) { return { x: box.x + box.width / 2, y: box.y + box.height / 2 }; }

// Moves a slider by the keyboard to position.
async function SetSlider(page, id, position) {
    const slider = page.locator(`#${id}`);
    await slider.focus();
    await slider.press('Home');
    for (let i = 0; i < position; ++i) await slider.press('ArrowRight');
}

// Hides page behind a new page of its context and returns that page. Playwright keeps every
// page it drives visible through its own focus emulation, which only its own session with
// the page can turn off (a second session's command changes nothing); the in-process
// Playwright hands out its server side's page for that.
async function HidePage(page) {
    const session = page._connection.toImpl(page).delegate._mainFrameSession._client;
    await session.send('Emulation.setFocusEmulationEnabled', { enabled: false });
    const other = await page.context().newPage();
    await other.bringToFront();
    // Polled on a timer: a hidden page gets no display refreshes to poll on.
    await page.waitForFunction(() => document.visibilityState === 'hidden', null, { polling: 100, timeout: 20000 });
    return other;
}

// The single file opened from a stick for each test of a file: registers the file's hooks,
// which start Chromium and copy the page to a stick once, and after each test close its page
// and check that it asked for nothing beyond itself and reported no error. Open(options)
// opens the page in a new context with the given options.
function StickPages() {
    let browser, stick, opened;
    before(async () => {
        browser = await LaunchChromium();
        stick = CopyToStick();
    });
    after(async () => {
        await browser.close();
        fs.rmSync(stick.folder, { recursive: true, force: true });
    });
    afterEach(async () => {
        if (!opened) return;
        const { context, problems } = opened;
        opened = null;
        await context.close();
        assert.deepEqual(problems, [], 'the page asked for nothing beyond itself and reported no error');
    });
    return {
        async Open(options = {}) {
            opened = await OpenPage(browser, stick.url, options);
            return opened.page;
        },
    };
}

module.exports = {
    HidePage,
    singleFile, site, sourceDir, LaunchChromium, CopyToStick, OpenPage, StickPages, WaitReady, LayoutProbes,
    StoredControls, PassesPerSecond, CanvasRow, CanvasPixels, middleRow, MarkerX, EdgesAroundSource, Gaps, SetSlider,
    TouchDrag, Centre, OpenAfterAnotherPage, ServeSite, CanvasRowInPage, RunHasBegunInPage,
};

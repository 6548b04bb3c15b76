// The page's driver for WebKitGTK: Debian's WebKitWebDriver, classic WebDriver over HTTP (node's
// fetch), attached to a MiniBrowser in automation mode that this adapter starts on an X
// display of its own (Xvfb), in the language of LANG. Classic WebDriver reports neither the
// page's requests nor its console, so listeners put into the page after its load collect its
// errors, its resource timing lists what it loaded, and MiniBrowser's proxy, a server of the
// adapter's own that forwards nothing, keeps every request that would leave the machine.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const processes = require('./processes.js');
const { CallExpression, WatchProblemsInPage, LoadedUrlsInPage, WithSharedMethods } = require('./page.js');
const actions = require('./actions.js');

const name = 'webkit';
// WebKitGTK's small browser, which CMake finds beside the library.
const miniBrowser = process.env.SCHALLWANDEL_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const lacks = {
    'accessibility tree': 'the cases read Chromium\'s whole accessibility tree over CDP; classic WebDriver gives no such tree ' +
        '(an element\'s role and name at most), and no counterpart is written here',
    wheel: 'WebKitGTK\'s WebDriver takes wheel actions but sends the page no wheel event',
    'hidden page': 'the case hides the page with Playwright\'s own focus emulation (fixture.js HidePage), which has no WebDriver counterpart written here',
};

// LANG for a browser language: 'de-DE' runs as de_DE.UTF-8.
function LangFor(language) { return `${language.replace('-', '_')}.UTF-8`; }

// The C library's locales: WebKitGTK takes navigator.language from the locale that
// setlocale() sets, which falls back to C ("en-US") for a locale not on the machine. One
// missing is compiled from the locales package's sources into folder, for LOCPATH.
function EnsureLocale(lang, folder) {
    const installed = execFileSync('locale', ['-a'], { encoding: 'utf8' }).split('\n').map((l) => l.toLowerCase());
    const [, base] = lang.match(/^([A-Za-z_]+)\.UTF-8$/i) || [];
    if (!base || installed.includes(`${base.toLowerCase()}.utf8`) || base === 'C') return false;
    if (!fs.existsSync(path.join(folder, lang)))
        execFileSync('localedef', ['-i', base, '-f', 'UTF-8', path.join(folder, lang)], { stdio: 'ignore' });
    return true;
}

// Whether something listens at the loopback port.
function Listens(port) {
    return new Promise((resolve) => {
        const socket = net.connect(port, '127.0.0.1', () => { socket.destroy(); resolve(true); });
        socket.on('error', () => resolve(false));
    });
}

// A proxy that forwards nothing: it keeps every request sent to it, and refuses it.
// Requests() gives the URLs asked for so far.
async function RefusingProxy() {
    const asked = [];
    const server = http.createServer((request, response) => {
        asked.push(request.url);
        response.writeHead(502).end();
    });
    server.on('connect', (request, socket) => {
        asked.push(`https://${request.url}`);
        socket.destroy();
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        port: server.address().port,
        Requests: () => asked.slice(),
        Close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
    };
}

// Waits until child listens at port.
async function WaitForPort(port, child, what) {
    const deadline = Date.now() + 30000;
    for (;;) {
        if (child.exitCode !== null) throw new Error(`${what} ended with ${child.exitCode}`);
        if (await Listens(port)) return;
        if (Date.now() > deadline) throw new Error(`${what} did not answer in 30 s`);
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
}

// A MiniBrowser with the environment env, its WebKitWebDriver and the driver's session:
// Send(method, path, body) answers with the command's value.
async function StartBrowser(display, env, proxyPort) {
    const automationPort = await processes.FreePort();
    const browser = processes.Start(miniBrowser, ['--automation', `--proxy=http://127.0.0.1:${proxyPort}`],
        { env: { ...process.env, ...env, DISPLAY: display, WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${automationPort}` } });
    let driver;
    try {
        await WaitForPort(automationPort, browser, 'MiniBrowser');
        const driverPort = await processes.FreePort();
        driver = processes.Start('WebKitWebDriver', [`--port=${driverPort}`, `--target=127.0.0.1:${automationPort}`]);
        const base = `http://127.0.0.1:${driverPort}`;
        await WaitForPort(driverPort, driver, 'WebKitWebDriver');
        const Send = async (method, command, body) => {
            const answer = await fetch(`${base}${command}`, {
                method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body) });
            const { value } = await answer.json();
            if (value && value.error) throw new Error(`${method} ${command}: ${value.error}: ${value.message}`);
            return value;
        };
        const { sessionId } = await Send('POST', '/session', { capabilities: {} });
        const session = (method, command, body) => Send(method, `/session/${sessionId}${command}`, body);
        return { browser, driver, session };
    } catch (error) {
        await processes.End(driver);
        await processes.End(browser);
        throw error;
    }
}

async function Launch() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'schallwandel-webkit-'));
    // Room for the largest viewport a case asks for, and MiniBrowser's own bars.
    const xvfb = await processes.StartXvfb(2600, 1700);
    const proxy = await RefusingProxy();
    const started = new Map();  // one MiniBrowser an environment, started when first asked for
    const Browser = (env) => {
        const key = JSON.stringify(env);
        if (!started.has(key)) started.set(key, StartBrowser(xvfb.display, env, proxy.port));
        return started.get(key);
    };
    return {
        // Opens url in MiniBrowser's window, its viewport width x height, in the language
        // given (LANG, unless environment sets LANG itself), with environment's variables
        // besides, and unless ready is false waits until the drawing area shows the Surface.
        async Open(url, { width = 1280, height = 720, language = 'de-DE', environment = {},
                          allowed = (requested) => requested === url, ready = true } = {}) {
            const env = { LANG: LangFor(language), ...environment };
            if (EnsureLocale(env.LANG, folder)) env.LOCPATH = folder;
            const { session } = await Browser(env);
            // The window's bars take their part of its size: the window is made as much larger.
            await session('POST', '/window/rect', { width, height });
            const viewport = await session('POST', '/execute/sync', { script: 'return [innerWidth, innerHeight]', args: [] });
            await session('POST', '/window/rect', { width: 2 * width - viewport[0], height: 2 * height - viewport[1] });
            const Perform = (list) => session('POST', '/actions', { actions: list });
            const proxiedBefore = proxy.Requests().length;
            const page = WithSharedMethods({
                async Evaluate(fn, ...args) {
                    const value = await session('POST', '/execute/async', {
                        script: `const done = arguments[0]; ${CallExpression(fn, args)}.then(done, (e) => done({ thrown: String(e) }));`,
                        args: [] });
                    if (value && value.thrown) throw new Error(`in the page: ${value.thrown}`);
                    return JSON.parse(value);
                },
                MouseMove: (x, y) => Perform(actions.Mouse(x, y)),
                MouseDown: () => Perform(actions.Mouse(undefined, undefined, 'down')),
                MouseUp: () => Perform(actions.Mouse(undefined, undefined, 'up')),
                Wheel: (x, y, deltaX, deltaY) => Perform(actions.Wheel(x, y, deltaX, deltaY)),
                Press: (key) => Perform(actions.KeyPress(key)),
                async Screenshot() { return Buffer.from(await session('GET', '/screenshot'), 'base64'); },
                async Reload() {
                    await session('POST', '/refresh', {});
                    await page.WaitReady();
                },
                async Problems() {
                    const problems = await page.Evaluate(() => window.schallwandelProblems || []);
                    const loaded = await page.Evaluate(LoadedUrlsInPage);
                    const requested = [...new Set([...loaded, ...proxy.Requests().slice(proxiedBefore)])];
                    return [...requested.filter((r) => !allowed(r)).map((r) => `request ${r.slice(0, 120)}`), ...problems];
                },
                async Close() {
                    await session('DELETE', '/actions');
                    await session('POST', '/url', { url: 'about:blank' });
                },
            });
            await session('POST', '/url', { url });
            await page.Evaluate(WatchProblemsInPage);
            if (ready) await page.WaitReady();
            return page;
        },
        async Close() {
            for (const starting of started.values()) {
                const { browser, driver } = await starting.catch(() => ({}));
                await processes.End(driver);
                await processes.End(browser);
            }
            await processes.End(xvfb.process);
            await proxy.Close();
            fs.rmSync(folder, { recursive: true, force: true });
        },
    };
}

module.exports = { name, lacks, Launch };

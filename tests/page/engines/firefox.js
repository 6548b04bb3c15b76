// The page's driver for Firefox ESR: Firefox's own WebDriver BiDi over a WebSocket (the ws
// package, pinned in package-lock.json), in a fresh profile whose settings stop every call home and
// send every request that would leave the machine to a proxy that is not there. BiDi's
// network and log events show each request and each error of the page.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const WebSocket = require('ws');
const processes = require('./processes.js');
const { CallExpression, WithSharedMethods } = require('./page.js');
const actions = require('./actions.js');

const name = 'firefox';

const lacks = {
    'accessibility tree': 'the cases read Chromium\'s whole accessibility tree over CDP; BiDi gives no such tree ' +
        '(an element\'s role and name at most), and no counterpart is written here',
    'hidden page': 'the case hides the page with Playwright\'s own focus emulation (fixture.js HidePage), which has no BiDi counterpart written here',
};

// The profile's settings: no updates, telemetry, studies, remote settings, captive-portal or
// connectivity checks, safe browsing or suggestions; every scheme through a proxy at a closed
// port; the language as given.
function Preferences(language) {
    const prefs = {
        'app.update.auto': false, 'app.update.enabled': false, 'app.update.checkInstallTime': false,
        'app.normandy.enabled': false, 'app.normandy.api_url': '', 'app.shield.optoutstudies.enabled': false,
        'browser.shell.checkDefaultBrowser': false, 'browser.startup.homepage_override.mstone': 'ignore',
        'browser.startup.page': 0, 'browser.startup.homepage': 'about:blank', 'browser.newtabpage.enabled': false,
        'browser.aboutwelcome.enabled': false, 'startup.homepage_welcome_url': 'about:blank',
        'datareporting.healthreport.uploadEnabled': false, 'datareporting.policy.dataSubmissionEnabled': false,
        'toolkit.telemetry.enabled': false, 'toolkit.telemetry.unified': false, 'toolkit.telemetry.server': '',
        'toolkit.telemetry.archive.enabled': false, 'browser.ping-centre.telemetry': false,
        'services.settings.server': 'http://127.0.0.1:1/', 'services.settings.poll_interval': 86400 * 365,
        'network.captive-portal-service.enabled': false, 'network.connectivity-service.enabled': false,
        'browser.safebrowsing.malware.enabled': false, 'browser.safebrowsing.phishing.enabled': false,
        'browser.safebrowsing.downloads.enabled': false, 'browser.safebrowsing.blockedURIs.enabled': false,
        'browser.safebrowsing.provider.mozilla.updateURL': '', 'browser.safebrowsing.provider.google4.updateURL': '',
        'extensions.update.enabled': false, 'extensions.getAddons.cache.enabled': false,
        'extensions.systemAddon.update.enabled': false, 'extensions.blocklist.enabled': false,
        'browser.search.update': false, 'browser.search.suggest.enabled': false, 'browser.urlbar.suggest.searches': false,
        'network.dns.disablePrefetch': true, 'network.prefetch-next': false, 'network.http.speculative-parallel-limit': 0,
        'media.gmp-manager.url': '', 'media.gmp-gmpopenh264.enabled': false, 'browser.topsites.contile.enabled': false,
        'browser.newtabpage.activity-stream.feeds.system.topstories': false, 'browser.discovery.enabled': false,
        'network.trr.mode': 5, 'security.OCSP.enabled': 0, 'security.remote_settings.crlite_filters.enabled': false,
        'privacy.sanitize.sanitizeOnShutdown': false, 'geo.enabled': false, 'browser.region.update.enabled': false,
        'browser.region.network.url': '', 'identity.fxaccounts.enabled': false, 'signon.rememberSignons': false,
        'network.proxy.type': 1, 'network.proxy.share_proxy_settings': true, 'network.proxy.no_proxies_on': '',
        'network.proxy.http': '127.0.0.1', 'network.proxy.http_port': 1, 'network.proxy.ssl': '127.0.0.1',
        'network.proxy.ssl_port': 1, 'network.proxy.socks': '127.0.0.1', 'network.proxy.socks_port': 1,
        'network.proxy.socks_remote_dns': true,
        'intl.accept_languages': language, 'intl.locale.requested': language,
        'messaging-system.rsexperimentloader.enabled': false, 'browser.backup.enabled': false, 'browser.backup.scheduled.enabled': false,
        'remote.prefs.recommended': true,
    };
    return Object.entries(prefs).map(([key, value]) => `user_pref(${JSON.stringify(key)}, ${JSON.stringify(value)});\n`).join('');
}

// A BiDi session over the WebSocket at url: Send(method, params) answers with the result;
// On(method, handler) hears events.
async function Connect(url) {
    const socket = new WebSocket(url);
    await new Promise((resolve, reject) => {
        socket.addEventListener('open', resolve, { once: true });
        socket.addEventListener('error', () => reject(new Error(`no BiDi connection at ${url}`)), { once: true });
    });
    let nextId = 1;
    const waiting = new Map();
    const handlers = new Map();
    socket.addEventListener('message', (message) => {
        const data = JSON.parse(message.data);
        if (data.id !== undefined && waiting.has(data.id)) {
            const { resolve, reject, method } = waiting.get(data.id);
            waiting.delete(data.id);
            if (data.type === 'error') reject(new Error(`${method}: ${data.error}: ${data.message}`));
            else resolve(data.result);
        } else if (data.type === 'event') {
            for (const handler of handlers.get(data.method) || []) handler(data.params);
        }
    });
    socket.addEventListener('close', () => {
        for (const { reject, method } of waiting.values()) reject(new Error(`${method}: the connection closed`));
        waiting.clear();
    });
    return {
        Send(method, params = {}) {
            const id = nextId++;
            socket.send(JSON.stringify({ id, method, params }));
            return new Promise((resolve, reject) => waiting.set(id, { resolve, reject, method }));
        },
        On(method, handler) { handlers.set(method, [...(handlers.get(method) || []), handler]); },
        Close() { socket.close(); },
    };
}

// Starts Firefox in the language given ('de-DE') and returns its BiDi session.
async function StartFirefox(language) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'schallwandel-firefox-'));
    fs.writeFileSync(path.join(profile, 'user.js'), Preferences(language));
    const port = await processes.FreePort();
    const firefox = processes.Start('firefox-esr',
        ['--headless', '--no-remote', '--profile', profile, `--remote-debugging-port=${port}`, 'about:blank'],
        { env: { ...process.env, MOZ_CRASHREPORTER_DISABLE: '1', MOZ_DISABLE_AUTO_SAFE_MODE: '1' } });
    try {
        await processes.WaitForOutput(firefox, firefox.stderr, /WebDriver BiDi listening on ws:/, 60000, 'Firefox');
        const session = await Connect(`ws://127.0.0.1:${port}/session`);
        await session.Send('session.new', { capabilities: { alwaysMatch: { acceptInsecureCerts: false } } });
        await session.Send('session.subscribe', { events: ['log.entryAdded', 'network.beforeRequestSent'] });
        return { firefox, profile, session };
    } catch (error) {
        await processes.End(firefox);
        fs.rmSync(profile, { recursive: true, force: true });
        throw error;
    }
}

async function Launch() {
    const started = new Map();  // one Firefox a language, started when first asked for
    const Firefox = (language) => {
        if (!started.has(language)) started.set(language, StartFirefox(language));
        return started.get(language);
    };
    return {
        // Opens url in a fresh tab of a fresh user context, its viewport width x height, and
        // unless ready is false waits until the drawing area shows the Surface.
        async Open(url, { width = 1280, height = 720, language = 'de-DE', allowed = (requested) => requested === url,
                          ready = true } = {}) {
            const { session } = await Firefox(language);
            const { userContext } = await session.Send('browser.createUserContext');
            const { context } = await session.Send('browsingContext.create', { type: 'tab', userContext });
            const problems = [];
            session.On('network.beforeRequestSent', (event) => {
                if (event.context === context && !allowed(event.request.url)) problems.push(`request ${event.request.url.slice(0, 120)}`);
            });
            session.On('log.entryAdded', (entry) => {
                if (entry.source.context !== context) return;
                if (entry.type === 'javascript') problems.push(`page error: ${entry.text}`);
                else if (entry.level === 'error') problems.push(`console error: ${entry.text}`);
            });
            await session.Send('browsingContext.setViewport', { context, viewport: { width, height } });
            const Perform = (list) => session.Send('input.performActions', { context, actions: list });
            const page = WithSharedMethods({
                async Evaluate(fn, ...args) {
                    const { result, exceptionDetails, type } = await session.Send('script.evaluate', {
                        expression: CallExpression(fn, args), target: { context }, awaitPromise: true });
                    if (type === 'exception') throw new Error(`in the page: ${exceptionDetails.text}`);
                    return JSON.parse(result.value);
                },
                MouseMove: (x, y) => Perform(actions.Mouse(x, y)),
                MouseDown: () => Perform(actions.Mouse(undefined, undefined, 'down')),
                MouseUp: () => Perform(actions.Mouse(undefined, undefined, 'up')),
                Wheel: (x, y, deltaX, deltaY) => Perform(actions.Wheel(x, y, deltaX, deltaY)),
                Press: (key) => Perform(actions.KeyPress(key)),
                async Screenshot() {
                    const { data } = await session.Send('browsingContext.captureScreenshot', { context, origin: 'viewport' });
                    return Buffer.from(data, 'base64');
                },
                async Reload() {
                    await session.Send('browsingContext.reload', { context, wait: 'complete' });
                    await page.WaitReady();
                },
                Problems: async () => problems,
                async Close() {
                    await session.Send('browsingContext.close', { context });
                    await session.Send('browser.removeUserContext', { userContext });
                },
            });
            await session.Send('browsingContext.navigate', { context, url, wait: 'complete' });
            if (ready) await page.WaitReady();
            return page;
        },
        async Close() {
            for (const starting of started.values()) {
                const { firefox, profile, session } = await starting;
                await session.Send('browser.close').catch(() => {});
                session.Close();
                await processes.End(firefox, 10000);
                fs.rmSync(profile, { recursive: true, force: true });
            }
        },
    };
}

module.exports = { name, lacks, Launch };

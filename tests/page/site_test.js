// The site, served on loopback by Python's http.server as ./dev web serve serves it, in the
// engine SCHALLWANDEL_ENGINE names (Chromium or Firefox, engines/): it installs its service
// worker, names the program's icon in its manifest, on a second visit, with the server
// gone, starts and runs from the worker's cache, and where the server lacks the core says so
// in place of the form.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const os = require('node:os');
const { after, before, it } = require('node:test');
const f = require('./fixture.js');
const e = require('./engine_fixture.js');

let browser;
before(async () => { browser = await e.engine.Launch(); });
after(async () => { if (browser) await browser.Close(); });

// Requests the site's page may make: its own origin's, and the data: URLs of pictures in it.
const FromSite = (origin) => (requested) => requested.startsWith(`${origin}/`) || requested.startsWith('data:');

it('starts offline on a second visit, from its service worker\'s cache', async () => {
    const server = await f.ServeSite();
    let page;
    try {
        page = await browser.Open(`${server.origin}/`, { width: 1280, height: 800, allowed: FromSite(server.origin) });
        await page.WaitFor(() => navigator.serviceWorker.controller !== null, [], 30000);
    } finally {
        await server.Stop();
    }
    await page.Reload();
    assert.equal(await page.Value('#Edit1'), '0,000');
    await page.Click('#Button1');
    await e.WaitForRun(page);
    await page.Click('#Button3');
    assert.ok(await page.Visible('#Button4'));
    const problems = await page.Problems();
    await page.Close();
    assert.deepEqual(problems, [], 'no error, and no request beyond the site');
});

it('has a web app manifest with the program\'s own icons', async () => {
    const server = await f.ServeSite();
    try {
        const page = await browser.Open(`${server.origin}/`, { allowed: FromSite(server.origin) });
        const href = await page.Attribute('link[rel="manifest"]', 'href');
        const manifest = JSON.parse(fs.readFileSync(path.join(f.site, href), 'utf8'));
        assert.equal(manifest.name, 'Schallwandel');
        assert.equal(manifest.lang, 'de');
        assert.equal(manifest.start_url, './');
        assert.ok(manifest.icons.some((icon) => icon.sizes === '256x256'), 'a large icon for a home screen');
        for (const icon of manifest.icons) {
            const served = await fetch(`${server.origin}/${icon.src}`);
            assert.equal(served.status, 200, icon.src);
            const own = fs.readFileSync(path.join(f.sourceDir, 'packaging', 'icons', path.basename(icon.src)));
            assert.ok(Buffer.from(await served.arrayBuffer()).equals(own), `${icon.src} is the program's icon`);
        }
        const problems = await page.Problems();
        await page.Close();
        assert.deepEqual(problems, []);
    } finally {
        await server.Stop();
    }
});

it('says in place of the form that its core could not be loaded, when the server lacks it', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'schallwandel-site-'));
    fs.cpSync(f.site, folder, { recursive: true });
    fs.rmSync(path.join(folder, 'schallwandel_core.wasm'));
    const server = await f.ServeSite(folder);
    try {
        const page = await browser.Open(`${server.origin}/`, { allowed: FromSite(server.origin), ready: false });
        await page.WaitFor(() => !document.getElementById('StartFailure').hidden, [], 60000);
        assert.equal(await page.Visible('#Form1'), false);
        assert.equal(await page.Visible('#StartFailure [data-cause="core"]'), true);
        assert.match(await page.Evaluate(() => document.getElementById('StartFailureDetails').textContent),
                     /schallwandel_core\.wasm: 404/);
        await page.Close();
    } finally {
        await server.Stop();
        fs.rmSync(folder, { recursive: true, force: true });
    }
});

// The site, served on loopback by Python's http.server as ./dev web serve serves it: it
// installs its service worker, names the program's icon in its manifest, and on a second
// visit starts and runs with the network gone.
'use strict';
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, it } = require('node:test');
const f = require('./fixture.js');

let server, origin, browser;

before(async () => {
    // Port 0: the server takes a free port and says which.
    server = spawn('/usr/bin/python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', f.site, '0'],
                   { stdio: ['ignore', 'pipe', 'inherit'] });
    origin = await new Promise((resolve, reject) => {
        let said = '';
        server.stdout.on('data', (chunk) => {
            said += chunk;
            const match = said.match(/\(http:\/\/127\.0\.0\.1:(\d+)\/\)/);
            if (match) resolve(`http://127.0.0.1:${match[1]}`);
        });
        server.on('exit', (status) => reject(new Error(`http.server ended with ${status}`)));
    });
    browser = await f.LaunchChromium();
});

after(async () => {
    if (browser) await browser.close();
    if (server) process.kill(server.pid);
});

it('starts offline on a second visit, from its service worker\'s cache', async () => {
    const url = `${origin}/`;
    const { context, page, problems } = await f.OpenPage(browser, url, { viewport: { width: 1280, height: 800 } },
                                                        (requested) => requested.startsWith(origin));
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    await context.setOffline(true);
    await page.reload();
    await f.WaitReady(page);
    assert.equal(await page.inputValue('#Edit1'), '0,000');
    await page.click('#Button1');
    await page.waitForFunction(() => {
        const data = document.getElementById('PaintBox1').getContext('2d').getImageData(0, 250, 100, 1).data;
        return data[40 * 4] !== 255;
    }, null, { timeout: 20000 });
    await page.click('#Button3');
    assert.ok(await page.locator('#Button4').isVisible());
    await context.close();
    assert.deepEqual(problems, [], 'no error, and no request beyond the site');
});

it('has a web app manifest with the program\'s own icons', async () => {
    const { context, page, problems } = await f.OpenPage(browser, `${origin}/`, {},
                                                        (requested) => requested.startsWith(origin));
    const href = await page.getAttribute('link[rel="manifest"]', 'href');
    const manifest = JSON.parse(fs.readFileSync(path.join(f.site, href), 'utf8'));
    assert.equal(manifest.name, 'Schallwandel');
    assert.equal(manifest.lang, 'de');
    assert.equal(manifest.start_url, './');
    assert.ok(manifest.icons.some((icon) => icon.sizes === '256x256'), 'a large icon for a home screen');
    for (const icon of manifest.icons) {
        const served = await page.request.get(`${origin}/${icon.src}`);
        assert.equal(served.status(), 200, icon.src);
        const own = fs.readFileSync(path.join(f.sourceDir, 'packaging', 'icons', path.basename(icon.src)));
        assert.ok(Buffer.from(await served.body()).equals(own), `${icon.src} is the program's icon`);
    }
    await context.close();
    assert.deepEqual(problems, []);
});

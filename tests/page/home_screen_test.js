// The site as a tablet's home screen and a browser's install take it: Safari's icon of
// 180 x 180 and the manifest's of 192 and 512, which Chromium's install asks for, each served
// and each the program's own drawing (tools/app_icon, packaging/icons), and a manifest that
// Chromium reads without a fault.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, it } = require('node:test');
const { DecodePng } = require('./png.js');
const f = require('./fixture.js');

let served, browser, opened;

before(async () => {
    served = await f.ServeSite();
    browser = await f.LaunchChromium();
    opened = await f.OpenPage(browser, `${served.origin}/`, { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
                              (requested) => requested.startsWith(served.origin));
});

after(async () => {
    if (opened) {
        await opened.context.close();
        assert.deepEqual(opened.problems, [], 'no error, and no request beyond the site');
    }
    if (browser) await browser.close();
    if (served) await served.Stop();
});

// Checks that the site serves src as the program's icon of size x size.
async function AssertOwnIcon(src, size) {
    const response = await opened.page.request.get(new URL(src, `${served.origin}/`).href);
    assert.equal(response.status(), 200, `${src} is served`);
    assert.equal(response.headers()['content-type'], 'image/png', src);
    const bytes = Buffer.from(await response.body());
    const own = fs.readFileSync(path.join(f.sourceDir, 'packaging', 'icons', `${size}.png`));
    assert.ok(bytes.equals(own), `${src} is packaging/icons/${size}.png`);
    const icon = DecodePng(bytes);
    assert.deepEqual([icon.width, icon.height], [size, size], src);
}

it('names the program\'s icon of 180 x 180 for a tablet\'s home screen', async () => {
    const link = await opened.page.evaluate(() => {
        const element = document.querySelector('link[rel="apple-touch-icon"]');
        return { sizes: element.getAttribute('sizes'), href: element.getAttribute('href') };
    });
    assert.equal(link.sizes, '180x180');
    await AssertOwnIcon(link.href, 180);
});

it('has a manifest with the program\'s icons of 192 and 512 pixels, which Chromium reads without a fault', async () => {
    const session = await opened.context.newCDPSession(opened.page);
    const { url, errors, data } = await session.send('Page.getAppManifest');
    assert.ok(url.startsWith(served.origin), `the manifest ${url}`);
    assert.deepEqual(errors, []);
    const { icons } = JSON.parse(data);
    for (const size of [192, 512]) {
        const icon = icons.find((entry) => entry.sizes === `${size}x${size}`);
        assert.ok(icon, `an icon of ${size} x ${size} in the manifest`);
        assert.equal(icon.type, 'image/png');
        await AssertOwnIcon(icon.src, size);
    }
});

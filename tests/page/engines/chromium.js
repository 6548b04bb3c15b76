// The page's driver for Debian's Chromium: Playwright, as the Chromium-only suites use it
// (fixture.js); page.playwright is Playwright's own page, for what only Chromium offers.
'use strict';
const f = require('../fixture.js');
const { CallExpression, WithSharedMethods } = require('./page.js');

const name = 'chromium';

// What the suites' cases need that this engine cannot do, with the reason.
const lacks = {};

async function Launch() {
    const browser = await f.LaunchChromium();
    return {
        // Opens url in a fresh context of viewport width x height, in the language given,
        // and unless ready is false waits until the drawing area shows the Surface.
        async Open(url, { width = 1280, height = 720, language = 'de-DE', allowed, ready = true } = {}) {
            const opened = await f.OpenPage(browser, url, { viewport: { width, height }, locale: language }, allowed, ready);
            const { page } = opened;
            return WithSharedMethods({
                playwright: page,
                async Evaluate(fn, ...args) { return JSON.parse(await page.evaluate(CallExpression(fn, args))); },
                MouseMove: (x, y) => page.mouse.move(x, y),
                MouseDown: () => page.mouse.down(),
                MouseUp: () => page.mouse.up(),
                Wheel: async (x, y, deltaX, deltaY) => { await page.mouse.move(x, y); await page.mouse.wheel(deltaX, deltaY); },
                Press: (key) => page.keyboard.press(key),
                Screenshot: () => page.screenshot(),
                async Reload() { await page.reload(); await f.WaitReady(page); },
                Problems: async () => opened.problems,
                Close: () => opened.context.close(),
            });
        },
        Close: () => browser.close(),
    };
}

module.exports = { name, lacks, Launch };

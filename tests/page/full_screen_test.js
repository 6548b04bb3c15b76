// The single file on a classroom's projector: in the page's own full screen (F11, a
// double-click on the drawing area), in the browser's own full screen and as a web app from
// a tablet's home screen, the whole form fills the screen, scaled uniformly by the smaller
// of the screen's width and height over the form's, in the middle of the form's gray; every
// control works by real input at its scaled place; outside full screen nothing is scaled up.
'use strict';
const assert = require('node:assert/strict');
const { describe, it } = require('node:test');
const { DecodePng } = require('./png.js');
const f = require('./fixture.js');

const pages = f.StickPages();

// The browser's answer to a display mode, which Chromium's headless screen cannot take on:
// the page asks matchMedia, and the query for mode is asked as one that always holds.
function InDisplayMode(mode) {
    const query = `(display-mode: ${mode})`;
    const original = window.matchMedia.bind(window);
    window.matchMedia = (asked) => original(asked === query ? '(min-width: 0px)' : asked);
}

const F11 = (page) => page.keyboard.press('F11');
const DoubleClick = (page) => page.dblclick('#PaintBox1');

// How each case puts the page on the whole screen: enter(page), if the page does it itself,
// or displayMode, the browser's display mode from the start; a screen as large as the page
// is the browser's own full screen (F11 in Chromium and Firefox).
const hd = { width: 1920, height: 1080 };
const cases = [
    { name: 'the page\'s own full screen by F11, 1920 x 1080', options: { viewport: hd }, enter: F11 },
    { name: 'the page\'s own full screen by a double-click, 1920 x 1080 at device scale 2',
      options: { viewport: hd, deviceScaleFactor: 2 }, enter: DoubleClick },
    { name: 'the page\'s own full screen by F11, 1280 x 720', options: { viewport: { width: 1280, height: 720 } }, enter: F11 },
    { name: 'the browser\'s own full screen, as large as the screen', options: { viewport: hd, screen: hd } },
    { name: 'the display mode fullscreen', options: { viewport: hd }, displayMode: 'fullscreen' },
    { name: 'a web app from an iPad\'s home screen, by touch',
      options: { viewport: { width: 1366, height: 1024 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
      displayMode: 'standalone', touch: true },
];

// Runs action(page) and waits until the page has entered or left its own full screen, by
// when the page has fitted the form anew (it listens to the change before the test does).
async function ChangeFullScreen(page, action) {
    await page.evaluate(() => {
        window.fullScreenChanged = false;
        document.addEventListener('fullscreenchange', () => { window.fullScreenChanged = true; }, { once: true });
    });
    await action(page);
    await page.waitForFunction(() => window.fullScreenChanged);
}

// Opens the page for a case and puts it on the whole screen; returns the page and where the
// form should lie: its factor and its top-left corner in the page's pixels, and its own size.
async function OpenFilled({ options, enter, displayMode }) {
    const page = await pages.Open(options);
    if (displayMode) {
        await page.context().addInitScript(InDisplayMode, displayMode);
        await page.reload();
        await f.WaitReady(page);
    }
    if (enter) {
        await ChangeFullScreen(page, enter);
        assert.ok(await page.evaluate(() => document.fullscreenElement === document.documentElement), 'in full screen');
    }
    const { width, height, formWidth, formHeight } = await page.evaluate(() => {
        const form = document.getElementById('Form1');
        return { width: window.innerWidth, height: window.innerHeight,
                 formWidth: Number(form.dataset.width), formHeight: Number(form.dataset.height) };
    });
    const scale = Math.min(width / formWidth, height / formHeight);
    const ratio = options.deviceScaleFactor || 1;
    const snapped = (length) => Math.round(length * ratio) / ratio;
    const form = { scale, x: snapped((width - formWidth * scale) / 2), y: snapped((height - formHeight * scale) / 2),
                   width: formWidth, height: formHeight };
    return { page, form };
}

// A box on the page matches a box of the form at its scaled place, to a hundredth of a pixel.
function AssertScaled(box, stored, form, what) {
    const expected = { x: form.x + stored.x * form.scale, y: form.y + stored.y * form.scale,
                       width: stored.width * form.scale, height: stored.height * form.scale };
    for (const key of Object.keys(expected))
        assert.ok(Math.abs(box[key] - expected[key]) < 0.01, `${what}: ${JSON.stringify(box)} is not ${JSON.stringify(expected)}`);
}

// The device pixel that the form's pixel (x, y) covers most once scaled, and how much of its
// width and height (1: all).
function ScaledPixel(form, ratio, x, y) {
    const axis = (origin, at) => {
        const from = (origin + at * form.scale) * ratio, to = (origin + (at + 1) * form.scale) * ratio;
        let most = { pixel: Math.floor(from), share: 0 };
        for (let pixel = Math.floor(from); pixel < to; ++pixel) {
            const share = Math.min(to, pixel + 1) - Math.max(from, pixel);
            if (share > most.share) most = { pixel, share };
        }
        return most;
    };
    const across = axis(form.x, x), down = axis(form.y, y);
    return { x: across.pixel, y: down.pixel, across: across.share, down: down.share };
}

const position = async (page, id) => Number(await page.getAttribute(`#${id}`, 'aria-valuenow'));

// A press at point by mouse or finger.
async function Press(page, touch, { x, y }) {
    if (touch) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
}

// A drag from one point to another by mouse or finger.
async function DragFrom(page, touch, from, to) {
    if (touch) return f.TouchDrag(page, from, to);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 10 });
    await page.mouse.up();
}

const markerMoved = (beyond) => {
    const data = document.getElementById('PaintBox1').getContext('2d').getImageData(0, 250, 1000, 1).data;
    for (let x = beyond; x < 1000; ++x) if (data[x * 4] === 0) return true;
    return false;
};

for (const testCase of cases) {
    describe(testCase.name, () => {
        it('shows the whole form at the factor, in the middle of the form\'s gray', async () => {
            const { page, form } = await OpenFilled(testCase);
            AssertScaled(await page.locator('#Form1').boundingBox(), { x: 0, y: 0, width: form.width, height: form.height }, form, 'Form1');
            for (const control of f.StoredControls()) {
                const element = page.locator(`#${control.name}`);
                if (await element.isHidden()) continue;  // Weiter, until Pause
                AssertScaled(await element.boundingBox(), control, form, control.name);
            }
            // The layout's probes, each judged at the device pixel that its scaled pixel
            // covers most; where it covers that pixel only in part, across or down, the
            // browser blends in the neighbour's gray, and the probe's own gray shows next to
            // it on that side.
            const ratio = testCase.options.deviceScaleFactor || 1;
            const shot = DecodePng(await page.screenshot({ scale: 'device' }));
            for (const probe of f.LayoutProbes()) {
                const { x, y, across, down } = ScaledPixel(form, ratio, probe.x, probe.y);
                const near = [[x, y]];
                if (across < 1) near.push([x - 1, y], [x + 1, y]);
                if (down < 1) near.push([x, y - 1], [x, y + 1]);
                const grays = near.map(([nx, ny]) => shot.gray(nx, ny));
                assert.ok(grays.includes(probe.gray), `${probe.what} at (${probe.x}, ${probe.y}): ${grays} at (${x}, ${y}), not ${probe.gray}`);
            }
            const formGray = f.LayoutProbes().find((probe) => probe.what === 'window').gray;
            assert.equal(shot.gray(0, 0), formGray, 'the screen\'s corner');
            assert.equal(shot.gray(shot.width - 1, shot.height - 1), formGray, 'the screen\'s far corner');
        });

        it('takes Start, Pause, Weiter, both sliders and Ende at their scaled places', async () => {
            const { page } = await OpenFilled(testCase);
            const { touch } = testCase;
            const box = (selector) => page.locator(selector).boundingBox();
            for (const id of ['ScrollBar1', 'ScrollBar2']) {
                const max = Number(await page.getAttribute(`#${id}`, 'aria-valuemax'));
                const thumb = await box(`#${id} .thumb`);
                const groove = await box(`#${id} .groove`);
                await DragFrom(page, touch, f.Centre(thumb), { x: groove.x + groove.width + thumb.width, y: f.Centre(thumb).y });
                assert.equal(await position(page, id), max, `${id}: the thumb dragged to the right end`);
                const atEnd = await box(`#${id} .thumb`);
                await DragFrom(page, touch, f.Centre(atEnd), { x: f.Centre(atEnd).x - (groove.width - atEnd.width) / 2, y: f.Centre(atEnd).y });
                assert.ok(Math.abs((await position(page, id)) - max / 2) <= 1, `${id}: the thumb dragged to the middle`);
                const middle = await position(page, id);
                await Press(page, touch, f.Centre(await box(`#${id} .arrow.add`)));
                assert.equal(await position(page, id), middle + 1, `${id}: the right arrow`);
                await Press(page, touch, f.Centre(await box(`#${id} .arrow.sub`)));
                assert.equal(await position(page, id), middle, `${id}: the left arrow`);
                await Press(page, touch, { x: groove.x + 2, y: f.Centre(groove).y });
                assert.equal(await position(page, id), middle - 1, `${id}: the groove left of the thumb, a page step`);
                await page.keyboard.press('ArrowRight');
                assert.equal(await position(page, id), middle, `${id}: the key right`);
                if (!touch) {
                    await page.mouse.move(f.Centre(groove).x, f.Centre(groove).y);
                    await page.mouse.wheel(0, 100);
                    await page.waitForFunction(([bar, at]) => document.getElementById(bar).getAttribute('aria-valuenow') === String(at),
                                               [id, middle + 1]);
                }
            }
            assert.match(await page.inputValue('#Edit1'), /^1,0[0-9]{2}$/, 'the read-out follows the source speed');

            await Press(page, touch, f.Centre(await box('#Button1')));  // Start
            await page.waitForFunction(markerMoved, 60, { timeout: 20000 });
            await Press(page, touch, f.Centre(await box('#Button3')));  // Pause
            assert.ok(await page.locator('#Button4').isVisible(), 'Weiter shows after Pause');
            const paused = await f.CanvasPixels(page);
            await page.waitForTimeout(300);
            assert.deepEqual(await f.CanvasPixels(page), paused, 'the picture stays while paused');
            const pausedAt = f.MarkerX(await f.CanvasRow(page, f.middleRow));
            await Press(page, touch, f.Centre(await box('#Button4')));  // Weiter
            assert.ok(await page.locator('#Button3').isVisible(), 'Pause shows after Weiter');
            await page.waitForFunction(markerMoved, pausedAt + 10, { timeout: 20000 });
            await Press(page, touch, f.Centre(await box('#Button2')));  // Ende
            assert.ok(await page.getByText(/beendet/).isVisible(), 'Ende');
        });
    });
}

describe('outside full screen', () => {
    it('leaves the form at 1:1 at the top-left corner of a large page', async () => {
        const page = await pages.Open({ viewport: hd });
        assert.deepEqual(await page.locator('#PaintBox1').boundingBox(), { x: 24, y: 24, width: 1000, height: 500 });
    });

    for (const [name, leave] of [['F11', F11], ['a double-click', DoubleClick]]) {
        it(`returns to 1:1 when ${name} leaves the page's own full screen`, async () => {
            const { page } = await OpenFilled(cases[0]);
            assert.notDeepEqual(await page.locator('#PaintBox1').boundingBox(), { x: 24, y: 24, width: 1000, height: 500 });
            await ChangeFullScreen(page, leave);
            assert.equal(await page.evaluate(() => document.fullscreenElement), null);
            assert.deepEqual(await page.locator('#PaintBox1').boundingBox(), { x: 24, y: 24, width: 1000, height: 500 });
        });
    }

    it('leaves F11 to the browser in the browser\'s own full screen, to leave it', async () => {
        const { page } = await OpenFilled(cases.find((c) => c.options.screen));
        await page.evaluate(() => window.addEventListener('keydown', (event) => {
            window.f11Taken = event.defaultPrevented;
        }));
        await F11(page);
        assert.equal(await page.evaluate(() => window.f11Taken), false, 'the page let the key through');
        assert.equal(await page.evaluate(() => document.fullscreenElement), null, 'the page took no full screen of its own');
    });
});

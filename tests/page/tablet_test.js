// The single file on screens that scale: a tablet held sideways (1024 x 768 at device scale 2,
// with touch), where the whole form is scaled down to fit and every control works by finger;
// held sideways and upright, where a swipe keeps the page in place and in the tab, a tap
// right after a swipe counts, and turning the tablet refits the form at once; the page's
// rules for fingers and its home-screen icon; and the drawing area's pixels as sharp squares
// at device scales 2 and 1.5 (a browser zoom).
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, it } = require('node:test');
const { DecodePng } = require('./png.js');
const f = require('./fixture.js');

const pages = f.StickPages();

const tablet = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const upright = { ...tablet, viewport: { width: 768, height: 1024 } };

const Open = (options) => pages.Open(options);

const position = async (page, id) => Number(await page.getAttribute(`#${id}`, 'aria-valuenow'));

// The boxes of the form and of each of its shown controls, in the page's pixels, as the page
// lays them out when this runs.
function FormBoxes() {
    const box = (element) => {
        const { x, y, width, height } = element.getBoundingClientRect();
        return { id: element.id, x, y, width, height };
    };
    return [box(document.getElementById('Form1')),
            ...[...document.querySelectorAll('#Form1 > :not([hidden])')].map(box)];
}

// Checks that the form, scaled no further than it needs, and every control lie whole on a
// screen of width x height.
function AssertWholeForm([form, ...controls], { width, height }) {
    assert.ok(form.width <= width + 0.5 && form.height <= height + 0.5, `the form is ${form.width} x ${form.height}`);
    assert.ok(form.width > width - 24 || form.height > height - 24, `scaled no further than it needs: ${form.width} x ${form.height}`);
    for (const box of controls) {
        assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= width + 0.5 && box.y + box.height <= height + 0.5,
                  `${box.id} lies whole on the screen: ${JSON.stringify(box)}`);
    }
}

describe('a tablet, 1024 x 768 at device scale 2, by touch', () => {
    it('shows the whole form, scaled down, every control whole', async () => {
        const page = await Open(tablet);
        AssertWholeForm(await page.evaluate(FormBoxes), tablet.viewport);
    });

    // The boxes are taken in the page's first resize event after the turn, after the
    // page's own handler: the form fits when the page first sees the new size.
    it('refits the whole form at once when turned upright and back', async () => {
        const page = await Open(tablet);
        await page.evaluate(`window.FormBoxes = ${FormBoxes}`);
        for (const { viewport } of [upright, tablet]) {
            await page.evaluate(() => {
                window.boxesAtResize = null;
                window.addEventListener('resize', () => { window.boxesAtResize = window.FormBoxes(); }, { once: true });
            });
            await page.setViewportSize(viewport);
            await page.waitForFunction(() => window.boxesAtResize !== null);
            AssertWholeForm(await page.evaluate(() => window.boxesAtResize), viewport);
        }
    });

    it('taps Start, Pause and Weiter', async () => {
        const page = await Open(tablet);
        await RunAndPause(page);
        assert.ok(await page.locator('#Button4').isVisible(), 'Weiter shows after Pause');
        await page.locator('#Button4').tap();
        assert.ok(await page.locator('#Button3').isVisible(), 'Pause shows after Weiter');
        await page.locator('#Button2').tap();
        assert.ok(await page.getByText(/beendet/).isVisible(), 'Ende');
    });

    it('taps the scroll bars\' arrows and grooves', async () => {
        const page = await Open(tablet);
        for (const id of ['ScrollBar1', 'ScrollBar2']) {
            const start = await position(page, id);
            const add = await page.locator(`#${id} .arrow.add`).boundingBox();
            const sub = await page.locator(`#${id} .arrow.sub`).boundingBox();
            await page.touchscreen.tap(f.Centre(add).x, f.Centre(add).y);
            assert.equal(await position(page, id), start + 1, `${id}: the right arrow`);
            await page.touchscreen.tap(f.Centre(sub).x, f.Centre(sub).y);
            assert.equal(await position(page, id), start, `${id}: the left arrow`);
            await page.touchscreen.tap(add.x - 2, f.Centre(add).y);
            assert.equal(await position(page, id), start + 1, `${id}: the groove right of the thumb, a page step`);
        }
    });

    it('drags the scroll bars\' thumbs by finger', async () => {
        const page = await Open(tablet);
        for (const id of ['ScrollBar1', 'ScrollBar2']) {
            const max = Number(await page.getAttribute(`#${id}`, 'aria-valuemax'));
            const groove = await page.locator(`#${id} .groove`).boundingBox();
            const thumb = await page.locator(`#${id} .thumb`).boundingBox();
            // The thumb's left edge to the groove's far end: the scroll bar's maximum.
            await f.TouchDrag(page, f.Centre(thumb), { x: groove.x + groove.width + thumb.width, y: f.Centre(thumb).y });
            assert.equal(await position(page, id), max, `${id} dragged to its right end`);
            const atEnd = await page.locator(`#${id} .thumb`).boundingBox();
            // Back by half the thumb's travel: half the range.
            const travel = groove.width - atEnd.width;
            await f.TouchDrag(page, f.Centre(atEnd), { x: f.Centre(atEnd).x - travel / 2, y: f.Centre(atEnd).y });
            assert.ok(Math.abs((await position(page, id)) - max / 2) <= 1, `${id} dragged to the middle`);
        }
        assert.equal(await page.inputValue('#Edit1'), '1,000', 'the read-out follows the drag');
    });
});

// Runs the source at a speed and pauses it, so that the picture stands still.
async function RunAndPause(page) {
    await f.SetSlider(page, 'ScrollBar1', 32);
    await page.locator('#Button1').tap();
    await page.waitForFunction(f.RunHasBegunInPage, null, { timeout: 20000 });
    await page.locator('#Button3').tap();
}

// Sideways swipes from left to right, which a browser takes for back in the history: row(page)
// gives the row a swipe runs along, 400 pixels from x = 100 (the first, the drawing area's,
// went back every time before the page held still).
const swipes = [
    { name: 'across the drawing area', row: async () => 300 },
    { name: 'across the buttons and panels', row: async (page) => f.Centre(await page.locator('#Button1').boundingBox()).y },
    { name: 'across the page under the form', row: async (page) => {
        const form = await page.locator('#Form1').boundingBox();
        return form.y + form.height + 40;
    } },
];

// Quick swipes, three steps from 30 to 70 % of an element's width along its middle and back
// in turn, after which a tap elsewhere must count.
const quickSwipes = [
    { name: 'on ScrollBar1', selector: '#ScrollBar1 .groove' },
    { name: 'across the drawing area', selector: '#PaintBox1' },
];
const taps = 20;
const afterSwipeMs = 300;  // before the page held still, 19 or 20 of 20 taps this soon were lost

for (const [held, screen] of [['sideways', tablet], ['upright', upright]]) {
    const { width, height } = screen.viewport;
    describe(`a tablet held ${held}, ${width} x ${height} at device scale 2, by touch`, () => {
        for (const { name, row } of swipes) {
            it(`stays on the page, in the tab, picture and all, under a swipe ${name}`, async () => {
                const page = await Open(screen);
                const url = page.url();
                await f.OpenAfterAnotherPage(page);
                await RunAndPause(page);
                const picture = await f.CanvasPixels(page);
                const y = await row(page);
                assert.ok(y < height - 10, `the row ${y} lies on the screen`);
                await page.evaluate(() => { window.swipedOn = true; });
                await f.TouchDrag(page, { x: 100, y }, { x: 500, y });
                // Time for a navigation to start, which comes a moment after the finger lifts.
                await page.waitForTimeout(1000);
                assert.equal(page.url(), url, 'the tab still shows the program');
                assert.ok(await page.evaluate(() => window.swipedOn === true), 'the same page, not loaded anew');
                assert.ok(await page.locator('#Button4').isVisible(), 'still paused');
                assert.deepEqual(await f.CanvasPixels(page), picture, 'the picture kept');
                assert.ok(await page.evaluate(() => window.scrollX === 0 && window.scrollY === 0 && visualViewport.offsetLeft === 0),
                          'the page not scrolled away');
            });
        }

        for (const { name, selector } of quickSwipes) {
            it(`counts each of ${taps} taps on Pause ${afterSwipeMs} ms after a quick swipe ${name}`, async () => {
                const page = await Open(screen);
                const url = page.url();
                await page.locator('#Button1').tap();
                let lost = 0;
                for (let i = 0; i < taps; ++i) {
                    const box = await page.locator(selector).boundingBox();
                    const y = f.Centre(box).y;
                    const ends = [{ x: box.x + box.width * 0.3, y }, { x: box.x + box.width * 0.7, y }];
                    await f.TouchDrag(page, ends[i % 2], ends[1 - (i % 2)], 3);
                    await page.waitForTimeout(afterSwipeMs);
                    assert.equal(page.url(), url, 'the swipe left the program in the tab');
                    const pause = f.Centre(await page.locator('#Button3').boundingBox());
                    await page.touchscreen.tap(pause.x, pause.y);
                    if (!(await page.locator('#Button4').isVisible())) {
                        ++lost;
                        continue;
                    }
                    // Weiter brings Pause back for the next round.
                    await page.locator('#Button4').tap();
                    assert.ok(await page.locator('#Button3').isVisible(), 'Weiter gives Pause back');
                }
                assert.equal(lost, 0, `${lost} of ${taps} taps on Pause gave no click`);
            });
        }
    });
}

describe('the page\'s rules for fingers', () => {
    // pinch-zoom: taps and two-finger zoom, no pan, no double tap's zoom; the scroll bars
    // take every move themselves.
    it('lets page, form and controls take taps and two-finger zoom only, the scroll bars none', async () => {
        const page = await Open(tablet);
        const styles = await page.evaluate(() => [document.documentElement, document.body, ...document.querySelectorAll('#Form1, #Form1 > *')]
            .map((e) => ({ what: e.id || e.tagName, kind: e.className, touchAction: getComputedStyle(e).touchAction })));
        for (const { what, kind, touchAction } of styles)
            assert.equal(touchAction, kind === 'TScrollBar' ? 'none' : 'pinch-zoom', what);
        for (const root of ['documentElement', 'body']) {
            const { x, y } = await page.evaluate((name) => {
                const style = getComputedStyle(document[name]);
                return { x: style.overscrollBehaviorX, y: style.overscrollBehaviorY };
            }, root);
            assert.deepEqual({ x, y }, { x: 'none', y: 'none' }, `${root}: no overscroll`);
        }
    });

    // Read from the styles alone: Chromium's emulated long press selects nothing even where
    // text may be selected. Safari's callout is a WebKit property that Chromium drops from
    // the style sheet; its rules are read from the page's own style text.
    it('lets a long press select nothing and open no callout, but the drawing area\'s own', async () => {
        const page = await Open(tablet);
        for (const id of ['Label1', 'Label3', 'PaintBox1', 'Button1']) {
            const selectable = await page.evaluate((which) => getComputedStyle(document.getElementById(which)).userSelect, id);
            assert.equal(selectable, 'none', `${id} selects nothing`);
        }
        const style = await page.evaluate(() => document.querySelector('style').textContent);
        const rule = (selector) => style.match(new RegExp(`^${selector.replace('.', '\\.')} \\{([^}]*)\\}`, 'm'))[1];
        assert.match(rule('.TForm1'), /-webkit-touch-callout: none;/, 'no callout on the form');
        assert.match(rule('.TPaintBox'), /-webkit-touch-callout: default;/, 'the drawing area keeps the browser\'s own');
    });

    it('has the program\'s icon for a tablet\'s home screen, 180 x 180, inside the file', async () => {
        const page = await Open(tablet);
        const link = await page.evaluate(() => {
            const element = document.querySelector('link[rel="apple-touch-icon"]');
            return { sizes: element.getAttribute('sizes'), href: element.getAttribute('href') };
        });
        assert.equal(link.sizes, '180x180');
        const prefix = 'data:image/png;base64,';
        assert.ok(link.href.startsWith(prefix), 'a data: URL, as the file asks for nothing beyond itself');
        const bytes = Buffer.from(link.href.slice(prefix.length), 'base64');
        const own = fs.readFileSync(path.join(f.sourceDir, 'packaging', 'icons', '180.png'));
        assert.ok(bytes.equals(own), 'the program\'s own icon, packaging/icons/180.png');
        const icon = DecodePng(bytes);
        assert.deepEqual([icon.width, icon.height], [180, 180]);
    });
});

// Each Surface pixel covers whole device pixels of its own gray: blocks of 2 x 2 at device
// scale 2, of 1 or 2 at scale 1.5, never a gray made by blending two pixels.
describe('the drawing area\'s pixels are sharp squares', () => {
    for (const scale of [2, 1.5]) {
        it(`at device scale ${scale}`, async () => {
            const page = await Open({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: scale });
            await f.SetSlider(page, 'ScrollBar1', 40);
            await page.locator('#ScrollBar2').press('End');
            await page.click('#Button1');
            await page.waitForFunction(() => {
                const data = document.getElementById('PaintBox1').getContext('2d').getImageData(0, 250, 400, 1).data;
                return data[300 * 4] !== 255;
            }, null, { timeout: 20000 });
            await page.click('#Button3');
            const canvas = await f.CanvasPixels(page);
            const box = await page.locator('#PaintBox1').boundingBox();
            const shot = DecodePng(await page.screenshot({ clip: box, scale: 'device' }));
            assert.equal(shot.width, Math.round(canvas.width * scale));
            const mismatches = [];
            for (let y = 0; y < shot.height && mismatches.length < 5; ++y) {
                for (let x = 0; x < shot.width && mismatches.length < 5; ++x) {
                    const sx = Math.floor(x / scale), sy = Math.floor(y / scale);
                    const near = [[sx, sy], [sx - 1, sy], [sx, sy - 1], [sx - 1, sy - 1]]
                        .filter(([cx, cy]) => cx >= 0 && cy >= 0)
                        .map(([cx, cy]) => canvas.grays[cy * canvas.width + cx]);
                    const own = scale === 2 ? [near[0]] : near;
                    if (!own.includes(shot.gray(x, y))) mismatches.push(`(${x}, ${y}) ${shot.gray(x, y)} not ${own}`);
                }
            }
            assert.deepEqual(mismatches, []);
        });
    }
});

// The single file on screens that scale: a tablet held sideways (1024 x 768 at device scale 2,
// with touch), where the whole form is scaled down to fit and every control works by finger,
// and the drawing area's pixels as sharp squares at device scales 2 and 1.5 (a browser zoom).
'use strict';
const assert = require('node:assert/strict');
const { describe, it } = require('node:test');
const { DecodePng } = require('./png.js');
const f = require('./fixture.js');

const pages = f.StickPages();

const tablet = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

const Open = (options) => pages.Open(options);

const position = async (page, id) => Number(await page.getAttribute(`#${id}`, 'aria-valuenow'));

describe('a tablet, 1024 x 768 at device scale 2, by touch', () => {
    it('shows the whole form, scaled down, every control whole', async () => {
        const page = await Open(tablet);
        const form = await page.locator('#Form1').boundingBox();
        assert.ok(form.width <= 1024 && form.height <= 768, `the form is ${form.width} x ${form.height}`);
        assert.ok(form.width > 1000, 'scaled no further than it needs');
        const ids = await page.evaluate(() => [...document.querySelectorAll('#Form1 > :not([hidden])')].map((e) => e.id));
        for (const id of ids) {
            const box = await page.locator(`#${id}`).boundingBox();
            assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= 1024 && box.y + box.height <= 768,
                      `${id} lies whole on the screen: ${JSON.stringify(box)}`);
        }
    });

    it('taps Start, Pause and Weiter', async () => {
        const page = await Open(tablet);
        await f.SetSlider(page, 'ScrollBar1', 32);
        await page.locator('#Button1').tap();
        await page.waitForFunction(() => {
            const data = document.getElementById('PaintBox1').getContext('2d').getImageData(0, 250, 100, 1).data;
            return data[40 * 4] !== 255;
        }, null, { timeout: 20000 });
        await page.locator('#Button3').tap();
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

// The single file, opened from a folder like a USB stick's, in the engine SCHALLWANDEL_ENGINE
// names (Chromium, Firefox or WebKitGTK, engines/): the form's layout, the read-out, the
// keyboard, the mouse, the run commands and the pace, no request beyond the file and no
// error on the console; in Chromium also a hidden page and the accessibility tree.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, it } = require('node:test');
const { DecodePng } = require('./png.js');
const f = require('./fixture.js');
const e = require('./engine_fixture.js');

const pages = e.StickPages();
const { HoldClock, RunFor } = e;

function Open(options = {}) {
    return pages.Open({ width: 1280, height: 800, ...options });
}

describe('the form', () => {
    it('shows the window\'s layout at 1:1 from the top-left corner', async () => {
        const page = await Open();
        assert.equal(await page.Attribute('html', 'lang'), 'de');
        assert.match(await page.Evaluate(() => document.title), /Schallwandel/);
        assert.equal(await page.Evaluate(() => document.querySelectorAll('link[rel="manifest"]').length), 0,
                     'the single file links no manifest');
        const shot = DecodePng(await page.Screenshot());
        for (const probe of f.LayoutProbes())
            assert.equal(shot.gray(probe.x, probe.y), probe.gray, `${probe.what} at (${probe.x}, ${probe.y})`);
        assert.deepEqual(await page.Box('#PaintBox1'), { x: 24, y: 24, width: 1000, height: 500 });
    });

    it('has every control of the stored form at its stored place and size', async () => {
        const page = await Open();
        for (const { name, x, y, width, height } of f.StoredControls()) {
            if (!(await page.Visible(`#${name}`))) continue;  // Weiter, until Pause
            assert.deepEqual(await page.Box(`#${name}`), { x, y, width, height }, name);
        }
    });

    // The window's own picture, as the guide shows it (guide_pictures_test keeps it the real
    // window's): at rest, paused. The toolkit draws the controls' insides, the browser here;
    // the drawing area's frames are the core's, checked on its own.
    it('matches the Linux window pixel for pixel outside the controls and the drawing area', async () => {
        const page = await Open();
        await HoldClock(page);
        await page.Click('#Button1');
        await RunFor(page, 500);
        await page.Click('#Button3');
        const window = DecodePng(fs.readFileSync(path.join(f.sourceDir, 'docs', 'welle-v0.png')));
        const shot = DecodePng(await page.Screenshot());
        const drawnByToolkit = f.StoredControls().filter(
            (c) => ['QPushButton', 'TScrollBar', 'QLineEdit', 'QLabel', 'TPaintBox', 'TImage'].includes(c.kind));
        const inside = (x, y) => drawnByToolkit.some((c) => x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height);
        const differing = [];
        for (let y = 0; y < window.height; ++y)
            for (let x = 0; x < window.width; ++x)
                if (!inside(x, y) && shot.rgb(x, y).join() !== window.rgb(x, y).join()) differing.push(`(${x}, ${y})`);
        assert.deepEqual(differing.slice(0, 10), [], `${differing.length} pixels differ`);
    });

    it('is white in the drawing area at start and shows the captions', async () => {
        const page = await Open();
        const { grays } = await e.CanvasPixels(page);
        assert.ok([...grays].every((gray) => gray === '\xff'), 'every pixel of the drawing area is white');
        const buttons = await page.Evaluate(() => [...document.querySelectorAll('button')]
            .filter((b) => b.getBoundingClientRect().width > 0).map((b) => b.textContent.trim()));
        for (const [name, visible] of [['Start', true], ['Pause', true], ['Ende', true], ['Weiter', false]])
            assert.equal(buttons.includes(name), visible, name);
        for (const text of ['Geschwindigkeit der Schallquelle', 'Simulationsgeschwindigkeit', 'langsam', 'schnell', 'Zelkamor 2010'])
            assert.ok(await page.TextVisible(text), text);
    });

    for (const { name, language, readouts } of [
        { name: 'German: decimal comma', language: 'de-DE', readouts: { 0: '0,000', 2: '0,063', 16: '0,500', 64: '2,000' } },
        { name: 'English: decimal point', language: 'en-US', readouts: { 0: '0.000', 2: '0.063', 16: '0.500', 64: '2.000' } },
    ]) {
        it(`writes the read-out with the browser language's separator (${name})`, async () => {
            const page = await Open({ language });
            for (const [position, text] of Object.entries(readouts)) {
                await e.SetSlider(page, 'ScrollBar1', Number(position));
                assert.equal(await page.Value('#Edit1'), text, `position ${position}`);
                assert.equal(await page.Attribute('#ScrollBar1', 'aria-valuetext'), `${text} c`);
            }
        });
    }

    it('walks the controls with Tab in the window\'s order', async () => {
        const page = await Open();
        const order = [];
        for (let i = 0; i < 6; ++i) {
            await page.Press('Tab');
            order.push(await page.FocusedId());
        }
        assert.deepEqual(order, ['Button1', 'Button2', 'Button3', 'ScrollBar1', 'ScrollBar2', 'Edit1']);
    });

    describe('the sliders take the desktop\'s keys', () => {
        for (const { key, from, to } of [
            { key: 'ArrowRight', from: 10, to: 11 }, { key: 'ArrowDown', from: 10, to: 11 },
            { key: 'PageDown', from: 10, to: 11 }, { key: 'ArrowLeft', from: 10, to: 9 },
            { key: 'ArrowUp', from: 10, to: 9 }, { key: 'PageUp', from: 10, to: 9 },
            { key: 'Home', from: 10, to: 'min' }, { key: 'End', from: 10, to: 'max' },
            { key: 'ArrowLeft', from: 0, to: 0 }, { key: 'ArrowRight', from: 'max', to: 'max' },
        ]) {
            it(`${key} from ${from}`, async () => {
                const page = await Open();
                for (const id of ['ScrollBar1', 'ScrollBar2']) {
                    const max = Number(await page.Attribute(`#${id}`, 'aria-valuemax'));
                    const named = (p) => (p === 'min' ? 0 : p === 'max' ? max : p);
                    await e.SetSlider(page, id, named(from));
                    await page.PressOn(`#${id}`, key);
                    assert.equal(Number(await page.Attribute(`#${id}`, 'aria-valuenow')), named(to), id);
                }
            });
        }
    });
});

describe('the sliders by mouse and wheel', () => {
    const position = async (page, id) => Number(await page.Attribute(`#${id}`, 'aria-valuenow'));
    const centre = (box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });

    it('steps at a click on an arrow and repeats while it is held', async () => {
        const page = await Open();
        await HoldClock(page);
        const add = centre(await page.Box('#ScrollBar1 .arrow.add'));
        await page.Click(add.x, add.y);
        assert.equal(await position(page, 'ScrollBar1'), 1, 'a click: one step');
        assert.equal(await page.FocusedId(), 'ScrollBar1', 'the click focuses it');
        await page.MouseMove(add.x, add.y);
        await page.MouseDown();
        await RunFor(page, 240);
        assert.equal(await position(page, 'ScrollBar1'), 2, 'held, no repeat before the delay');
        await RunFor(page, 210);  // the delay, then four repeats at 50 ms
        await page.MouseUp();
        await RunFor(page, 200);
        assert.equal(await position(page, 'ScrollBar1'), 7, 'held, the steps repeat until it is let go');
    });

    it('pages towards a click in the groove', async () => {
        const page = await Open();
        const groove = await page.Box('#ScrollBar2 .groove');
        await page.Click(groove.x + 3, groove.y + groove.height / 2);
        assert.equal(await position(page, 'ScrollBar2'), 24, 'left of the thumb');
        await page.Click(groove.x + groove.width - 3, groove.y + groove.height / 2);
        assert.equal(await position(page, 'ScrollBar2'), 25, 'right of the thumb');
    });

    it('moves right when the wheel turns towards the user', e.Needs('wheel'), async () => {
        const page = await Open();
        const bar = centre(await page.Box('#ScrollBar1'));
        for (let notch = 0; notch < 3; ++notch) await page.Wheel(bar.x, bar.y, 0, 100);
        await page.WaitFor(() => document.getElementById('ScrollBar1').getAttribute('aria-valuenow') === '3');
        await page.Wheel(bar.x, bar.y, 0, -100);
        await page.WaitFor(() => document.getElementById('ScrollBar1').getAttribute('aria-valuenow') === '2');
        assert.equal(await page.Value('#Edit1'), '0,063');
    });
});

describe('the run commands', () => {
    it('Start at 0.5 c: fronts 16 pixels apart ahead of the source and 48 behind', async () => {
        const page = await Open();
        await e.SetSlider(page, 'ScrollBar1', 16);
        await page.PressOn('#ScrollBar2', 'End');
        await HoldClock(page);
        await page.Click('#Button1');
        // Eight fronts and more: 300 frames at 9 passes a frame.
        await RunFor(page, Math.ceil((300 * 9 * 1000) / (await f.PassesPerSecond())));
        await page.Click('#Button3');
        const row = await e.CanvasRow(page, f.middleRow);
        const marker = f.MarkerX(row);
        const { ahead, behind } = f.EdgesAroundSource(row, marker);
        assert.ok(ahead.length >= 4 && behind.length >= 3, `fronts ahead ${ahead}, behind ${behind}`);
        for (const gap of f.Gaps(ahead)) assert.ok(Math.abs(gap - 16) <= 1, `ahead ${f.Gaps(ahead)}`);
        for (const gap of f.Gaps(behind)) assert.ok(Math.abs(gap - 48) <= 1, `behind ${f.Gaps(behind)}`);
    });

    it('Pause freezes the picture, Weiter goes on from there, a second Start starts over', async () => {
        const page = await Open();
        await e.SetSlider(page, 'ScrollBar1', 32);  // 1 c: the marker moves a pixel a frame
        await HoldClock(page);
        await page.Click('#Button1');
        await RunFor(page, 500);
        await page.Click('#Button3');
        assert.ok(await page.Visible('#Button4'), 'Weiter shows');
        assert.ok(!(await page.Visible('#Button3')), 'Pause is hidden');
        const paused = await e.CanvasPixels(page);
        await RunFor(page, 500);
        assert.ok((await e.CanvasPixels(page)).grays === paused.grays, 'the picture stays while paused');
        const pausedAt = f.MarkerX(await e.CanvasRow(page, f.middleRow));
        assert.ok(pausedAt > 40, `the source has moved, to ${pausedAt}`);

        await page.Click('#Button4');
        assert.ok(await page.Visible('#Button3'), 'Pause shows again');
        await RunFor(page, 500);
        const goneOn = f.MarkerX(await e.CanvasRow(page, f.middleRow));
        assert.ok(goneOn > pausedAt + 20, `Weiter goes on from ${pausedAt}, to ${goneOn}`);

        await page.Click('#Button1');  // during the run
        await RunFor(page, 100);
        const restarted = f.MarkerX(await e.CanvasRow(page, f.middleRow));
        assert.ok(restarted < pausedAt, `a second Start starts over at the left, at ${restarted}`);
    });

    it('Weiter before any Start runs from the source\'s starting place', async () => {
        const page = await Open();
        await e.SetSlider(page, 'ScrollBar1', 32);  // 1 c: the marker moves a pixel a frame
        await HoldClock(page);
        await page.Click('#Button3');
        assert.ok(await page.Visible('#Button4'), 'Weiter shows');
        await page.Click('#Button4');
        await RunFor(page, 1000);
        await page.Click('#Button3');
        const top = await e.CanvasRow(page, 0);
        assert.deepEqual(top.filter((gray) => gray !== 255), [], 'nothing drawn along the top edge');
        const row = await e.CanvasRow(page, f.middleRow);
        const frames = ((await f.PassesPerSecond()) * 1000) / 1000 / 16;
        const marker = f.MarkerX(row);
        assert.ok(Math.abs(marker - (21 + frames)) <= 3, `the marker at ${marker}, ${frames} frames from x = 20`);
    });

    it('Pause and Weiter keep the keyboard focus on their place', async () => {
        const page = await Open();
        await page.PressOn('#Button3', 'Space');
        assert.equal(await page.FocusedId(), 'Button4');
        await page.Press('Enter');
        assert.equal(await page.FocusedId(), 'Button3');
    });

    // Frames a second at a simulation speed: the page's passes a second over the passes a
    // frame, which are sim's PassesPerFrame: 28 at 0, 16 at 25, 9 at 50.
    for (const { speed, passesPerFrame } of [
        { speed: 0, passesPerFrame: 28 }, { speed: 25, passesPerFrame: 16 }, { speed: 50, passesPerFrame: 9 },
    ]) {
        it(`paces frames at simulation speed ${speed}: one every ${passesPerFrame} passes`, async () => {
            const page = await Open();
            await e.SetSlider(page, 'ScrollBar1', 32);
            await e.SetSlider(page, 'ScrollBar2', speed);
            const rate = await f.PassesPerSecond();
            const ms = 2000;  // 71 frames at 0, past the first front sent after the start
            await HoldClock(page);
            await page.Click('#Button1');
            await RunFor(page, ms);
            await page.Click('#Button3');
            // At 1 c the marker moves a pixel a frame from x = 20, and a pixel more at the
            // first front sent after the start, 32 frames on.
            const frames = f.MarkerX(await e.CanvasRow(page, f.middleRow)) - 21;
            const expected = (rate * ms) / 1000 / passesPerFrame;
            // One refresh of the display more or less.
            const slack = (rate * 17) / 1000 / passesPerFrame + 1;
            assert.ok(Math.abs(frames - expected) <= slack, `${frames} frames, ${expected.toFixed(1)} expected`);
        });
    }

    it('Ende ends the program as far as a page can', async () => {
        const page = await Open();
        await HoldClock(page);
        await page.Click('#Button1');
        await RunFor(page, 200);
        await page.Click('#Button2');
        assert.ok(!(await page.Visible('#Form1')), 'the form has gone');
        const line = await page.Evaluate(() => {
            const ended = [...document.querySelectorAll('body *')].find((el) => /beendet/.test(el.textContent) &&
                el.children.length === 0 && el.getBoundingClientRect().width > 0);
            return ended ? ended.textContent : null;
        });
        assert.ok(line, 'a line says that Schallwandel has ended');
        assert.match(line, /Schallwandel/);
        assert.match(line, /neu laden/);
        await page.Evaluate(() => {
            window.refreshRequests = 0;
            const original = window.requestAnimationFrame;
            window.requestAnimationFrame = (callback) => { ++window.refreshRequests; return original(callback); };
        });
        await RunFor(page, 300);
        assert.equal(await page.Evaluate(() => window.refreshRequests), 0, 'no loop runs any more');
    });
});

describe('a hidden page', () => {
    it('does no work and goes on when shown again', e.Needs('hidden page'), async () => {
        const page = await Open();
        await e.SetSlider(page, 'ScrollBar1', 32);
        await page.Click('#Button1');
        await e.WaitForRun(page);
        const other = await f.HidePage(page.playwright);
        const hiddenAt = await e.CanvasPixels(page);
        await other.waitForTimeout(1000);
        assert.ok((await e.CanvasPixels(page)).grays === hiddenAt.grays, 'no frame while hidden');
        await page.playwright.bringToFront();
        await page.WaitFor(() => document.visibilityState === 'visible');
        const shownAt = f.MarkerX(await e.CanvasRow(page, f.middleRow));
        await page.WaitFor((x) => {
            const canvas = document.getElementById('PaintBox1');
            const data = canvas.getContext('2d').getImageData(0, 250, canvas.width, 1).data;
            for (let i = (x + 10) * 4; i < data.length; i += 4) if (data[i] === 0) return true;
            return false;
        }, [shownAt]);
        await other.close();
    });
});

// Chromium's own tree over CDP, as a screen reader gets it.
describe('the accessibility tree', () => {
    async function Tree(page) {
        const session = await page.playwright.context().newCDPSession(page.playwright);
        const { nodes } = await session.send('Accessibility.getFullAXTree');
        return nodes.filter((node) => !node.ignored).map((node) => ({
            role: node.role && node.role.value,
            name: node.name && node.name.value,
            description: node.description && node.description.value,
            value: node.value && node.value.value,
        }));
    }

    it('has the buttons, sliders and read-out by name, with value texts', e.Needs('accessibility tree'), async () => {
        const page = await Open();
        const tree = await Tree(page);
        const roles = (role) => tree.filter((node) => node.role === role);
        assert.deepEqual(roles('button').map((node) => node.name), ['Start', 'Ende', 'Pause']);
        const sliders = roles('slider');
        assert.equal(sliders.length, 2);
        assert.match(sliders[0].name, /Schallquelle/);
        assert.match(sliders[1].name, /Simulation/);
        // The value texts, read from the attribute (Chromium's tree over CDP leaves them out).
        assert.equal(await page.Attribute('#ScrollBar1', 'aria-valuetext'), '0,000 c');
        assert.equal(await page.Attribute('#ScrollBar2', 'aria-valuetext'), '25 von 50');
        await e.SetSlider(page, 'ScrollBar1', 16);
        assert.equal(await page.Attribute('#ScrollBar1', 'aria-valuetext'), '0,500 c');
        for (const [position, text] of [[0, '0 von 50, langsam'], [50, '50 von 50, schnell']]) {
            await e.SetSlider(page, 'ScrollBar2', position);
            assert.equal(await page.Attribute('#ScrollBar2', 'aria-valuetext'), text);
        }
        const readout = (await Tree(page)).find((node) => node.role === 'textbox');
        assert.match(readout.name, /Schallquelle/);
        assert.equal(readout.value, '0,500');
    });

    for (const { name, position, says } of [
        { name: 'at rest', position: 0, says: [/ruhenden/] },
        { name: 'below c', position: 16, says: [/0,500 c/, /Doppler/] },
        { name: 'at c', position: 32, says: [/1,000 c/, /so schnell wie der Schall/] },
        { name: 'above c, the cone\'s half-angle', position: 48, says: [/1,500 c/, /Machschen Kegel/, /41,8 Grad/] },
        { name: 'at 2 c', position: 64, says: [/2,000 c/, /30,0 Grad/] },
    ]) {
        it(`describes the drawing area ${name}`, e.Needs('accessibility tree'), async () => {
            const page = await Open();
            await e.SetSlider(page, 'ScrollBar1', position);
            const image = (await Tree(page)).find((node) => node.role === 'image');
            assert.ok(image && image.name, 'the drawing area is an image with a name');
            for (const text of says) assert.match(image.description, text);
        });
    }
});

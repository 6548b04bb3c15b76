// The single file's start where the browser gets in its way: a browser language that is no
// language tag (WebKitGTK under LANG=C says "C") still gives the German comma, and a start
// that fails, for want of WebAssembly, a core the browser will not compile, a form that
// cannot be made or a module the browser cannot read, shows a German message in place of
// the form that names the browser and the error. Each case opens a copy of the file with a
// script of its own run before the page's.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { fileURLToPath, pathToFileURL } = require('node:url');
const { after, before, describe, it } = require('node:test');
const f = require('./fixture.js');

let browser, stick;
before(async () => {
    browser = await f.LaunchChromium();
    stick = f.CopyToStick();
});
after(async () => {
    await browser.close();
    fs.rmSync(stick.folder, { recursive: true, force: true });
});

// A copy of the single file beside the stick's, with prelude run first and the page's own
// text changed by edit; its file: URL.
let copies = 0;
function Variant(prelude, edit = (text) => text) {
    const original = fs.readFileSync(f.singleFile, 'utf8');
    const text = edit(original).replace('<meta charset="utf-8">', `<meta charset="utf-8">\n<script>${prelude}</script>`);
    const file = path.join(path.dirname(fileURLToPath(stick.url)), `variant-${++copies}.html`);
    fs.writeFileSync(file, text);
    return pathToFileURL(file).href;
}

async function OpenVariant(url) {
    const context = await browser.newContext({ locale: 'de-DE', viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    await page.goto(url);
    return { context, page };
}

describe('a browser language that names no language', () => {
    for (const language of ['C', '', 'C.UTF-8', 'POSIX', 'de_DE']) {
        it(`"${language}" gives the page's German comma`, async () => {
            const url = Variant(`Object.defineProperty(Navigator.prototype, 'language', { get: () => ${JSON.stringify(language)} });`);
            const { context, page } = await OpenVariant(url);
            await f.WaitReady(page);
            await f.SetSlider(page, 'ScrollBar1', 16);
            assert.equal(await page.inputValue('#Edit1'), '0,500');
            await context.close();
        });
    }
});

describe('a start that fails shows why in place of the form', () => {
    const breakModule = (text) => text.replace('<script type="module">\n', '<script type="module">\nconst =;\n');
    for (const { name, prelude, edit, cause, error } of [
        { name: 'no WebAssembly', prelude: 'delete window.WebAssembly;', cause: 'webassembly', error: /WebAssembly/ },
        {
            name: 'compiling WebAssembly refused by a policy',
            prelude: 'WebAssembly.instantiate = () => Promise.reject(new WebAssembly.CompileError("Refused to compile or instantiate WebAssembly module"));',
            cause: 'core', error: /Refused to compile/,
        },
        {
            name: 'WebAssembly.instantiate throwing at once',
            prelude: 'WebAssembly.instantiate = () => { throw new TypeError("blocked"); };',
            cause: 'core', error: /blocked/,
        },
        {
            name: 'an exception while the form is made',
            prelude: 'HTMLCanvasElement.prototype.getContext = () => null;',
            cause: 'other', error: /TypeError/,
        },
        { name: 'a module the browser cannot read', prelude: '', edit: breakModule, cause: 'other', error: /SyntaxError/ },
    ]) {
        it(name, async () => {
            const { context, page } = await OpenVariant(Variant(prelude, edit));
            await page.waitForSelector('#StartFailure', { state: 'visible', timeout: 60000 });
            assert.ok(await page.locator('#Form1').isHidden(), 'the form has gone');
            const shown = await page.$$eval('#StartFailure [data-cause]:not([hidden])', (spans) => spans.map((s) => s.dataset.cause));
            assert.deepEqual(shown, [cause]);
            const text = await page.locator('#StartFailure').innerText();
            assert.match(text, /Schallwandel konnte nicht starten/);
            assert.match(text, /anderen, aktuellen Browser/);
            const details = await page.textContent('#StartFailureDetails');
            assert.ok(details.includes(await page.evaluate(() => navigator.userAgent)), `names the browser: ${details}`);
            assert.match(details, error);
            assert.equal(await page.evaluate(() => document.activeElement.id), 'StartFailure', 'a screen reader starts there');
            await context.close();
        });
    }

    it('does not show when the page starts', async () => {
        const { context, page } = await OpenVariant(Variant(''));
        await f.WaitReady(page);
        await page.evaluate(() => window.dispatchEvent(new ErrorEvent('error', { message: 'later' })));
        assert.ok(await page.locator('#StartFailure').isHidden());
        assert.ok(await page.locator('#Form1').isVisible());
        await context.close();
    });
});

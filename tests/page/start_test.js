// The single file's start where the browser gets in its way, in the engine under test
// (engine_fixture.js): a browser language that is no language tag still gives the German
// comma, and a start that fails, for want of WebAssembly, a core the browser will not
// compile, a form that cannot be made or a module the browser cannot read, shows a German
// message in place of the form that names the browser and the error. Each case opens a copy
// of the file with a script of its own run before the page's.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { fileURLToPath, pathToFileURL } = require('node:url');
const { after, afterEach, before, describe, it } = require('node:test');
const f = require('./fixture.js');
const e = require('./engine_fixture.js');

let browser, stick, opened;
before(async () => {
    browser = await e.engine.Launch();
    stick = f.CopyToStick();
});
after(async () => {
    if (browser) await browser.Close();
    if (stick) fs.rmSync(stick.folder, { recursive: true, force: true });
});
afterEach(async () => {
    if (opened) await opened.Close();
    opened = null;
});

// A copy of the single file beside the stick's, with prelude run first and the page's own
// text changed by edit; its file: URL.
let copies = 0;
function Variant(prelude, edit = (text) => text) {
    const text = edit(fs.readFileSync(f.singleFile, 'utf8'))
        .replace('<meta charset="utf-8">', `<meta charset="utf-8">\n<script>${prelude}</script>`);
    const file = path.join(path.dirname(fileURLToPath(stick.url)), `variant-${++copies}.html`);
    fs.writeFileSync(file, text);
    return pathToFileURL(file).href;
}

async function Open(url, options = {}) {
    opened = await browser.Open(url, { allowed: e.OwnRequest(url), ...options });
    return opened;
}

async function ReadoutAtHalfTheWaveSpeed(page) {
    await e.SetSlider(page, 'ScrollBar1', 16);
    return page.Value('#Edit1');
}

describe('a browser language that names no language', () => {
    for (const language of ['C', '', 'C.UTF-8', 'POSIX', 'de_DE']) {
        it(`"${language}" gives the page's German comma`, async () => {
            const url = Variant(`Object.defineProperty(Navigator.prototype, 'language', { get: () => ${JSON.stringify(language)} });`);
            const page = await Open(url);
            assert.equal(await ReadoutAtHalfTheWaveSpeed(page), '0,500');
            assert.deepEqual(await page.Problems(), []);
        });
    }

    const fromLang = e.engine.name === 'webkit' ? {} : { skip: `${e.engine.name}: only WebKitGTK takes the page's language from LANG` };
    it('WebKitGTK under LANG=C.UTF-8, where the browser says "C"', fromLang, async () => {
        const page = await Open(stick.url, { environment: { LANG: 'C.UTF-8' } });
        assert.equal(await page.Evaluate(() => navigator.language), 'C');
        assert.equal(await ReadoutAtHalfTheWaveSpeed(page), '0,500');
        assert.deepEqual(await page.Problems(), []);
    });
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
            const page = await Open(Variant(prelude, edit), { ready: false });
            await page.WaitFor(() => !document.getElementById('StartFailure').hidden, [], 60000);
            assert.equal(await page.Visible('#Form1'), false, 'the form has gone');
            const shown = await page.Evaluate(() =>
                [...document.querySelectorAll('#StartFailure [data-cause]:not([hidden])')].map((span) => span.dataset.cause));
            assert.deepEqual(shown, [cause]);
            const text = await page.Evaluate(() => document.getElementById('StartFailure').textContent);
            assert.match(text, /Schallwandel konnte nicht starten/);
            assert.match(text, /anderen, aktuellen Browser/);
            const details = await page.Evaluate(() => document.getElementById('StartFailureDetails').textContent);
            assert.ok(details.includes(await page.Evaluate(() => navigator.userAgent)), `names the browser: ${details}`);
            assert.match(details, error);
            assert.equal(await page.FocusedId(), 'StartFailure', 'a screen reader starts there');
        });
    }

    it('does not show when the page has started', async () => {
        const page = await Open(stick.url);
        await page.Evaluate(() => window.dispatchEvent(new ErrorEvent('error', { message: 'later' })));
        assert.equal(await page.Visible('#StartFailure'), false);
        assert.equal(await page.Visible('#Form1'), true);
    });
});

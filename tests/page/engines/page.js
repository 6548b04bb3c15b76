// What every engine's page offers the suites, built on the few things each adapter does its
// own way: Evaluate (a function run in the page), Input (Key, MouseMove/Down/Up, Wheel),
// Screenshot, Reload, Problems and Close. Everything else is asked of the page itself.
'use strict';

// The expression that calls fn (its source) with args in the page and gives its result as
// JSON: every engine can hand back a string, whatever it makes of objects.
function CallExpression(fn, args) {
    return `(async () => JSON.stringify((await (${fn})(...${JSON.stringify(args)})) ?? null))()`;
}

// Listeners for what a page reports as going wrong, for engines that cannot watch the page
// themselves: uncaught errors, unhandled rejections and console.error, kept in the page.
function WatchProblemsInPage() {
    if (window.schallwandelProblems) return;
    const problems = window.schallwandelProblems = [];
    window.addEventListener('error', (event) => problems.push(`page error: ${event.message}`));
    window.addEventListener('unhandledrejection', (event) => problems.push(`page error: ${event.reason}`));
    const error = console.error;
    console.error = (...parts) => { problems.push(`console error: ${parts.join(' ')}`); error.apply(console, parts); };
}

// The URLs the page has loaded anything from, as its resource timing lists them.
function LoadedUrlsInPage() {
    return performance.getEntriesByType('resource').map((entry) => entry.name);
}

// Adds the shared methods to an adapter's page, which has Evaluate(fn, ...args) (fn runs in
// the page from its source, so it uses nothing but its arguments, which like its result
// are JSON),
// MouseMove(x, y), MouseDown(), MouseUp(), Wheel(x, y, dx, dy), Press(key), Screenshot(),
// Reload(), Problems() and Close().
function WithSharedMethods(page) {
    return Object.assign(page, {
        // Polls predicate(...args) in the page until it gives something true, and returns it.
        async WaitFor(predicate, args = [], timeoutMs = 20000) {
            const deadline = Date.now() + timeoutMs;
            for (;;) {
                const value = await page.Evaluate(predicate, ...args);
                if (value) return value;
                if (Date.now() > deadline) throw new Error(`waited ${timeoutMs} ms for ${predicate}`);
                await new Promise((resolve) => setTimeout(resolve, 50));
            }
        },
        // Waits until the drawing area shows the core's Surface; if it never does, fails with
        // what the page reported.
        async WaitReady() {
            try {
                await page.WaitFor(() => performance.getEntriesByName('schallwandel-first-picture').length > 0, [], 60000);
            } catch (error) {
                throw new Error(`${error.message}; the page reported ${JSON.stringify(await page.Problems())}`);
            }
        },
        // The element's box in the page's pixels, { x, y, width, height }.
        Box(selector) {
            return page.Evaluate((s) => {
                const { x, y, width, height } = document.querySelector(s).getBoundingClientRect();
                return { x, y, width, height };
            }, selector);
        },
        // Whether the element shows: in the layout, not hidden, with a box of some size.
        Visible(selector) {
            return page.Evaluate((s) => {
                const e = document.querySelector(s);
                const box = e && e.getBoundingClientRect();
                return Boolean(box && box.width > 0 && box.height > 0 && getComputedStyle(e).visibility !== 'hidden');
            }, selector);
        },
        // Whether an element whose whole text is text shows.
        TextVisible(text) {
            return page.Evaluate((t) => [...document.querySelectorAll('body *')].some((e) => {
                const box = e.getBoundingClientRect();
                return e.textContent.trim() === t && box.width > 0 && box.height > 0;
            }), text);
        },
        Value(selector) { return page.Evaluate((s) => document.querySelector(s).value, selector); },
        Attribute(selector, name) {
            return page.Evaluate((s, n) => document.querySelector(s).getAttribute(n), selector, name);
        },
        Focus(selector) { return page.Evaluate((s) => document.querySelector(s).focus(), selector); },
        FocusedId() { return page.Evaluate(() => document.activeElement.id); },
        // A click of the mouse at (x, y), or in the middle of the element a selector names.
        async Click(x, y) {
            if (typeof x === 'string') {
                const box = await page.Box(x);
                [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
            }
            await page.MouseMove(x, y);
            await page.MouseDown();
            await page.MouseUp();
        },
        // Presses key with the focus on the element a selector names.
        async PressOn(selector, key) {
            await page.Focus(selector);
            await page.Press(key);
        },
    });
}

module.exports = { CallExpression, WatchProblemsInPage, LoadedUrlsInPage, WithSharedMethods };

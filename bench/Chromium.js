// Debian's Chromium for the benchmarks, headless and driven by Playwright (playwright-core,
// from NODE_PATH): the one found on PATH, else /usr/bin/chromium, without the GPU.
'use strict';
const { chromium } = require('playwright-core');
const fs = require('node:fs');
const path = require('node:path');

function LaunchChromium() {
    const found = (process.env.PATH || '').split(path.delimiter).map((dir) => path.join(dir, 'chromium')).find(fs.existsSync);
    return chromium.launch({
        executablePath: found || '/usr/bin/chromium',
        args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
}

module.exports = { LaunchChromium };

// The processes an engine's adapter starts for a test: each in a process group of its own,
// ended by its id (the group with it, as browsers start helpers of their own), also when the
// test fails or node exits early.
'use strict';
const { spawn } = require('node:child_process');
const net = require('node:net');

const running = new Set();
process.on('exit', () => { for (const child of running) EndGroup(child, 'SIGKILL'); });
for (const [signal, number] of [['SIGTERM', 15], ['SIGINT', 2], ['SIGHUP', 1]])
    process.on(signal, () => process.exit(128 + number));

function EndGroup(child, signal) {
    try { process.kill(-child.pid, signal); } catch { /* already gone */ }
}

// Starts program with args and the environment env; its output is read (so that it never
// blocks on a full pipe) and left to WaitForOutput. extraFds pipes file descriptors 3 and up
// to the test, as child.stdio[3] and on.
function Start(program, args, { env = process.env, extraFds = 0 } = {}) {
    const stdio = ['ignore', 'pipe', 'pipe', ...Array(extraFds).fill('pipe')];
    const child = spawn(program, args, { env, stdio, detached: true });
    running.add(child);
    child.on('exit', () => running.delete(child));
    for (const stream of [child.stdout, child.stderr]) stream.resume();
    return child;
}

// Ends child and its group: SIGTERM, then SIGKILL if it has not gone within graceMs.
async function End(child, graceMs = 3000) {
    if (!child || child.exitCode !== null || child.signalCode !== null) { if (child) EndGroup(child, 'SIGKILL'); return; }
    const gone = new Promise((resolve) => child.once('exit', resolve));
    EndGroup(child, 'SIGTERM');
    const timer = setTimeout(() => EndGroup(child, 'SIGKILL'), graceMs);
    await gone;
    clearTimeout(timer);
    EndGroup(child, 'SIGKILL');  // helpers left in its group
}

// Waits until text read from stream matches pattern and returns the match; fails if child
// ends first or timeoutMs pass.
function WaitForOutput(child, stream, pattern, timeoutMs, what) {
    return new Promise((resolve, reject) => {
        let said = '';
        const timer = setTimeout(() => reject(new Error(`${what} did not start in ${timeoutMs} ms: ${said.slice(-2000)}`)), timeoutMs);
        const listen = (chunk) => {
            said += chunk;
            const match = said.match(pattern);
            if (!match) return;
            clearTimeout(timer);
            stream.off('data', listen);
            resolve(match);
        };
        stream.on('data', listen);
        child.once('exit', (status) => { clearTimeout(timer); reject(new Error(`${what} ended with ${status}: ${said.slice(-2000)}`)); });
    });
}

// A loopback port free at the moment of asking.
function FreePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.on('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// Starts Xvfb with a screen of width x height and returns { display, process }: Xvfb picks a
// free display and writes its number to the file descriptor it is given.
async function StartXvfb(width, height) {
    const xvfb = Start('Xvfb', ['-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-noreset', '-displayfd', '3'],
                       { extraFds: 1 });
    const [, number] = await WaitForOutput(xvfb, xvfb.stdio[3], /(\d+)\n/, 30000, 'Xvfb');
    return { display: `:${number}`, process: xvfb };
}

module.exports = { Start, End, WaitForOutput, FreePort, StartXvfb };

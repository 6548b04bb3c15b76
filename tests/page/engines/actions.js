// The WebDriver input actions that Firefox (over BiDi) and WebKitGTK (over classic WebDriver)
// both take, in the same format: keys by the names Playwright gives them, the mouse and the
// wheel at points of the page.
'use strict';

const keys = {
    Tab: '\uE004', Enter: '\uE007', Space: ' ', Escape: '\uE00C', PageUp: '\uE00E', PageDown: '\uE00F',
    End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
    F11: '\uE03B',
};

// A key pressed and let go.
function KeyPress(key) {
    const value = keys[key] || (key.length === 1 ? key : null);
    if (!value) throw new Error(`no WebDriver key for ${key}`);
    return [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }];
}

// The mouse: moves to (x, y) of the page, then the given button actions ('down', 'up').
function Mouse(x, y, ...buttons) {
    const actions = [];
    if (x !== undefined) actions.push({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 });
    for (const button of buttons) actions.push({ type: button === 'down' ? 'pointerDown' : 'pointerUp', button: 0 });
    return [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }];
}

// The wheel turned at (x, y) by (deltaX, deltaY) pixels.
function Wheel(x, y, deltaX, deltaY) {
    return [{ type: 'wheel', id: 'wheel', actions: [
        { type: 'scroll', x: Math.round(x), y: Math.round(y), deltaX, deltaY, origin: 'viewport', duration: 0 }] }];
}

module.exports = { KeyPress, Mouse, Wheel };

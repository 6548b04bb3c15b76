// A horizontal scroll bar over an element of role slider: an arrow at each end, the groove
// and the thumb. It takes the keys and the wheel as the window's scroll bars do: Right, Down
// and Page Down move it right, Left, Up and Page Up left, Home and End to its ends, and the
// wheel turned towards the user moves it right. Mouse, pen and finger press the arrows (held,
// they repeat), press the groove beside the thumb (a page step towards the pointer, repeated
// until the thumb is there) and drag the thumb.

const repeatDelayMs = 250;  // a held arrow or groove starts repeating after this
const repeatIntervalMs = 50;
const minimumThumbLength = 26;  // pixels of the form, however short the page step
const wheelNotch = 50;  // a wheel's delta in pixels that counts as one notch

export class TScrollBar {
    // element carries the range and the position (aria-valuemin, -max, -now) and the steps
    // (data-single-step, data-page-step); valueText(position, scrollBar) gives what a screen
    // reader says of a position. OnChange(position), once set, runs after every change.
    constructor(element, valueText) {
        this.element = element;
        this.Min = Number(element.getAttribute('aria-valuemin'));
        this.Max = Number(element.getAttribute('aria-valuemax'));
        this.SmallChange = Number(element.dataset.singleStep);
        this.LargeChange = Number(element.dataset.pageStep);
        this.position = Number(element.getAttribute('aria-valuenow'));
        this.valueText = valueText;
        this.OnChange = null;
        this.wheelDelta = 0;
        this.repeat = null;

        const part = (name) => {
            const div = element.ownerDocument.createElement('div');
            div.className = name;
            return div;
        };
        this.subArrow = part('arrow sub');
        this.groove = part('groove');
        this.thumb = part('thumb');
        this.addArrow = part('arrow add');
        this.groove.append(this.thumb);
        element.append(this.subArrow, this.groove, this.addArrow);

        element.addEventListener('keydown', (event) => this.KeyDown(event));
        element.addEventListener('wheel', (event) => this.Wheel(event), { passive: false });
        element.addEventListener('pointerdown', (event) => this.PointerDown(event));
        for (const end of ['pointerup', 'pointercancel', 'lostpointercapture'])
            element.addEventListener(end, () => this.EndPress());
        // Fingers moving on the scroll bar are the scroll bar's alone, two as well: no zoom
        // starts on it. Its touch-action keeps the page from scrolling, but Chromium still
        // takes a quick swipe for a fling and the next tap, on any control up to a second
        // later, for the one that stops the fling: that tap gives no click. A touchmove the
        // page cancels starts no fling.
        element.addEventListener('touchmove', (event) => event.preventDefault(), { passive: false });
        this.Show();
    }

    // The thumb's position, from Min to Max.
    get Position() { return this.position; }

    // Moves the thumb to position, bounded by the range; OnChange runs if it moved.
    set Position(position) {
        // A whole number, which the engine keeps unboxed: reading it allocates nothing.
        const bounded = Math.min(this.Max, Math.max(this.Min, Math.round(position))) | 0;
        if (bounded === this.position) return;
        this.position = bounded;
        this.Show();
        if (this.OnChange) this.OnChange(bounded);
    }

    // Puts the thumb at the position and tells assistive technology the value.
    Show() {
        this.element.setAttribute('aria-valuenow', String(this.position));
        if (this.valueText) this.element.setAttribute('aria-valuetext', this.valueText(this.position, this));
        const { length, travel } = this.ThumbGeometry();
        const range = this.Max - this.Min;
        const at = range > 0 ? ((this.position - this.Min) * travel) / range : 0;
        this.thumb.style.width = `${length}px`;
        this.thumb.style.left = `${Math.round(at)}px`;
    }

    // The thumb's length and how far it can travel in the groove, in pixels of the form: as
    // long as the page step's share of the range and the page step together, at the least
    // minimumThumbLength.
    ThumbGeometry() {
        const groove = this.groove.offsetWidth;
        const range = this.Max - this.Min;
        const share = (this.LargeChange * groove) / (range + this.LargeChange);
        const length = Math.min(groove, Math.max(minimumThumbLength, Math.round(share)));
        return { length, travel: groove - length };
    }

    // The desktop's keys: a step right or left, a page, an end.
    KeyDown(event) {
        const moves = {
            ArrowRight: this.SmallChange, ArrowDown: this.SmallChange,
            ArrowLeft: -this.SmallChange, ArrowUp: -this.SmallChange,
            PageDown: this.LargeChange, PageUp: -this.LargeChange,
        };
        if (event.altKey || event.ctrlKey || event.metaKey) return;
        if (event.key in moves) this.Position = this.position + moves[event.key];
        else if (event.key === 'Home') this.Position = this.Min;
        else if (event.key === 'End') this.Position = this.Max;
        else return;
        event.preventDefault();
    }

    // A notch towards the user a step right; small deltas (a touchpad's) add up to notches.
    Wheel(event) {
        event.preventDefault();
        const delta = event.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? event.deltaY : Math.sign(event.deltaY) * wheelNotch;
        this.wheelDelta = Math.abs(delta) >= wheelNotch ? Math.sign(delta) * wheelNotch : this.wheelDelta + delta;
        const notches = Math.trunc(this.wheelDelta / wheelNotch);
        if (notches === 0) return;
        this.wheelDelta -= notches * wheelNotch;
        this.Position = this.position + notches * this.SmallChange;
    }

    // Where a pointer is along the groove, in pixels of the form from the groove's left end;
    // the form may be scaled as a whole.
    GrooveX(event) {
        const box = this.groove.getBoundingClientRect();
        const scale = box.width / this.groove.offsetWidth || 1;
        return (event.clientX - box.left) / scale;
    }

    // A press on an arrow, the thumb or the groove, by mouse, pen or finger.
    PointerDown(event) {
        if (event.button !== 0) return;
        event.preventDefault();
        this.element.focus({ preventScroll: true });
        this.element.setPointerCapture(event.pointerId);
        if (event.target === this.subArrow || event.target === this.addArrow) {
            const arrow = event.target;
            const step = arrow === this.addArrow ? this.SmallChange : -this.SmallChange;
            arrow.classList.add('pressed');
            this.Press(() => { this.Position = this.position + step; }, () => arrow.classList.remove('pressed'));
        } else if (event.target === this.thumb) {
            const grabbedAt = this.GrooveX(event) - this.thumb.offsetLeft;
            const move = (moveEvent) => this.Drag(this.GrooveX(moveEvent) - grabbedAt);
            this.element.addEventListener('pointermove', move);
            this.repeat = { timer: null, done: () => this.element.removeEventListener('pointermove', move) };
        } else {
            const x = this.GrooveX(event);
            const towards = () => {
                const thumbLeft = this.thumb.offsetLeft;
                if (x < thumbLeft) this.Position = this.position - this.LargeChange;
                else if (x >= thumbLeft + this.thumb.offsetWidth) this.Position = this.position + this.LargeChange;
            };
            this.Press(towards, () => {});
        }
    }

    // Runs step now and, while the press lasts, again after the repeat delay at the repeat
    // interval; done runs when the press ends.
    Press(step, done) {
        step();
        const repeat = { timer: null, done };
        repeat.timer = setTimeout(function again() {
            step();
            repeat.timer = setTimeout(again, repeatIntervalMs);
        }, repeatDelayMs);
        this.repeat = repeat;
    }

    // The press has ended: no more repeats, no more dragging.
    EndPress() {
        if (!this.repeat) return;
        clearTimeout(this.repeat.timer);
        this.repeat.done();
        this.repeat = null;
    }

    // The position whose thumb lies nearest to a thumb's left edge at x.
    Drag(x) {
        const { travel } = this.ThumbGeometry();
        if (travel <= 0) return;
        this.Position = this.Min + (x * (this.Max - this.Min)) / travel;
    }
}

// The animation loop of the page, as the window's: at each refresh of the display it runs,
// in the core, the passes that have fallen due since the last one (a pass is a millisecond,
// and a gap over 100 ms is not made up: sim/PassLoop.h), and shows the Surface if they
// computed a frame. The browser gives a hidden page no refreshes, so a hidden page does no
// work.

export class AnimationLoop {
    // stopped() says whether the loop is to end, read at every refresh; pass(now) runs the
    // passes due at the refresh's time now, on the clock of performance.now(), and returns
    // whether they changed the picture; show() puts the Surface on the screen.
    constructor(window, stopped, pass, show) {
        this.window = window;
        this.stopped = stopped;
        this.pass = pass;
        this.show = show;
        this.request = 0;
        this.surfaceChanged = false;
        this.refresh = (now) => this.Refresh(now);  // made once: a refresh allocates nothing
    }

    // Runs the loop from the next refresh on, until stopped() says otherwise at a refresh;
    // the picture then stays as it was last shown. The core's pacing has been restarted.
    Run() {
        if (!this.request) this.request = this.window.requestAnimationFrame(this.refresh);
    }

    // The Surface changed outside the loop (cleared by Start): show it at the next refresh.
    SurfaceChanged() { this.surfaceChanged = true; }

    Refresh(now) {
        this.request = 0;
        if (this.stopped()) return;
        if (this.pass(now) || this.surfaceChanged) this.show();
        this.surfaceChanged = false;
        this.request = this.window.requestAnimationFrame(this.refresh);
    }
}

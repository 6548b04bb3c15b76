// The animation loop of the page. The window's loop runs passes back to back, each one
// processing the window's events and copying the Surface, and computes a frame once enough
// passes have gone by (the core's FramePacer). A page may not keep the browser busy, so
// here a pass is a fixed slice of wall time instead: at each refresh of the display the
// loop runs, in the core, the passes that have fallen due since the last one, and shows the
// Surface if they computed a frame. The browser gives a hidden page no refreshes, so a
// hidden page does no work.

// Passes a second: what the window's loop runs on the Linux desktop (docs/performance.md),
// so that every simulation-speed position gives the same frames a second in both.
export const PassesPerSecond = 4000;

// Time that a refresh may make up for: after a longer gap (a page shown again, a busy
// machine) the loop goes on from where it was rather than catching up.
const longestGapMs = 100;

export class AnimationLoop {
    // stopped() says whether the loop is to end, read at every refresh; pass(passes) runs
    // that many passes and returns whether they changed the picture; show() puts the Surface
    // on the screen.
    constructor(window, stopped, pass, show) {
        this.window = window;
        this.stopped = stopped;
        this.pass = pass;
        this.show = show;
        this.request = 0;
        this.last = 0;
        this.duePasses = 0;  // passes due but not yet run, a fraction of one at most
        this.surfaceChanged = false;
        this.refresh = (now) => this.Refresh(now);  // made once: a refresh allocates nothing
    }

    // Runs the loop from the next refresh on, its first frame a whole interval away, until
    // stopped() says otherwise at a refresh; the picture then stays as it was last shown.
    Run() {
        this.duePasses = 0;
        this.last = this.window.performance.now();
        if (!this.request) this.request = this.window.requestAnimationFrame(this.refresh);
    }

    // The Surface changed outside the loop (cleared by Start): show it at the next refresh.
    SurfaceChanged() { this.surfaceChanged = true; }

    Refresh(now) {
        this.request = 0;
        if (this.stopped()) return;
        const elapsed = Math.min(Math.max(now - this.last, 0), longestGapMs);
        this.last = Math.max(now, this.last);
        this.duePasses += (elapsed * PassesPerSecond) / 1000;
        const passes = Math.floor(this.duePasses);
        this.duePasses -= passes;
        if (this.pass(passes) || this.surfaceChanged) this.show();
        this.surfaceChanged = false;
        this.request = this.window.requestAnimationFrame(this.refresh);
    }
}

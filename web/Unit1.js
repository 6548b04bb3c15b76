// The page's form, TForm1, with the window's handlers: FormCreate, ScrollBar1Change and the
// four buttons Start, Ende, Pause and Weiter, over the core in WebAssembly.
import { AnimationLoop } from './AnimationLoop.js';
import { DecimalPoint } from './DecimalPoint.js';
import { TPaintBox } from './TPaintBox.js';
import { TScrollBar } from './TScrollBar.js';

export class TForm1 {
    // Takes the form's controls from the page's elements, each by its name.
    constructor(window, core) {
        const document = window.document;
        const control = (name) => document.getElementById(name);
        this.window = window;
        this.core = core;
        this.Form1 = control('Form1');
        this.Image1 = control('Image1');
        this.Edit1 = control('Edit1');
        this.Ended = control('Ended');
        [this.Button1, this.Button2, this.Button3, this.Button4] =
            ['Button1', 'Button2', 'Button3', 'Button4'].map(control);
        this.decimalPoint = DecimalPoint(window.navigator.language, document.documentElement.lang);
        this.ScrollBar1 = new TScrollBar(control('ScrollBar1'),
            (position) => `${core.SpeedReadout(position, this.decimalPoint)} c`);
        this.ScrollBar2 = new TScrollBar(control('ScrollBar2'),
            (position, scrollBar) => core.SimulationSpeedText(position, scrollBar.Max));
        this.ScrollBar1.OnChange = () => this.ScrollBar1Change();
        this.Button1.addEventListener('click', () => this.Button1Click());
        this.Button2.addEventListener('click', () => this.Button2Click());
        this.Button3.addEventListener('click', () => this.Button3Click());
        this.Button4.addEventListener('click', () => this.Button4Click());
        this.Stopped = false;
        this.closed = false;
        this.loop = new AnimationLoop(window, () => this.Stopped,
            (now) => this.core.RunDuePasses(now, this.ScrollBar2.Position, this.ScrollBar1.Position) > 0,
            () => this.PaintBox1.CopyImage());
        this.FormCreate(control('PaintBox1'), control('PaintBox1Description'));
    }

    FormCreate(canvas, description) {
        const picture = this.Image1.dataset;
        this.core.FormCreate(Number(picture.pictureWidth), Number(picture.pictureHeight),
                             Number(picture.grayLevel));
        const { bytes, width, height } = this.core.SurfacePixels();
        this.PaintBox1 = new TPaintBox(canvas, bytes, width, height, description);
        this.PaintBox1.CopyImage();
        this.Stopped = false;
        this.ShowSpeed();
    }

    ScrollBar1Change() { this.ShowSpeed(); }

    ShowSpeed() {
        this.Edit1.value = this.core.SpeedReadout(this.ScrollBar1.Position, this.decimalPoint);
        this.PaintBox1.Describe(this.core.SceneDescription(this.ScrollBar1.Position));
    }

    // Runs the animation from the next refresh of the display until Pause or Ende set
    // Stopped; its pacing starts afresh, as a new loop of the window's does.
    RunAnimation() {
        this.core.RestartPace(this.window.performance.now());
        this.loop.Run();
    }

    // Pause and Weiter share one place, and only one of them shows. A keyboard user who has
    // just pressed the one keeps the focus on the other, so the same key toggles back.
    ShowInstead(shown, hidden) {
        const hadFocus = this.window.document.activeElement === hidden;
        shown.hidden = false;
        hidden.hidden = true;
        if (hadFocus) shown.focus();
    }

    Button1Click() {  // Start
        if (this.closed) return;
        this.core.ResetWaves();
        this.ShowInstead(this.Button3, this.Button4);
        this.core.ClearSurface();
        this.loop.SurfaceChanged();
        this.Stopped = false;
        this.RunAnimation();
    }

    Button3Click() {  // Pause
        this.Stopped = true;
        this.ShowInstead(this.Button4, this.Button3);
    }

    Button4Click() {  // Weiter
        if (this.closed) return;
        this.ShowInstead(this.Button3, this.Button4);
        this.Stopped = false;
        this.RunAnimation();
    }

    Button2Click() {  // Ende
        this.Stopped = true;
        this.Close();
    }

    // A page cannot close its tab: the form gives way to a line saying that the program has
    // ended and how to start it again.
    Close() {
        this.closed = true;
        this.Form1.hidden = true;
        this.Ended.hidden = false;
        this.Ended.focus();
    }
}

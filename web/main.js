// Starts Schallwandel in the page: the core, the form over it, the form's fit to the page,
// its full screen and, on the site, the worker that keeps it for offline use.
import { LoadCore } from './Core.js';
import { FitToViewport } from './FitToViewport.js';
import { FullScreenOnRequest } from './FullScreen.js';
import { RegisterOffline } from './Offline.js';
import { TForm1 } from './Unit1.js';

try {
    const form = document.getElementById('Form1');
    const paintBox = document.getElementById('PaintBox1');
    FitToViewport(window, form, paintBox);
    FullScreenOnRequest(window, paintBox);
    new TForm1(window, await LoadCore());
    // The moment the drawing area first shows the Surface, for whoever measures the start.
    performance.mark('schallwandel-first-picture');
    RegisterOffline(window);
} catch (error) {
    // For the start guard (StartFailure.js), which shows it in place of the form: a failed
    // top-level await reaches no error handler in every browser (WebKit drops it silently).
    console.error(error);
    window.dispatchEvent(new ErrorEvent('error', { error, message: String(error) }));
}

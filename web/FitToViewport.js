// The form at its own size where the page holds its layout, as the maximized window shows
// it; scaled down as a whole, from the top-left corner, where the page is smaller (a tablet,
// a phone held sideways), so that nothing is cut off. Where the page has the screen to
// itself (FillsScreen: a projector's full screen), the form fills it, scaled up too, and
// lies in the middle of the form's gray. By finger the page neither pans nor flings.
import { FillsScreen, WatchScreenModes } from './FullScreen.js';

export function FitToViewport(window, form, paintBox) {
    const width = Number(form.dataset.width);
    const height = Number(form.dataset.height);
    // A length in CSS pixels to whole device pixels, so that the form's edges stay sharp.
    const snapped = (length) => Math.round(length * window.devicePixelRatio) / window.devicePixelRatio;
    const fit = () => {
        // A form wider than the screen widens innerWidth with it; the root element's client
        // size is the page's own.
        const root = window.document.documentElement;
        const fills = FillsScreen(window);
        const wholeForm = Math.min(root.clientWidth / width, root.clientHeight / height);
        const scale = fills ? wholeForm : Math.min(1, wholeForm);
        const left = fills ? snapped((root.clientWidth - width * scale) / 2) : 0;
        const top = fills ? snapped((root.clientHeight - height * scale) / 2) : 0;
        form.style.transform = scale === 1 && left === 0 && top === 0 ? ''
            : `translate(${left}px, ${top}px) scale(${scale})`;
        // A Surface pixel shows as a sharp square as long as it covers a device pixel or more.
        paintBox.classList.toggle('smooth', scale * window.devicePixelRatio < 1);
    };
    window.addEventListener('resize', fit);
    // A tablet turned round: Safari on iOS may resize the page only after the turn, or tell
    // the new size first to the visual viewport; the form follows whichever comes first.
    window.addEventListener('orientationchange', fit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
    WatchScreenModes(window, fit);
    fit();
    HoldStillUnderFinger(window.document);
}

// The page holds still under one finger: its touch-action keeps it from panning, but
// Chromium still takes a quick swipe for a fling and the next tap, on any control up to a
// second later, for the one that stops the fling, with no click. A touchmove the page
// cancels starts no fling; two fingers are left to the browser, to zoom.
function HoldStillUnderFinger(document) {
    document.addEventListener('touchmove', (event) => {
        if (event.touches.length === 1) event.preventDefault();
    }, { passive: false });
}

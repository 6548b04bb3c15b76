// The whole screen for the classroom's projector. The page has it in three ways: in its own
// full screen (the Fullscreen API), which F11 and a double-click on the drawing area enter and
// leave and Esc leaves (the browser sees to that); in the browser's own full screen (F11 in a
// browser that keeps the key); and as a web app started from a tablet's home screen.

// Whether the browser shows the page with none of its own bars: its full screen (F11), which
// Chromium tells by the display mode, and any browser by a page as large as the screen.
function BrowserFillsScreen(window) {
    return window.matchMedia('(display-mode: fullscreen)').matches ||
        (window.innerWidth === window.screen.width && window.innerHeight === window.screen.height);
}

// Whether the page has the screen to itself: its own full screen, the browser's, or a web
// app's window (the manifest's standalone; Safari's home-screen app says so by navigator).
export function FillsScreen(window) {
    return Boolean(window.document.fullscreenElement) || BrowserFillsScreen(window) ||
        window.matchMedia('(display-mode: standalone)').matches || window.navigator.standalone === true;
}

// Runs changed whenever the page enters or leaves one of the ways of FillsScreen that need
// not resize it (a resize the caller watches itself).
export function WatchScreenModes(window, changed) {
    window.document.addEventListener('fullscreenchange', changed);
    for (const mode of ['fullscreen', 'standalone'])
        window.matchMedia(`(display-mode: ${mode})`).addEventListener('change', changed);
}

// F11 and a double-click on area enter the page's own full screen and leave it, where the
// browser allows it. The page takes F11 from the browser (Chromium hands it to a page that
// has the focus first): the browser's own full screen is left by F11 alone, the page's also
// by Esc, as the browser's notice on entering says. Once in the browser's own full screen,
// F11 stays the browser's, to leave it.
export function FullScreenOnRequest(window, area) {
    const document = window.document;
    if (!document.fullscreenEnabled) return;
    const toggle = () => {
        // A refusal (no user gesture, a frame that forbids it) leaves the page as it is.
        if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
        else document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
    };
    window.addEventListener('keydown', (event) => {
        if (event.key !== 'F11' || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
        if (!document.fullscreenElement && BrowserFillsScreen(window)) return;
        event.preventDefault();
        toggle();
    });
    area.addEventListener('dblclick', toggle);
}

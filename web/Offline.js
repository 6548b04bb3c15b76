// The site's service worker, which keeps the page's files for starting without a network.
// Only the site has one: it links the web app manifest and is served over HTTP(S). A file
// opened from disk has no origin that a worker could belong to.

export function RegisterOffline(window) {
    const { navigator, location, document } = window;
    const served = location.protocol === 'https:' || location.protocol === 'http:';
    if (!served || !('serviceWorker' in navigator) || !document.querySelector('link[rel="manifest"]'))
        return;
    // Without the worker the page still runs, only not offline.
    navigator.serviceWorker.register('sw.js').catch(() => {});
}

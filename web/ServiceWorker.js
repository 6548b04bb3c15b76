// The site's service worker: it keeps every file of the page in a cache of this version, so
// that after the first visit the page starts without a network, and answers from that cache
// first. The site's packer fills in the version and the files.
// The caches of this site's folder only: another copy of the site elsewhere on the same
// server keeps its own.
const cachePrefix = `schallwandel ${self.registration.scope} `;
const cacheName = `${cachePrefix}@CACHE_VERSION@`;
const files = @FILES@;

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

// A new version's worker takes over at once and drops the caches of older ones.
self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name.startsWith(cachePrefix) && name !== cacheName)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET') return;
    event.respondWith(caches.open(cacheName)
        .then((cache) => cache.match(event.request, { ignoreSearch: true }))
        .then((cached) => cached || fetch(event.request)));
});

// The page's offline copy: every file the page needs, kept in a cache named after this build,
// served from there first. A new build has a new version, hence a new worker and a new cache;
// the old cache goes once the new worker takes over.
'use strict';

const version = '@PELZAK_PAGE_VERSION@';
const cacheName = 'pelzak-' + version;
// The page's files, written in by the build (stamp-service-worker.cmake).
const files = ['./', ...'@PELZAK_PAGE_FILES@'.split(' ')];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('pelzak-') && n !== cacheName)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});

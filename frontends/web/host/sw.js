// Keeps the page playable with no network: on install, every file of this
// version of the page goes into a cache of its own, and the page's requests
// are answered from it. The build writes VERSION and FILES; a new build makes
// a byte-different worker, which installs beside the old one and takes over
// only between two loads, so a page never runs on a mix of old and new files.
const VERSION = 'dev';
const FILES = [];
const CACHE = `meanwhile-${VERSION}`;

self.addEventListener('install', (event) => {
  // cache.addAll is all or nothing: a file that fails leaves no half a version.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith('meanwhile-') && k !== CACHE).map((k) => caches.delete(k)))));
});

// The page asks once it has loaded all it needs. With another tab still open
// (perhaps mid-load on the old files) the new version waits until they close.
self.addEventListener('message', (event) => {
  if (event.data !== 'take-over') return;
  event.waitUntil(self.clients.matchAll({ type: 'window' }).then((windows) => {
    if (windows.length <= 1) return self.skipWaiting();
    return undefined;
  }));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!FILES.includes(name)) return;  // not the page's: the network as usual
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name, { ignoreVary: true }))
    .then((found) => found || fetch(request)));
});

// Keeps the game playable offline and its later visits free: every file the page loads is
// answered from this build's cache first. The worker is written by web/tools/make_sw.mjs
// with BUILD (the build's id and its files) before this text, so a new build is a new
// worker: it fills a cache of its own and the old one goes once it takes over.
// On the first visit the files come from the browser's own cache, where the page has just
// loaded them: nothing is downloaded twice. A new build's files come from the network.
/* global BUILD */
const PREFIX = 'trailbound';
const CACHE = `${PREFIX}-${BUILD.id}`;

self.addEventListener('install', (e) => e.waitUntil((async () => {
  const names = await caches.keys();
  const update = names.some((n) => n.startsWith(PREFIX) && n !== CACHE);
  const cache = await caches.open(CACHE);
  await Promise.all(BUILD.files.map(async (f) => {
    const url = new URL(f, self.registration.scope).href;
    const res = await fetch(url, { cache: update ? 'no-cache' : 'force-cache' });
    if (!res.ok) throw new Error(`${f} answered ${res.status}`);
    await cache.put(url, res);
  }));
  await self.skipWaiting();
})()));

self.addEventListener('activate', (e) => e.waitUntil((async () => {
  for (const n of await caches.keys()) if (n.startsWith(PREFIX) && n !== CACHE) await caches.delete(n);
  await self.clients.claim();
})()));

self.addEventListener('fetch', (e) => {
  const req = e.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  e.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // A level's address (?level=4) is the same page.
    const hit = await cache.match(req, { ignoreSearch: req.mode === 'navigate', ignoreVary: true });
    return hit || fetch(req);
  })());
});

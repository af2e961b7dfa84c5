// The page installed for play without a network: the service worker answers from its cache
// when offline, and everything this visit loaded goes into that cache now, so the next
// start works offline even if the worker was not yet in control of this one.
const CACHE = 'trailbound';

export async function keepForOffline() {
  if (!('serviceWorker' in navigator) || !window.caches) return false;
  try {
    await navigator.serviceWorker.register('sw.js');
    const here = location.origin;
    const urls = new Set(['./', 'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png'].map((u) => new URL(u, location.href).href));
    for (const e of performance.getEntriesByType('resource')) {
      if (e.name.startsWith(here)) urls.add(e.name);
    }
    const cache = await caches.open(CACHE);
    await cache.addAll([...urls]);
    return true;
  } catch (e) {
    console.warn(`Trailbound: cannot keep the game for offline play: ${e && e.message ? e.message : e}`);
    return false;
  }
}

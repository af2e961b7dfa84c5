// The page installed for play without a network: its service worker (sw.js) keeps every
// file of this build, taken from what this visit already loaded, and answers from it
// first. Resolves true once the worker holds the game.
export async function keepForOffline() {
  if (!('serviceWorker' in navigator) || !window.caches) return false;
  try {
    await navigator.serviceWorker.register('sw.js');
    await navigator.serviceWorker.ready;
    return true;
  } catch (e) {
    console.warn(`Trailbound: cannot keep the game for offline play: ${e && e.message ? e.message : e}`);
    return false;
  }
}

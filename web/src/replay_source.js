// Where a replay comes from: a file the player picked (kept in sessionStorage for the
// page that plays it) or an address. An address that never answers, or stops sending,
// is given up after a while, and a file larger than any replay is refused before it is
// read whole: each says so in one line, and the game then starts as usual.

export const PICKED = 'trailbound.pickedReplay';
/** The game's own limit on a replay file. */
export const REPLAY_LIMIT = 16 * 1024 * 1024;
/** How long an address may keep the page waiting for its answer, or for its next bytes. */
export const REPLAY_WAIT_MS = 15000;

const mb = (bytes) => `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
const tooLarge = (bytes) => new Error(bytes === null ? 'it is larger than a replay can be (16 MB)'
  : `it is ${mb(bytes)}, more than a replay can be (16 MB)`);

/** Why a picked file cannot be a replay, or '' when it may be one. */
export function pickedFileProblem(file) {
  return file.size > REPLAY_LIMIT ? tooLarge(file.size).message : '';
}

/** The replay's text from source ('picked', or an address relative to the page). Throws
 *  an Error whose message says what went wrong. */
export async function replayFrom(source) {
  if (source === 'picked') {
    const text = sessionStorage.getItem(PICKED);
    if (text === null) throw new Error('no replay file was picked');
    return text;
  }
  const abort = new AbortController();
  let timer = 0, waitingFor = '';
  // Armed again at each step: a slow answer that keeps coming is waited for.
  const wait = (what) => {
    clearTimeout(timer);
    waitingFor = what;
    timer = setTimeout(() => abort.abort(), REPLAY_WAIT_MS);
  };
  const stalled = () => new Error(`${source} ${waitingFor} within ${REPLAY_WAIT_MS / 1000} s`);
  try {
    wait('did not answer');
    let r;
    try {
      r = await fetch(new URL(source, location.href), { signal: abort.signal });
    } catch (e) {
      throw abort.signal.aborted ? stalled() : e;
    }
    if (!r.ok) throw new Error(`${source} answered ${r.status}`);
    const length = Number(r.headers.get('content-length'));
    if (r.headers.has('content-length') && length > REPLAY_LIMIT) {
      abort.abort();
      throw tooLarge(length);
    }
    const parts = [];
    let size = 0;
    const reader = r.body.getReader();
    for (;;) {
      wait('stopped sending');
      let chunk;
      try {
        chunk = await reader.read();
      } catch (e) {
        throw abort.signal.aborted ? stalled() : e;
      }
      if (chunk.done) break;
      size += chunk.value.length;
      if (size > REPLAY_LIMIT) {
        abort.abort();
        throw tooLarge(null);
      }
      parts.push(chunk.value);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const p of parts) { bytes.set(p, at); at += p.length; }
    return new TextDecoder().decode(bytes);
  } finally {
    clearTimeout(timer);
  }
}

// Replays in the page. The program records every run and keeps "last.pzr" and "best.pzr" in
// the store; here they are saved as files and shared as links. A page opened with a link's
// replay, or with a file opened or dropped on it, plays that replay read-only: the program gets
// its bytes (replayBytes), leaves the store as it was, and the player drives its clock.
import { state } from './state.js';
import { texts } from './texts.js';
import { storeGet } from './store.js';
import { decodeFragment, encodeFragment, linkPrefix, maxLinkChars } from './replay_link.js';

const openedItem = 'pelzak-play';  // sessionStorage: a file opened to be played
const replayHeader = 'pelzak-replay ';
let playing = null;  // the replay's bytes as a string of character codes, in a playback

const bytesToString = (bytes) => {
  let s = '';
  for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode(...bytes.subarray(i, i + 8192));
  return s;
};
const stringToBytes = (s) => Uint8Array.from(s, (c) => c.charCodeAt(0));

// Said in words where the page would show the game: the replay cannot be played.
export function refuse(message) {
  state.replay = { ...state.replay, refused: message };
  document.getElementById('refused-text').textContent = message;
  document.body.classList.add('refused');
  document.getElementById('back').focus();
}

// The page without the replay: the game as the player left it.
export function backToGame() {
  try { window.sessionStorage.removeItem(openedItem); } catch { /* none kept */ }
  window.location.replace(window.location.pathname + window.location.search);
}

// What the page was opened to play: true when a replay plays (or was refused), false for the game.
export async function choosePlayback() {
  state.replay = { playing: false, refused: null, link: null, message: null };
  let bytes = null;
  if (window.location.hash.startsWith(linkPrefix)) {
    const decoded = await decodeFragment(window.location.hash.slice(linkPrefix.length));
    if (decoded.error) {
      refuse(texts.badLink);
      return true;
    }
    bytes = decoded.bytes;
  } else {
    try {
      const opened = window.sessionStorage.getItem(openedItem);
      if (opened !== null) bytes = stringToBytes(opened);
    } catch { /* no session store: nothing opened */ }
  }
  if (bytes === null) return false;
  if (bytesToString(bytes.subarray(0, replayHeader.length)) !== replayHeader) {
    refuse(texts.notReplay);
    return true;
  }
  playing = bytesToString(bytes);
  state.replay.playing = true;
  document.body.classList.add('playback');
  return true;
}

export function replayBytes() {
  return playing;
}

// The program refused the replay's contents.
export function refusedByProgram(message) {
  refuse(`${texts.notPlayable} ${message}`);
}

function shown(message) {
  state.replay.message = message;
  const note = document.getElementById('replay-note');
  note.textContent = message;
  note.hidden = message === '';
}

// The replay in hand: the one playing, else the last run kept.
function currentReplay(item = 'last.pzr') {
  return playing !== null ? playing : storeGet(item);
}

export function saveReplay(item = 'last.pzr') {
  const replay = currentReplay(item);
  if (replay === null) {
    shown(texts.noReplay);
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([stringToBytes(replay)], { type: 'application/x-pelzak-replay' }));
  link.download = item === 'best.pzr' ? 'pelzak-best.pzr' : 'pelzak.pzr';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

export async function shareReplay() {
  const replay = currentReplay();
  if (replay === null) {
    shown(texts.noReplay);
    return null;
  }
  const base = window.location.href.replace(/#.*$/, '');
  const link = base + await encodeFragment(stringToBytes(replay));
  state.replay.linkLength = link.length;
  if (link.length > maxLinkChars) {
    state.replay.link = null;
    shown(texts.tooLong);
    return null;
  }
  state.replay.link = link;
  shown(link);
  if (navigator.clipboard) navigator.clipboard.writeText(link).catch(() => {});
  return link;
}

// A file to play: the page starts again to play it, the game's run ending as at a reload.
export async function openReplay(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (bytesToString(bytes.subarray(0, replayHeader.length)) !== replayHeader) {
    shown(texts.notReplay);
    return;
  }
  try {
    window.sessionStorage.setItem(openedItem, bytesToString(bytes));
  } catch {
    shown(texts.cannotOpen);
    return;
  }
  window.location.replace(window.location.pathname + window.location.search);
}

export function setUpReplays() {
  document.getElementById('replay-share').addEventListener('click', () => { shareReplay(); });
  document.getElementById('replay-save').addEventListener('click', () => saveReplay());
  const picker = document.getElementById('replay-file');
  document.getElementById('replay-open').addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => { if (picker.files[0]) openReplay(picker.files[0]); });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    const file = e.dataTransfer && e.dataTransfer.files[0];
    if (file) openReplay(file);
  });
  document.getElementById('back').addEventListener('click', backToGame);
  document.getElementById('replay-back').addEventListener('click', backToGame);
  // A new link put in the address plays at once.
  window.addEventListener('hashchange', () => {
    if (window.location.hash.startsWith(linkPrefix)) window.location.reload();
  });
  window.pelzakReplays = { shareReplay, saveReplay, openReplay };
}

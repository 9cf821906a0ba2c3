// One running game per browser profile. The tab that runs the game holds a lock until the
// program ends; another tab offers to take over, and the running one then ends as when its
// window is closed, which saves what the player was doing, before the new one starts.
import { program, state } from './state.js';
import { texts } from './texts.js';
import { noteForEnd } from './end.js';

const lockName = 'pelzak-game';
const tabs = 'BroadcastChannel' in window ? new BroadcastChannel(lockName) : null;
let release = () => {};

// The lock goes with the program's end.
export function releaseLock() {
  release();
}

function runHere() {
  document.body.classList.remove('elsewhere');
  state.elsewhere = false;
  const script = document.createElement('script');
  script.src = 'pelzak.js';
  document.body.appendChild(script);
  return new Promise((resolve) => { release = resolve; });
}

// A run that needs no lock (a replay's, which stores nothing).
export function runUnlocked() {
  runHere();
}

function closeForOtherTab() {
  noteForEnd(texts.otherTab);
  if (program.running) window.Module._pelzak_page_close();
}

function takeOver() {
  document.getElementById('take-over').disabled = true;
  if (tabs) tabs.postMessage('take-over');
  let started = false;
  const start = () => {
    if (started) return undefined;  // started already, by the other request
    started = true;
    return runHere();
  };
  navigator.locks.request(lockName, start);
  // A tab that cannot answer (frozen, or ended badly) loses the game after a while.
  setTimeout(() => {
    if (!started) navigator.locks.request(lockName, { steal: true }, start);
  }, 3000);
}

export function claimGame() {
  if (tabs) tabs.addEventListener('message', (e) => { if (e.data === 'take-over') closeForOtherTab(); });
  if (!navigator.locks) {
    runHere();
    return;
  }
  navigator.locks.request(lockName, { ifAvailable: true }, (lock) => {
    if (lock !== null) return runHere();
    state.elsewhere = true;
    document.body.classList.add('elsewhere');
    const button = document.getElementById('take-over');
    button.addEventListener('click', takeOver);
    button.focus();
    return undefined;
  }).catch(() => closeForOtherTab());  // the lock was taken from this tab
}

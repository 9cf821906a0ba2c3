// Closing. A reload, a closed tab or a page left ends the program as a closed window does,
// within the event, so that what the player was doing (a name being typed, the options shown)
// is stored before the page goes. A hidden page, which the system may end later without a
// word, keeps the same at once and goes on. Either runs the program to that point without
// giving the browser its turn, for at most hurryMs.
import { program, state } from './state.js';
import { pause, showPaused } from './pause.js';

const hurryMs = 500;
let hurry = null;  // { untilMs, done } while the program runs within a closing event

// While true, the program's rests are no rests (pelzak-library.js).
export function hurried() {
  return hurry !== null && !hurry.done && !state.ended && performance.now() < hurry.untilMs;
}

function runNow(ask) {
  if (!program.running) return;
  hurry = { untilMs: performance.now() + hurryMs, done: false };
  try {
    ask();
    if (window.Module.pelzakResume) window.Module.pelzakResume();
  } finally {
    hurry = null;
  }
}

// The program kept what a close would keep.
export function kept() {
  state.kept++;
  if (hurry !== null) hurry.done = true;
}

function closeNow() {
  runNow(() => window.Module._pelzak_page_close());
}

export function setUpClosing() {
  window.addEventListener('beforeunload', closeNow);
  window.addEventListener('pagehide', closeNow);
  // A page kept by the browser for its back button comes back ended: it starts again.
  window.addEventListener('pageshow', (e) => {
    if (e.persisted && state.ended) window.location.reload();
  });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      runNow(() => window.Module._pelzak_page_keep());
      pause(true);
    } else {
      showPaused();
    }
  });
}

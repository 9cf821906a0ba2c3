// The pause. While the page is hidden the program's clock stands still, so that its waits, its
// countdown and a tone go on from the same instant, and the speaker is silent. Back, the page
// says so over the picture, and the clock stays stopped until the next key, click or tap, which
// goes on to the program as any other.
import { program, state } from './state.js';
import { silence } from './audio.js';

let pausedMs = 0;       // how long the clock has stood still in all
let pausedAtMs = null;  // since when it stands still

// The program's clock, on the page's: performance.now() less the time paused.
export function programNowMs() {
  return (pausedAtMs === null ? performance.now() : pausedAtMs) - pausedMs;
}

export function pause(on) {
  if (!program.running || on === state.paused) return;
  state.paused = on;
  if (on) {
    pausedAtMs = performance.now();
  } else {
    pausedMs += performance.now() - pausedAtMs;
    pausedAtMs = null;
    document.body.classList.remove('paused');
  }
  silence(on);
  window.Module._pelzak_page_pause(on ? 1 : 0);
}

// Back from hidden: the page says it is paused.
export function showPaused() {
  if (state.paused) document.body.classList.add('paused');
}

export function setUpPause() {
  // Before the program sees the input.
  for (const type of ['keydown', 'mousedown', 'touchstart']) {
    window.addEventListener(type, () => {
      if (state.paused && document.visibilityState === 'visible') pause(false);
    }, { capture: true });
  }
}

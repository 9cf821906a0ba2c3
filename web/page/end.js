// The end of the program: the text screen and the exit status instead of the canvas.
import { program, state } from './state.js';
import { texts } from './texts.js';
import { endSound } from './audio.js';
import { releaseLock } from './tab_lock.js';
import { backToGame } from './replays.js';

let note = '';

// Said after the exit status (why the program ended).
export function noteForEnd(text) {
  note = text;
}

export function end(text, status) {
  program.running = false;
  state.ended = true;
  state.status = status;
  endSound();
  document.getElementById('end-text').textContent = text;
  const line = document.getElementById('end-status');
  line.textContent = (status === null ? texts.aborted : texts.ended(status)) +
                     (note ? ' ' + note : '');
  line.dataset.status = status === null ? '' : String(status);
  document.body.classList.add('ended');
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  const restart = document.getElementById('restart');
  // After a replay, the way back is to the game.
  if (state.replay && state.replay.playing) {
    restart.textContent = texts.backToGame;
    restart.addEventListener('click', backToGame);
  } else {
    restart.addEventListener('click', () => window.location.reload());
  }
  restart.focus();
  releaseLock();
}

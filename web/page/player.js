// The replay player: pause, 1×, 2×, 4×, 8× and as fast as the machine goes, a step of one
// hand-over while paused, and a seek bar. It drives the host's clock only (pelzak_page_player,
// _step, _seek): the program plays on as ever. Its keys are the page's, taken before the
// program's; the overlay beside the picture shows them.
import { program, state } from './state.js';
import { replayBytes } from './replays.js';

const rates = { 1: 1, 2: 2, 4: 4, 8: 8, 0: 0 };  // key: the clock's rate (0: full speed)
const seekStepMs = 10000;
const player = { rate: 1, stopped: false, endMs: 0 };

// The replay's length on its clock: the time of its last input.
function replayEndMs(text) {
  let end = 0;
  for (const m of text.matchAll(/^\d+ (?:idle:\d+ )?(\d+\.\d+) /gm)) end = Math.max(end, Number(m[1]));
  return end;
}

function tell() {
  if (!program.running) return;
  window.Module._pelzak_page_player(player.rate, player.stopped ? 1 : 0);
  show();
}

function show() {
  document.getElementById('player-pause').textContent = player.stopped ? '\u25b6' : '||';
  for (const b of document.querySelectorAll('#player [data-rate]')) {
    b.classList.toggle('chosen', Number(b.dataset.rate) === player.rate);
  }
  state.player = { ...player };
}

export function setRate(rate) {
  player.rate = rate;
  player.stopped = false;
  tell();
}

export function togglePause() {
  player.stopped = !player.stopped;
  tell();
}

export function step() {
  if (!program.running) return;
  player.stopped = true;
  tell();
  window.Module._pelzak_page_step();
}

export function seek(ms) {
  if (!program.running) return;
  player.stopped = true;  // the host stops there: the picture shows the point sought
  window.Module._pelzak_page_player(player.rate, 1);
  window.Module._pelzak_page_seek(Math.max(0, Math.min(ms, player.endMs)));
  show();
}

function clockMs() {
  return program.running ? window.Module._pelzak_page_clock_ms() : -1;
}

function keyDown(e) {
  if (e.ctrlKey || e.altKey || e.metaKey) return;
  let done = true;
  if (e.key in rates) setRate(rates[e.key]);
  else if (e.key === ' ' || e.key === 'p') togglePause();
  else if (e.key === '.') step();
  else if (e.key === 'ArrowLeft') seek(clockMs() - seekStepMs);
  else if (e.key === 'ArrowRight') seek(clockMs() + seekStepMs);
  else if (e.key === 'Home') seek(0);
  else done = false;
  if (done) {
    e.preventDefault();
    e.stopImmediatePropagation();  // not the program's
  }
}

export function setUpPlayer() {
  const bytes = replayBytes();
  if (bytes === null) return;
  player.endMs = replayEndMs(bytes);
  const bar = document.getElementById('player-seek');
  bar.max = String(Math.ceil(player.endMs));
  bar.addEventListener('change', () => seek(Number(bar.value)));
  document.getElementById('player-pause').addEventListener('click', togglePause);
  document.getElementById('player-step').addEventListener('click', step);
  for (const b of document.querySelectorAll('#player [data-rate]')) {
    b.addEventListener('click', () => setRate(Number(b.dataset.rate)));
  }
  window.addEventListener('keydown', keyDown, { capture: true });
  setInterval(() => {
    const now = clockMs();
    if (now < 0) return;
    if (document.activeElement !== bar) bar.value = String(Math.round(now));
    document.getElementById('player-time').textContent = `${(now / 1000).toFixed(1)} s`;
    const hostStopped = window.Module._pelzak_page_player_stopped() === 1;
    state.player = { ...player, clockMs: now, hostStopped };
  }, 200);
  show();
  window.pelzakPlayer = { setRate, togglePause, step, seek };
}

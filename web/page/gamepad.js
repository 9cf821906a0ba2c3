// Game pads through the Gamepad API. While the page has a pad it reads every pad on each
// animation frame and passes each change of the buttons and the left stick that the pads'
// rule knows to the web host (pelzak_page_pad_button, _axis), which gives the keys a keyboard
// would have given; with no pad nothing is read, so an idle page stays idle. Only pads in the
// "standard" layout are read: another layout's buttons could be anything. A press ends the
// pause and may start the sound, as a key does, where the browser lets a pad's press do that.
import { program, state } from './state.js';
import { soundGesture } from './audio.js';
import { pause } from './pause.js';
import { showChooser } from './letter_chooser.js';

// The standard layout's buttons the rule knows: A, B, X, Y, Back, Start and the D-pad.
const buttons = [0, 1, 2, 3, 8, 9, 12, 13, 14, 15];
const axes = [0, 1];

const pads = new Map();  // index → what the host was last told of that pad
let polling = false;

function gamepads() {
  try {
    return navigator.getGamepads ? [...navigator.getGamepads()] : [];
  } catch {
    return [];  // not allowed here (a permissions policy): no pads
  }
}

function usable(pad) {
  return pad !== null && pad !== undefined && pad.connected !== false && pad.mapping === 'standard';
}

function pressed(pad, index) {
  const b = pad.buttons[index];
  return b !== undefined && (typeof b === 'object' ? b.pressed === true : b > 0.5);
}

// An axis as the host takes it, so that a change too small for it is not passed.
function axisValue(pad, index) {
  const v = Number(pad.axes[index]);
  return Number.isFinite(v) ? Math.round(Math.max(-1, Math.min(1, v)) * 32767) / 32767 : 0;
}

function pressGesture() {
  if (state.paused && document.visibilityState === 'visible') pause(false);
  soundGesture();
}

function read(pad) {
  const seen = pads.get(pad.index);
  for (const b of buttons) {
    const down = pressed(pad, b);
    if (down === seen.buttons[b]) continue;
    seen.buttons[b] = down;
    if (down) pressGesture();
    window.Module._pelzak_page_pad_button(b, down ? 1 : 0);
  }
  for (const a of axes) {
    const value = axisValue(pad, a);
    if (value === seen.axes[a]) continue;
    seen.axes[a] = value;
    window.Module._pelzak_page_pad_axis(a, value);
  }
}

function readView() {
  const at = window.Module._pelzak_page_pad_view() / 8;
  const [open, row, column, repeatMs] = window.Module.HEAPF64.subarray(at, at + 4);
  state.pads.repeatMs = repeatMs;
  showChooser(open !== 0 ? { row, column } : null);
}

function frame() {
  if (pads.size === 0 || state.ended) {
    polling = false;
    return;
  }
  if (program.running) {
    // Each frame: the host, once it runs, hears of the pads that came before it.
    window.Module._pelzak_page_pads(pads.size);
    for (const pad of gamepads()) {
      if (usable(pad) && pads.has(pad.index)) read(pad);
    }
    readView();
  }
  state.pads.reads++;
  requestAnimationFrame(frame);
}

function tellCount() {
  state.pads.connected = pads.size;
  if (program.running) window.Module._pelzak_page_pads(pads.size);
}

function connected(pad) {
  if (!usable(pad) || pads.has(pad.index)) return;
  pads.set(pad.index, { buttons: {}, axes: {} });
  for (const b of buttons) pads.get(pad.index).buttons[b] = false;
  for (const a of axes) pads.get(pad.index).axes[a] = 0;
  tellCount();
  if (!polling) {
    polling = true;
    requestAnimationFrame(frame);
  }
}

function disconnected(index) {
  if (!pads.delete(index)) return;
  tellCount();
  if (pads.size === 0 && program.running) readView();
}

export function setUpGamepads() {
  state.pads = { connected: 0, reads: 0, repeatMs: -1 };
  window.addEventListener('gamepadconnected', (e) => {
    connected(e.gamepad);
  });
  window.addEventListener('gamepaddisconnected', (e) => {
    if (e.gamepad) disconnected(e.gamepad.index);
  });
  // Pads the browser already shows this page (after a reload).
  for (const pad of gamepads()) connected(pad);
}

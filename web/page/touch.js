// Touch: a tap is a left click at its point, a tap of two fingers a right click, a swipe a
// cursor key in its direction (again for every further stretch of the same swipe); the
// on-screen buttons give Enter, Esc and the device's keyboard.
import { canvas, state, typing } from './state.js';
import { fit } from './fit.js';
import { hostClick, hostKey } from './host_input.js';
import { focusGame } from './typing.js';

const swipeCss = 24;
const tapCss = 12;

// A touch screen shows the on-screen buttons: one the browser reports, or the first touch.
function useTouch() {
  if (state.touch) return;
  state.touch = true;
  document.body.classList.add('touch');
  fit();  // the buttons shown need room of their own
}

function touchPoint(t) {
  return { x: t.clientX, y: t.clientY };
}

let gesture = null;

function touchStart(e) {
  e.preventDefault();
  focusGame();
  useTouch();
  if (gesture === null) {
    const first = touchPoint(e.changedTouches[0]);
    gesture = { id: e.changedTouches[0].identifier, start: first, from: first, last: first,
                fingers: 0, swiped: false };
  }
  gesture.fingers = Math.max(gesture.fingers, e.touches.length);
}

function touchMove(e) {
  e.preventDefault();
  if (gesture === null) return;
  const t = [...e.touches].find((touch) => touch.identifier === gesture.id);
  if (!t) return;
  gesture.last = touchPoint(t);
  if (gesture.fingers > 1) return;
  const dx = gesture.last.x - gesture.from.x;
  const dy = gesture.last.y - gesture.from.y;
  const across = Math.abs(dx) > Math.abs(dy);
  const steps = Math.floor(Math.max(Math.abs(dx), Math.abs(dy)) / swipeCss);
  if (steps === 0) return;
  const key = across ? (dx > 0 ? 'ArrowRight' : 'ArrowLeft') : (dy > 0 ? 'ArrowDown' : 'ArrowUp');
  for (let i = 0; i < steps; i++) hostKey(key);
  gesture.swiped = true;
  gesture.from = gesture.last;
}

function touchEnd(e) {
  e.preventDefault();
  if (gesture === null || e.touches.length > 0) return;
  const g = gesture;
  gesture = null;
  if (e.type === 'touchcancel' || g.swiped) return;
  const end = [...e.changedTouches].find((touch) => touch.identifier === g.id);
  const last = end ? touchPoint(end) : g.last;
  if (Math.hypot(last.x - g.start.x, last.y - g.start.y) > tapCss) return;
  hostClick(g.start.x, g.start.y, g.fingers > 1 ? 2 : 1);
}

export function setUpTouch() {
  if (navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches) useTouch();
  canvas.addEventListener('touchstart', touchStart, { passive: false });
  canvas.addEventListener('touchmove', touchMove, { passive: false });
  canvas.addEventListener('touchend', touchEnd, { passive: false });
  canvas.addEventListener('touchcancel', touchEnd, { passive: false });

  // The on-screen buttons. They keep the focus where it was (a pointerdown that is not
  // cancelled would take it), so the device's keyboard stays open while the name is typed.
  for (const [id, key] of [['key-enter', 'Enter'], ['key-esc', 'Escape']]) {
    const button = document.getElementById(id);
    button.addEventListener('pointerdown', (e) => e.preventDefault());
    button.addEventListener('click', () => hostKey(key));
  }
  document.getElementById('key-text').addEventListener('click', () => {
    // The device's own keyboard opens for a field that asks for text, when focused by a tap.
    typing.inputMode = 'text';
    typing.blur();
    typing.focus({ preventScroll: true });
  });
  typing.addEventListener('blur', () => { typing.inputMode = 'none'; });
}

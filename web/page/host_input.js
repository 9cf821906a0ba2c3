// Into the program. The host takes keys and the mouse from the document itself; these carry
// what only the page sees: taps, swipes, typed text and the on-screen buttons.
import { canvas, program } from './state.js';

export function hostKey(name) {
  if (program.running) window.Module.ccall('pelzak_page_key', null, ['string'], [name]);
}

export function hostText(text) {
  if (!program.running) return;
  for (const character of text) window.Module._pelzak_page_character(character.codePointAt(0));
}

export function hostClick(clientX, clientY, button) {
  if (!program.running) return;
  const box = canvas.getBoundingClientRect();
  window.Module._pelzak_page_click(clientX - box.left, clientY - box.top, button);
}

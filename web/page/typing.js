// Typed text. The keys stay the game's: the field holds the focus, so that text from input
// methods, compose sequences and on-screen keyboards arrives as well. It holds one character,
// always selected: typed text replaces the selection, a Backspace has something to delete, and
// the field shows no caret, whose blinking would wake the browser twice a second. A key the host
// takes from keydown is cancelled there, so the browser makes no text of it; whatever text still
// comes (an input method's, a dead key's, an on-screen keyboard's, a paste) arrives here and
// goes in as the characters' keys, one each.
import { canvas, state, typing } from './state.js';
import { hostKey, hostText } from './host_input.js';

const placeholder = '-';

function resetField() {
  if (typing.value !== placeholder) typing.value = placeholder;
  typing.setSelectionRange(0, placeholder.length);
}

export function focusGame() {
  if (state.ended || state.elsewhere) return;
  typing.focus({ preventScroll: true });
  resetField();
}

export function setUpTyping() {
  typing.addEventListener('focus', resetField);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('mousedown', focusGame);
  window.addEventListener('focus', focusGame);

  typing.addEventListener('beforeinput', (e) => {
    if (e.isComposing || e.inputType === 'insertCompositionText') return;
    const keys = { deleteContentBackward: 'Backspace', insertLineBreak: 'Enter',
                   insertParagraph: 'Enter' };
    if (keys[e.inputType]) {
      e.preventDefault();
      hostKey(keys[e.inputType]);
    } else if (e.inputType.startsWith('insert')) {
      const text = e.data !== null ? e.data
                                   : (e.dataTransfer ? e.dataTransfer.getData('text/plain') : '');
      e.preventDefault();
      hostText(text);
    }
  });
  typing.addEventListener('compositionend', (e) => {
    hostText(e.data || '');
    resetField();
  });
  typing.addEventListener('input', (e) => {
    if (e.isComposing) return;
    // Text that came without a beforeinput the page could cancel (execCommand, older engines);
    // a composition's text went in at its end.
    if (e.inputType !== 'insertCompositionText') hostText(typing.value.replace(placeholder, ''));
    resetField();
  });
}

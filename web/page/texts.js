// The page's own texts in the player's language: Polish where the browser names Polish first,
// English otherwise. The program's own screens are Polish whatever the language.
import { state } from './state.js';

const firstLanguage = (navigator.languages && navigator.languages[0]) || navigator.language || '';
const language = /^pl(-|$)/i.test(firstLanguage) ? 'pl' : 'en';

export const texts = {
  pl: {
    name: 'Imi\u0119', keyboard: 'Klawiatura', fullscreen: 'Pe\u0142ny ekran (F11)', paused: 'pauza',
    restart: 'Uruchom ponownie',
    elsewhere: 'Pelzak dzia\u0142a ju\u017c w innej karcie tej przegl\u0105darki.',
    takeOver: 'Graj w tej karcie', otherTab: 'Gra dzia\u0142a teraz w innej karcie.',
    aborted: 'Program przerwany.', ended: (status) => `Koniec programu, kod wyj\u015bcia ${status}.`,
  },
  en: {
    name: 'Name', keyboard: 'Keyboard', fullscreen: 'Full screen (F11)', paused: 'paused',
    restart: 'Start again', elsewhere: 'Pelzak is already running in another tab of this browser.',
    takeOver: 'Play in this tab', otherTab: 'The game now runs in another tab.',
    aborted: 'The program was stopped.',
    ended: (status) => `The program ended with exit status ${status}.`,
  },
}[language];

// The page's elements get theirs: data-text their text, data-title their title, data-label
// their accessible name.
export function showTexts() {
  document.documentElement.lang = language;
  for (const e of document.querySelectorAll('[data-text]')) e.textContent = texts[e.dataset.text];
  for (const e of document.querySelectorAll('[data-title]')) e.title = texts[e.dataset.title];
  for (const e of document.querySelectorAll('[data-label]')) {
    e.setAttribute('aria-label', texts[e.dataset.label]);
  }
  state.language = language;
}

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
    share: 'Udost\u0119pnij link do ostatniej rozgrywki', save: 'Zapisz ostatni\u0105 rozgrywk\u0119 (.pzr)',
    open: 'Otw\u00f3rz powt\u00f3rk\u0119 (.pzr)', backToGame: 'Wr\u00f3\u0107 do gry',
    badLink: 'Ten link nie niesie powt\u00f3rki: jest uszkodzony albo obcy. Nic nie zosta\u0142o zmienione.',
    notReplay: 'To nie jest powt\u00f3rka Pelzaka. Nic nie zosta\u0142o zmienione.',
    notPlayable: 'Tej powt\u00f3rki nie da si\u0119 odtworzy\u0107:',
    noReplay: 'Nie ma jeszcze zapisanej rozgrywki.',
    tooLong: 'Ta rozgrywka jest za d\u0142uga na link: zapisz j\u0105 jako plik.',
    cannotOpen: 'Nie mo\u017cna otworzy\u0107 pliku w tej przegl\u0105darce.',
    playerKeys: 'Spacja: pauza \u00b7 1 2 4 8: pr\u0119dko\u015b\u0107 \u00b7 0: najszybciej \u00b7 .: krok \u00b7 \u2190 \u2192: 10 s \u00b7 Esc: koniec',
  },
  en: {
    name: 'Name', keyboard: 'Keyboard', fullscreen: 'Full screen (F11)', paused: 'paused',
    restart: 'Start again', elsewhere: 'Pelzak is already running in another tab of this browser.',
    takeOver: 'Play in this tab', otherTab: 'The game now runs in another tab.',
    aborted: 'The program was stopped.',
    ended: (status) => `The program ended with exit status ${status}.`,
    share: 'Share a link to the last run', save: 'Save the last run (.pzr)', open: 'Open a replay (.pzr)', backToGame: 'Back to the game',
    badLink: 'This link carries no replay: it is damaged or foreign. Nothing was changed.',
    notReplay: 'This is not a Pelzak replay. Nothing was changed.',
    notPlayable: 'This replay cannot be played:',
    noReplay: 'No run has been kept yet.',
    tooLong: 'This run is too long for a link: save it as a file instead.',
    cannotOpen: 'This browser cannot open the file.',
    playerKeys: 'Space: pause \u00b7 1 2 4 8: speed \u00b7 0: fastest \u00b7 .: step \u00b7 \u2190 \u2192: 10 s \u00b7 Esc: stop',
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

'use strict';
// The screens that keep something when the program is closed, for the page test's cases on
// leaving the page and on hiding it (tests/web/cases/leaving.js, hidden.js).

const { keyScript, nameEntry, presetStore, press, settled, defaultSettings } = require('./page_lib');

// The screens that keep something on a close, each reached from the start.
const guardedScreens = [
  { name: 'the name entry, a name half typed', settings: nameEntry.settings, clock: nameEntry.simClock,
    initScripts: [presetStore(nameEntry.settings), nameEntry.clock],
    reach: async (page) => {
      await press(page, ['Enter']);
      // One character at a time: the program reads each before the next comes.
      for (const c of '\u017bb') await settled(page, () => page.type(c));
    },
    script: ['key Enter', 'wait 20000', 'type \u017bb'],
    // What the player does after coming back: the name finished.
    finish: async (page) => {
      await settled(page, () => page.type('\u0105'));
      await press(page, ['Enter']);
    },
    finishScript: ['type \u0105', 'key Enter'] },
  { name: 'the options, changed and not saved', settings: defaultSettings, clock: '12:00:00.00',
    initScripts: [],
    reach: (page) => press(page, ['ArrowDown', 'ArrowDown', 'Enter', 'ArrowDown', 'ArrowRight', 'ArrowRight']),
    script: keyScript(['ArrowDown', 'ArrowDown', 'Enter', 'ArrowDown', 'ArrowRight', 'ArrowRight']),
    finish: (page) => press(page, ['ArrowDown', 'ArrowLeft', 'Escape']),
    finishScript: keyScript(['ArrowDown', 'ArrowLeft', 'Escape']) },
];

module.exports = { guardedScreens };

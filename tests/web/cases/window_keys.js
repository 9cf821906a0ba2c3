'use strict';
// The window's own keys: cases of the page test (tests/web/page_test.js).

const {
  defaultSettings, expectEqual, expectScreen, keyScript, openPage, press,
  readCanvas, reload, runSim, settled, test,
} = require('../page_lib');

// ---- The window's own keys, by the rule every host follows. Each is pressed in the menu on
// "4. Pomoc", where an Enter opens the help; ArrowUp after it shows where the program is.
// switches: the page switches full screen; sees: what the program gets (null: no key at all,
// [] a key the menu passes over).
const windowKeyCases = [
  { press: 'F11', switches: 1, sees: null },
  { press: 'Shift+F11', switches: 1, sees: null },
  { press: 'Control+F11', switches: 0, sees: [] },
  { press: 'Alt+F11', switches: 0, sees: [] },
  { press: 'Meta+F11', switches: 0, sees: null },
  { press: 'Alt+Enter', switches: 1, sees: null },
  { press: 'Shift+Alt+Enter', switches: 1, sees: null },
  { press: 'AltRight+Enter', switches: 0, sees: ['Enter'] },   // AltGr: a typed Enter
  { press: 'Control+Alt+Enter', switches: 0, sees: ['Enter'] },
  { press: 'Enter', switches: 0, sees: ['Enter'] },
];

test(`the window's own keys: ${windowKeyCases.map((c) => c.press).join(', ')}`, async () => {
  const { page, close } = await openPage();
  try {
    const toPomoc = ['ArrowDown', 'ArrowDown', 'ArrowDown'];
    for (const c of windowKeyCases) {
      await page.evaluate(() => window.localStorage.clear());
      await reload(page);
      await press(page, toPomoc);
      if (c.sees === null) await page.press(c.press);
      else await settled(page, () => page.press(c.press));
      await press(page, ['ArrowUp']);
      expectEqual(await page.evaluate(() => window.pelzak.fullscreenSwitches), c.switches, `${c.press}: switches`);
      const want = runSim(defaultSettings, keyScript([...toPomoc, ...(c.sees || []), 'ArrowUp'])).screen;
      expectScreen(await readCanvas(page), want, `${c.press}: what the program saw`);
    }
  } finally {
    await close();
  }
});

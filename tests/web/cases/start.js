'use strict';
// The start, the menu's keys, the program's rests and ends: cases of the page test (tests/web/page_test.js).

const {
  defaultSettings, expect, expectEqual, expectScreen, keyScript, openPage,
  polish, presetStore, press, readCanvas, readStore, reload,
  run, runSim, settled, storeKey, test, timeoutMs,
  waitForStart,
} = require('../page_lib');

test('first visit: the main screen, the default file stored, the field for typing focused, the page in Polish',
     async () => {
  const { page, errors, close } = await openPage({ initScripts: [polish] });
  try {
    const want = runSim(defaultSettings, []);
    expectScreen(await readCanvas(page), want.screen, 'main screen');
    expectEqual(await readStore(page), defaultSettings, 'stored file');
    const shown = await page.evaluate(() => ({
      focus: document.activeElement.id,
      selected: document.activeElement.selectionStart === 0 &&
                document.activeElement.selectionEnd === document.activeElement.value.length &&
                document.activeElement.value.length > 0,
      lang: document.documentElement.lang,
      translate: document.documentElement.getAttribute('translate'),
      touchButtons: getComputedStyle(document.getElementById('key-enter')).display,
    }));
    expectEqual(shown.focus, 'typing', 'focus');
    // No caret: its blinking would keep the idle page busy.
    expect(shown.selected, 'the field\'s text is selected whole');
    expectEqual(shown.lang, 'pl', 'the page\'s language');
    expectEqual(shown.translate, 'no', 'translate');
    expectEqual(shown.touchButtons, 'none', 'the touch buttons without touch');
    expectEqual(errors.join('; '), '', 'page errors');
  } finally {
    await close();
  }
});

const keyCases = [
  { name: 'cursor keys move the menu highlight', keys: ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowUp'] },
  { name: 'Enter on "3. Opcje" opens the options dialog', keys: ['ArrowDown', 'ArrowDown', 'Enter'] },
  { name: 'Enter on "4. Pomoc" shows the help text', keys: ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'] },
  { name: 'the options dialog steered with cursor keys',
    keys: ['ArrowDown', 'ArrowDown', 'Enter', 'ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowDown', 'ArrowRight'] },
];
test(`keys as the simulator's: ${keyCases.map((c) => c.name).join('; ')}`, async () => {
  const { page, close } = await openPage();
  try {
    for (const c of keyCases) {
      await page.evaluate(() => window.localStorage.clear());
      await reload(page);
      await press(page, c.keys);
      expectScreen(await readCanvas(page), runSim(defaultSettings, keyScript(c.keys)).screen, c.name);
    }
  } finally {
    await close();
  }
});

test('waiting in the menu, the options and the help, the program rests until input comes', async () => {
  const { page, close } = await openPage();
  try {
    for (const keys of [[], ['ArrowDown', 'ArrowDown', 'Enter'], ['Escape', 'ArrowDown', 'Enter']]) {
      await press(page, keys);
      const before = await page.evaluate(() => window.pelzak.idleRests);
      await new Promise((resolve) => setTimeout(resolve, 1500));
      const after = await page.evaluate(() => ({ rests: window.pelzak.idleRests, idle: window.pelzak.idle }));
      expect(after.idle && after.rests === before,
             `after ${keys.join(' ') || 'the start'}: ${after.rests - before} rests ended without input`);
    }
  } finally {
    await close();
  }
});


test('Ctrl+Break: "^C" and exit status 255 in the page, and a new start from its button', async () => {
  const { page, close } = await openPage();
  try {
    await settled(page, () => page.press('Control+Pause'));
    await page.press('ArrowDown');  // the next key read notices the break
    await page.waitFor(() => window.pelzak.ended, null, timeoutMs);
    const want = runSim(defaultSettings, ['key Ctrl+Break', 'key Down']);
    expectEqual(want.status, 255, "the simulator's status");
    const shown = await page.evaluate(() => ({
      text: document.getElementById('end-text').textContent,
      status: document.getElementById('end-status').dataset.status,
      canvasShown: document.getElementById('screen').getClientRects().length > 0,
    }));
    expectEqual(shown.text, want.text.replace(/\r\n/g, '\n'), 'the text screen');
    expectEqual(shown.status, '255', 'the exit status');
    expectEqual(shown.canvasShown, false, 'the canvas shown');
    await page.clickElement('#restart');
    await waitForStart(page);
    expectScreen(await readCanvas(page), runSim(defaultSettings, []).screen, 'after the new start');
  } finally {
    await close();
  }
});

test('a store that refuses the new file: run-time error 101, the stored file as it was', async () => {
  const refuse = [(key) => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      if (k === key) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return setItem.call(this, k, v);
    };
  }, storeKey];
  const { page, close } = await openPage({ initScripts: [presetStore(defaultSettings), refuse] });
  try {
    await press(page, ['ArrowDown', 'ArrowDown', 'Enter', 'ArrowRight']);
    await page.press('Escape');  // the dialog's way out saves the file
    await page.waitFor(() => window.pelzak.ended, null, timeoutMs);
    const shown = await page.evaluate(() => ({
      text: document.getElementById('end-text').textContent,
      status: document.getElementById('end-status').dataset.status,
    }));
    expectEqual(shown.text, 'Runtime error 101 at 0158:02E2.\n', 'the text screen');
    expectEqual(shown.status, '101', 'the exit status');
    expectEqual(await readStore(page), defaultSettings, 'stored file');
  } finally {
    await close();
  }
});

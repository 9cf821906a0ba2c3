'use strict';
// The options stored, and the name entry typed every way: cases of the page test (tests/web/page_test.js).

const {
  defaultSettings, expect, expectEqual, expectScreen, keyScript, nameEntry,
  openPage, presetStore, press, readCanvas, readStore, reload,
  runSim, settingsFile, settled, test,
} = require('../page_lib');

test('options changed in the dialog are stored, and read again after a reload', async () => {
  const { page, close } = await openPage();
  try {
    const keys = ['ArrowDown', 'ArrowDown', 'Enter', 'ArrowDown', 'ArrowRight', 'ArrowRight',
                  'ArrowDown', 'ArrowLeft', 'Escape'];
    await press(page, keys);
    const want = runSim(defaultSettings, keyScript(keys));
    expect(want.settings !== defaultSettings, 'the keys change the settings');
    expectEqual(await readStore(page), want.settings, 'stored file');
    expectScreen(await readCanvas(page), want.screen, 'after the dialog');

    await reload(page);
    expectScreen(await readCanvas(page), runSim(want.settings, []).screen, 'main screen after the reload');
    const open = ['ArrowDown', 'ArrowDown', 'Enter'];
    await press(page, open);
    expectScreen(await readCanvas(page), runSim(want.settings, keyScript(open)).screen,
                 'the dialog after the reload');
  } finally {
    await close();
  }
});

// CDP's key events, for what a US keyboard cannot type: a character typed with the right Alt
// key held (its own keydown first, then the character with Alt) and with AltGr as Windows sends
// it (Ctrl and Alt with the character).
async function sendKey(cdp, { key, code, text, modifiers = 0, up = true }) {
  const base = { key, code, modifiers, windowsVirtualKeyCode: 0 };
  await cdp.send('Input.dispatchKeyEvent',
                 text ? { ...base, type: 'keyDown', text, unmodifiedText: text } : { ...base, type: 'rawKeyDown' });
  if (up) await cdp.send('Input.dispatchKeyEvent', { ...base, type: 'keyUp' });
}
const altGraph = { key: 'AltGraph', code: 'AltRight' };
const alt = 1;
const ctrlAltShift = 2 | 1 | 8;

test('a best score typed in the name entry with AltGr and Backspace is kept over a reload', async () => {
  const { page, close } = await openPage({ initScripts: [presetStore(nameEntry.settings), nameEntry.clock] });
  try {
    await press(page, ['Enter']);  // the game, up to the name entry's wait
    const cdp = await page.cdp();
    await settled(page, () => sendKey(cdp, { key: '\u017b', code: 'KeyZ', text: '\u017b', modifiers: ctrlAltShift }));
    await sendKey(cdp, { ...altGraph, up: false });  // nothing for the program yet
    await settled(page, () => sendKey(cdp, { key: '\u00f3', code: 'KeyO', text: '\u00f3', modifiers: alt }));
    await settled(page, () => sendKey(cdp, { key: '\u0142', code: 'KeyL', text: '\u0142', modifiers: alt }));
    await cdp.send('Input.dispatchKeyEvent', { ...altGraph, type: 'keyUp' });
    await press(page, ['w', 'x', 'Backspace', 'Enter']);

    const want = runSim(nameEntry.settings, ['key Enter', 'wait 20000', 'type \u017b\u00f3\u0142wx',
                                             'key Backspace', 'key Enter'], nameEntry.simClock);
    expectEqual(want.settings, settingsFile('Tak', 1, 1, '\xbd\xa2\x88w', 1), "the simulator's file");
    expectEqual(await readStore(page), want.settings, 'stored file');
    expectScreen(await readCanvas(page), want.screen, 'after the name entry');
    const sound = await page.evaluate(() => ({ audio: window.pelzak.audio, tones: window.pelzak.tones }));
    expectEqual(sound.audio, 'running', 'the sound after the first key');
    expect(sound.tones.includes(Math.floor(1193181 / 6000)), `the food's 6000 Hz: ${sound.tones}`);

    await reload(page);
    expectScreen(await readCanvas(page), runSim(want.settings, []).screen, 'main screen after the reload');
  } finally {
    await close();
  }
}, ['cdp']);


// Text from an input method: the composition's events as the browser sends them on the field
// that has the focus, with the composed text in its last one.
function compose(page, text) {
  return page.evaluate((t) => {
    const field = document.activeElement;
    field.dispatchEvent(new CompositionEvent('compositionstart', { data: '' }));
    field.dispatchEvent(new InputEvent('beforeinput', { inputType: 'insertCompositionText', data: t,
                                                        isComposing: true, cancelable: true }));
    field.value = t;
    field.dispatchEvent(new InputEvent('input', { inputType: 'insertCompositionText', data: t,
                                                  isComposing: true }));
    field.dispatchEvent(new CompositionEvent('compositionend', { data: t }));
  }, text);
}

test('every way of typing: keys, text as input (insertText), a composition, a character code page 852 lacks',
     async () => {
  const { page, close } = await openPage({ initScripts: [presetStore(nameEntry.settings), nameEntry.clock] });
  try {
    await press(page, ['Enter']);
    await settled(page, () => page.type('\u017b\u00f3\u0142w '));
    await settled(page, () => page.insertText('\u0141o'));
    await page.insertText('\u20ac');  // the euro sign: not in code page 852, nothing for the program
    await settled(page, () => compose(page, '\u015b'));
    await press(page, ['Enter']);

    const want = runSim(nameEntry.settings, ['key Enter', 'wait 20000', 'type \u017b\u00f3\u0142w \u0141o\u015b',
                                             'key Enter'], nameEntry.simClock);
    expectEqual(want.settings, settingsFile('Tak', 1, 1, '\xbd\xa2\x88w \x9do\x98', 1), "the simulator's file");
    expectEqual(await readStore(page), want.settings, 'stored file');
    expectScreen(await readCanvas(page), want.screen, 'after the name entry');
    const field = await page.evaluate(() => {
      const f = document.getElementById('typing');
      return { value: f.value, selected: f.selectionStart === 0 && f.selectionEnd === f.value.length };
    });
    expect(!/[\u017b\u00f3\u0142w\u0141o\u015b]/.test(field.value) && field.selected,
           `the field after typing: ${JSON.stringify(field)}`);
  } finally {
    await close();
  }
});

'use strict';
// The page's sound and screenshot keys: cases of the page test (tests/web/page_test.js).

const {
  colourNumbers, decodePng, defaultSettings, expect, expectEqual, expectScreen, keyScript,
  openPage, press, readCanvas, reload, runSim, test,
} = require('../page_lib');

// The sound keys in the menu: the program never sees them (its screen is the simulator's for
// the keys around them alone), the loudness follows them, and a reload keeps it.
test('F8, F9 and F10 change the sound, not the program, and are kept', async () => {
  const { page, close } = await openPage();
  try {
    await page.evaluate(() => window.localStorage.removeItem('pelzak-sound'));
    await reload(page);
    const steps = [
      { key: 'F9', volume: 90, muted: false, loudness: 0.9 },
      { key: 'F9', volume: 80, muted: false, loudness: 0.8 },
      { key: 'F8', volume: 80, muted: true, loudness: 0 },
      { key: 'F8', volume: 80, muted: false, loudness: 0.8 },
      { key: 'F8', volume: 80, muted: true, loudness: 0 },
      { key: 'F10', volume: 90, muted: false, loudness: 0.9 },
      { key: 'Shift+F9', volume: 80, muted: false, loudness: 0.8 },
    ];
    await press(page, ['ArrowDown']);
    for (const s of steps) {
      await page.press(s.key);
      await page.waitFor((w) => window.pelzak.loudness === w, s.loudness, 5000)
        .catch(() => {});
      const got = await page.evaluate(() => ({ ...window.pelzak.sound, loudness: window.pelzak.loudness }));
      expectEqual(JSON.stringify(got), JSON.stringify({ volume: s.volume, muted: s.muted, loudness: s.loudness }),
                  `after ${s.key}`);
      const sign = await page.evaluate(() => window.pelzak.sign);
      expect(s.muted ? /wy\u0142\u0105czony|off/.test(sign) : sign.includes(`${s.volume} %`),
             `${s.key}: the sign "${sign}" says what changed`);
    }
    await press(page, ['ArrowDown']);
    const want = runSim(defaultSettings, keyScript(['ArrowDown', 'ArrowDown'])).screen;
    expectScreen(await readCanvas(page), want, 'the program saw only the arrows');

    await reload(page);
    const kept = await page.evaluate(() => ({ ...window.pelzak.sound, loudness: window.pelzak.loudness }));
    expectEqual(JSON.stringify(kept), JSON.stringify({ volume: 80, muted: false, loudness: 0.8 }), 'kept');
  } finally {
    await close();
  }
});

test('a damaged sound setting in the storage gives the full volume', async () => {
  const { page, close } = await openPage();
  try {
    await page.evaluate(() => window.localStorage.setItem('pelzak-sound', '{"volume": 400'));
    await reload(page);
    expectEqual(await page.evaluate(() => window.pelzak.loudness), 1, 'loudness');
  } finally {
    await close();
  }
});

// F12 offers the picture as a PNG download: the simulator's screen for the same keys, without
// the pointer, and the program never sees the key.
test('F12 offers the simulator\'s screen as a PNG', async () => {
  const { page, close } = await openPage();
  try {
    const keys = ['ArrowDown', 'ArrowDown'];
    await press(page, keys);
    await page.press('F12');
    await page.waitFor(() => window.pelzak.screenshots === 1);
    const shot = await page.evaluate(async () => {
      const { name, blob } = window.pelzak.screenshot;
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let text = '';
      for (const b of bytes) text += String.fromCharCode(b);
      return { name, png: btoa(text) };
    });
    expect(/^pelzak-\d{4}-\d\d-\d\d-\d{6}\.png$/.test(shot.name), `the name ${shot.name}`);
    const picture = decodePng(Buffer.from(shot.png, 'base64'));
    expectEqual(`${picture.width}x${picture.height}`, '640x480', 'size');
    const want = runSim(defaultSettings, keyScript(keys)).screen;
    expectScreen(colourNumbers(picture), want, 'the screenshot');
    await press(page, ['ArrowUp']);
    expectScreen(await readCanvas(page), runSim(defaultSettings, keyScript([...keys, 'ArrowUp'])).screen,
                 'the program never saw F12');
  } finally {
    await close();
  }
});

'use strict';
// Touch: cases of the page test (tests/web/page_test.js).

const {
  colourNumbers, decodePng, defaultSettings, expect, expectEqual, expectScreen,
  keyScript, openPage, pagePoint, readCanvas, readStore, run,
  runSim, settingsFile, settled, test, timeoutMs, viewports,
} = require('../page_lib');

// ---- Touch.

const phone = { width: 844, height: 390, ratio: 1, touch: true };

test('touch: the on-screen buttons, a tap on each menu row that opens a screen, Enter and Esc from the buttons',
     async () => {
  const { page, close } = await openPage(phone);
  try {
    const script = [];
    if (!run.engine.can.touchScreen) {
      // The driver cannot make the page see a touch screen: the first touch tells it. This one,
      // on the play area, is a click the menu does not take.
      console.log(`# ${run.engine.name}: no touch screen emulated; the page learns it from a first tap`);
      const p = await pagePoint(page, 100, 400);
      await settled(page, () => page.tap(p.x, p.y));
      script.push('wait 200', 'click 100 400');
    }
    const shown = await page.evaluate(() => ({
      touch: window.pelzak.touch,
      buttons: ['key-enter', 'key-esc', 'key-text'].map((id) => getComputedStyle(document.getElementById(id)).display),
    }));
    expectEqual(shown.touch, true, 'a touch device');
    expectEqual(shown.buttons.join(), 'block,block,block', 'the on-screen buttons');
    const controls = await page.box('#controls');
    const picture = await page.box('#screen');
    expect(controls.x >= picture.x + picture.width - 0.5 || controls.y >= picture.y + picture.height - 0.5,
           'the buttons lie outside the picture');

    // Each row that opens a screen of its own, left by the Esc button or shown again by Enter.
    const steps = [
      ['tap', 558, 203, 'a tap on "4. Pomoc"'], ['key-enter', 'Enter', 'the Enter button'],
      ['tap', 558, 123, 'a tap on "2. Poziom"'], ['tap', 558, 163, 'a tap on "3. Opcje"'],
      ['key-esc', 'Esc', 'the Esc button'],
    ];
    for (const [what, a, b, name] of steps) {
      if (what === 'tap') {
        const p = await pagePoint(page, a, b);
        await settled(page, () => page.tap(p.x, p.y));
        script.push('wait 200', `click ${a} ${b}`);
      } else {
        await settled(page, () => page.clickElement('#' + what));
        script.push('wait 200', `key ${a}`);
      }
      expectScreen(await readCanvas(page), runSim(defaultSettings, script).screen, name || b);
    }
  } finally {
    await close();
  }
});

// The touch buttons fit in every viewport the page is tested in, landscape phones and tablets
// too, each whole and with its whole label; none covers the picture; the full screen and
// keyboard buttons are drawn, not a font's glyph.
const touchViewports = [
  ...viewports,
  { w: 844, h: 390, ratio: 1 },    // a phone, landscape
  { w: 390, h: 844, ratio: 1 },    // the same, portrait
  { w: 1180, h: 820, ratio: 1 },   // a tablet, landscape
  { w: 820, h: 1180, ratio: 1 },   // the same, portrait
  { w: 844, h: 390, ratio: 3 },    // a phone's own pixels
];

async function buttonsOutside(page, v) {
  return page.evaluate(({ w, h }) => {
    const picture = document.getElementById('screen').getBoundingClientRect();
    const wrong = [];
    for (const b of document.querySelectorAll('#controls button')) {
      const box = b.getBoundingClientRect();
      if (getComputedStyle(b).display === 'none' || b.hidden) continue;
      const name = `${b.id} ${JSON.stringify([box.x, box.y, box.width, box.height])}`;
      if (box.x < -0.5 || box.y < -0.5 || box.right > w + 0.5 || box.bottom > h + 0.5) wrong.push(`${name} leaves the viewport`);
      if (b.scrollWidth > b.clientWidth || b.scrollHeight > b.clientHeight) wrong.push(`${name} cuts its label`);
      if (box.x < picture.right - 0.5 && box.right > picture.x + 0.5 && box.y < picture.bottom - 0.5 &&
          box.bottom > picture.y + 0.5) wrong.push(`${name} covers the picture`);
    }
    return wrong;
  }, { w: v.w, h: v.h });
}

test('touch: the on-screen buttons fit whole in every viewport, beside or under the picture; the full screen ' +
     'and keyboard buttons drawn', async () => {
  for (const ratio of [...new Set(touchViewports.map((v) => v.ratio))]) {
    const sized = touchViewports.filter((v) => v.ratio === ratio);
    const { page, close } = await openPage({ width: sized[0].w, height: sized[0].h, ratio, touch: true });
    try {
      if (!run.engine.can.touchScreen) {
        const p = await pagePoint(page, 100, 400);
        await settled(page, () => page.tap(p.x, p.y));
      }
      expectEqual(await page.evaluate(() => window.pelzak.touch), true, 'a touch device');
      for (const v of sized) {
        await page.resize(v.w, v.h);
        await page.waitFor(([w, h]) => window.pelzak.fit.width === w && window.pelzak.fit.height === h,
                           [v.w, v.h], timeoutMs);
        const wrong = await buttonsOutside(page, v);
        expect(wrong.length === 0, `${v.w} × ${v.h} at ${ratio}: ${wrong.join('; ')}`);
      }
      for (const id of ['fullscreen', 'key-text']) {
        const drawn = await page.evaluate((i) => {
          const b = document.getElementById(i);
          const svg = b.querySelector('svg');
          return { text: b.textContent.trim(), svg: svg !== null && svg.getBoundingClientRect().width > 0 };
        }, id);
        expect(drawn.svg && drawn.text === '', `#${id} is drawn: ${JSON.stringify(drawn)}`);
        const box = await page.box('#' + id);
        const shot = decodePng(await page.screenshot(box));
        const yellow = colourNumbers(shot).split('').filter((c) => c === 'e').length;
        expect(yellow > 10, `#${id}: ${yellow} pixels of its yellow drawing`);
      }
    } finally {
      await close();
    }
  }
});

test('touch: the options by taps (a left tap lowers, two fingers raise, "Zapisz opcje" saves)', async () => {
  const { page, close } = await openPage(phone);
  try {
    const point = (x, y) => pagePoint(page, x, y);
    const script = ['wait 200', 'click 558 163'];
    let at = await point(558, 163);  // "3. Opcje"
    await settled(page, () => page.tap(at.x, at.y));
    expectScreen(await readCanvas(page), runSim(defaultSettings, script).screen, 'a tap on "3. Opcje"');
    // The level's row lowered, raised twice; the countdown's raised; the sound switched; saved.
    const zones = [[250, 222, 'left'], [250, 222, 'right'], [250, 222, 'right'], [250, 242, 'right'],
                   [250, 202, 'left'], [250, 262, 'left']];
    for (const [x, y, button] of zones) {
      at = await point(x, y);
      if (button === 'left') {
        await settled(page, () => page.tap(at.x, at.y));
      } else {
        const off = await point(x + 20, y);
        await settled(page, () => page.touches([[[at.x, at.y]], [[off.x, off.y]]]));
      }
      script.push('wait 200', `click ${x} ${y} ${button}`);
      expectScreen(await readCanvas(page), runSim(defaultSettings, script).screen, `a ${button} tap at ${x}, ${y}`);
    }
    const want = runSim(defaultSettings, script).settings;
    expectEqual(want, settingsFile('Nie', 6, 4, '', 0), "the simulator's file");
    expectEqual(await readStore(page), want, 'stored file');
  } finally {
    await close();
  }
});

test('touch: swipes as cursor keys (the menu\'s and the options\' frames), the keyboard button opens the device\'s keyboard',
     async () => {
  const { page, close } = await openPage(phone);
  try {
    const centre = await pagePoint(page, 240, 240);
    // A swipe twice as long as the page's step is one key, as a long swipe's every step is.
    const swipe = (dx, dy) => page.touches([[[centre.x, centre.y], [centre.x + dx / 2, centre.y + dy / 2],
                                              [centre.x + dx, centre.y + dy]]]);
    const moves = { ArrowUp: [0, -30], ArrowDown: [0, 30], ArrowLeft: [-30, 0], ArrowRight: [30, 0] };
    const keys = ['ArrowDown', 'ArrowDown', 'ArrowUp', 'ArrowDown', 'Enter', 'ArrowRight', 'ArrowDown',
                  'ArrowRight', 'ArrowLeft', 'ArrowDown', 'ArrowDown', 'ArrowUp'];
    for (const key of keys) {
      await settled(page, () => (moves[key] ? swipe(...moves[key]) : page.clickElement('#key-enter')));
    }
    expectScreen(await readCanvas(page), runSim(defaultSettings, keyScript(keys)).screen, 'after the swipes');
    await settled(page, () => swipe(120, 0));  // four steps of one swipe: four keys
    expectScreen(await readCanvas(page),
                 runSim(defaultSettings, keyScript([...keys, 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight'])).screen,
                 'after a long swipe');

    await page.clickElement('#key-text');
    const field = await page.evaluate(() => ({ focus: document.activeElement.id,
                                              mode: document.activeElement.inputMode }));
    expectEqual(`${field.focus} ${field.mode}`, 'typing text', 'the field after the keyboard button');
  } finally {
    await close();
  }
});

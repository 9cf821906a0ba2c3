'use strict';
// The picture fitted to the viewport, and full screen: cases of the page test (tests/web/page_test.js).

const {
  colourNumbers, decodePng, defaultSettings, expect, expectEqual, expectNear,
  expectScreen, keyScript, openPage, press, readCanvas, runSim,
  test, timeoutMs, viewports,
} = require('../page_lib');

// ---- Fitting the viewport.


// Every block of whole × whole device pixels of the screenshot is one picture pixel's colour.
function expectBlocks(shot, pictureNumbers, whole, what) {
  const got = colourNumbers(shot);
  let wrong = 0;
  let first = '';
  for (let y = 0; y < shot.height; y++) {
    for (let x = 0; x < shot.width; x++) {
      const want = pictureNumbers[Math.floor(y / whole) * 640 + Math.floor(x / whole)];
      if (got[y * shot.width + x] !== want) {
        if (wrong++ === 0) first = `(${x},${y}) ${got[y * shot.width + x]} not ${want}`;
      }
    }
  }
  expect(wrong === 0, `${what}: ${wrong} device pixels are not their picture pixel's colour, first ${first}`);
}

// Smooth scaling keeps the colour in the middle of any picture pixel whose neighbours all have it.
function expectSharp(shot, pictureNumbers, factor, what) {
  const got = colourNumbers(shot);
  let checked = 0;
  let wrong = 0;
  let first = '';
  for (let py = 2; py < 478; py += 3) {
    for (let px = 2; px < 638; px += 3) {
      const c = pictureNumbers[py * 640 + px];
      let uniform = true;
      for (let dy = -2; dy <= 2 && uniform; dy++) {
        for (let dx = -2; dx <= 2 && uniform; dx++) uniform = pictureNumbers[(py + dy) * 640 + px + dx] === c;
      }
      if (!uniform) continue;
      const x = Math.floor((px + 0.5) * factor), y = Math.floor((py + 0.5) * factor);
      if (x >= shot.width || y >= shot.height) continue;
      checked++;
      if (got[y * shot.width + x] !== c && wrong++ === 0) first = `(${px},${py}) ${got[y * shot.width + x]} not ${c}`;
    }
  }
  expect(checked > 1000 && wrong === 0, `${what}: ${wrong} of ${checked} pixel middles blurred, first ${first}`);
}

async function checkFit(page, v) {
  const what = `${v.w} × ${v.h} at ${v.ratio}`;
  const box = await page.box('#screen');
  expectNear(box.width, v.css[0], 1, `${what}: the canvas's CSS width`);
  expectNear(box.height, v.css[1], 1, `${what}: the canvas's CSS height`);
  expect(box.x >= 0 && box.y >= 0 && box.x + box.width <= v.w + 0.5 && box.y + box.height <= v.h + 0.5,
         `${what}: the canvas leaves the viewport: ${JSON.stringify(box)}`);
  const fit = await page.evaluate(() => ({
    rendering: getComputedStyle(document.getElementById('screen')).imageRendering,
    width: document.getElementById('screen').width,
  }));
  const picture = await readCanvas(page);
  const clip = { x: box.x, y: box.y, width: box.width, height: box.height };
  const shot = decodePng(await page.screenshot(clip));
  if (v.whole) {
    expectEqual(fit.rendering, 'pixelated', `${what}: image-rendering`);
    expectBlocks(shot, picture, v.whole, what);
  } else {
    expectEqual(fit.width, 640 * v.backing, `${what}: the canvas's width in its own pixels`);
    expectSharp(shot, picture, shot.width / 640, what);
  }
}

test('the picture fills the viewport: whole factors where they fit, sharp bilinear elsewhere, again on resize',
     async () => {
  for (const ratio of [...new Set(viewports.map((v) => v.ratio))]) {
    const sized = viewports.filter((v) => v.ratio === ratio);
    const { page, close } = await openPage({ width: sized[0].w, height: sized[0].h, ratio });
    try {
      for (const v of sized) {
        await page.resize(v.w, v.h);
        // The page fits the picture at the resize event, which may come a frame after the size.
        await page.waitFor(([w, h]) => window.pelzak.fit.width === w && window.pelzak.fit.height === h,
                           [v.w, v.h], timeoutMs);
        await checkFit(page, v);
      }
    } finally {
      await close();
    }
  }
});

test('full screen from its button, F11 and Alt+Enter, without the program seeing the keys', async () => {
  const { page, close } = await openPage();
  try {
    const full = () => page.evaluate(() => document.fullscreenElement !== null);
    const waitFull = (on) => page.waitFor((o) => (document.fullscreenElement !== null) === o, on, timeoutMs);
    await page.clickElement('#fullscreen');
    await waitFull(true);
    await page.press('F11');
    await waitFull(false);
    await page.press('Alt+Enter');
    await waitFull(true);
    expect(await full(), 'full screen after Alt+Enter');
    await page.press('F11');
    await waitFull(false);
    // Neither F11 nor Alt+Enter reached the menu: Enter there would start a game.
    await press(page, ['ArrowDown']);
    expectScreen(await readCanvas(page), runSim(defaultSettings, keyScript(['ArrowDown'])).screen,
                 'the menu after full screen');
  } finally {
    await close();
  }
});

'use strict';
// The page hidden: what a close keeps kept, the game paused: cases of the page test
// (tests/web/page_test.js).

const {
  expect, expectEqual, expectScreen, nameEntry, openPage, pagePoint, polish, presetStore, press,
  readCanvas, readStore, runSim, setHidden, settled, test, timeoutMs,
} = require('../page_lib');
const { guardedScreens } = require('../guarded_screens');

test('a hidden page keeps what a close keeps and plays on: the name finished after it, the options left ' +
     'with Esc', async () => {
  for (const g of guardedScreens) {
    const kept = runSim(g.settings, [...g.script, 'wait 200', 'close'], g.clock).settings;
    const finished = runSim(g.settings, [...g.script, ...g.finishScript], g.clock);
    const { page, close } = await openPage({ initScripts: g.initScripts });
    try {
      await g.reach(page);
      await setHidden(page, true);
      const hidden = await page.evaluate(() => ({ kept: window.pelzak.kept, ended: window.pelzak.ended }));
      expectEqual(hidden.kept, 1, `${g.name}: keeps while hidden`);
      expectEqual(hidden.ended, false, `${g.name}: ended while hidden`);
      expectEqual(await readStore(page), kept, `${g.name}: the stored file while hidden`);
      await setHidden(page, false);
      await g.finish(page);
      expect(finished.settings !== kept, `${g.name}: the simulator's file after coming back is another`);
      expectEqual(await readStore(page), finished.settings, `${g.name}: the stored file after coming back`);
      expectScreen(await readCanvas(page), finished.screen, `${g.name}: the screen after coming back`);
    } finally {
      await close();
    }
  }
});

// ---- The pause while the page is hidden.

test('hidden, the game stands still and is silent; back, the page says "pauza" over the picture until the ' +
     'next click, then the game goes on to the simulator\'s end', async () => {
  const { page, close } = await openPage({ initScripts: [polish, presetStore(nameEntry.settings), nameEntry.clock] });
  try {
    await page.press('Enter');  // the game starts
    await page.waitFor(() => window.pelzak.frames > 0 && !window.pelzak.idle, null, timeoutMs);
    const rests = await page.evaluate(() => window.pelzak.idleRests);
    await setHidden(page, true);
    // The program rests while its clock stands still.
    await page.waitFor((r) => window.pelzak.idle && window.pelzak.idleRests > r, rests, timeoutMs);
    const before = await page.evaluate(() => ({ frames: window.pelzak.frames, rests: window.pelzak.idleRests }));
    const picture = await readCanvas(page);
    // Longer than a step of the snake and the countdown's second: nothing moves meanwhile.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const still = await page.evaluate(() => ({ frames: window.pelzak.frames, rests: window.pelzak.idleRests,
                                               paused: window.pelzak.paused, audio: window.pelzak.audio,
                                               ended: window.pelzak.ended }));
    expectEqual(JSON.stringify(still), JSON.stringify({ ...before, paused: true, audio: still.audio, ended: false }),
                'the page while hidden');
    expect(still.audio !== 'running', `the sound while hidden: ${still.audio}`);
    expectScreen(await readCanvas(page), picture, 'the picture while hidden');

    await setHidden(page, false);
    const back = await page.evaluate(() => {
      const shown = document.getElementById('paused');
      return { text: shown.textContent, visible: shown.getClientRects().length > 0, paused: window.pelzak.paused };
    });
    expectEqual(JSON.stringify(back), JSON.stringify({ text: 'pauza', visible: true, paused: true }),
                'back: what the page says');
    expectScreen(await readCanvas(page), picture, 'back: the picture');

    // A click the game passes over ends the pause; the game runs to the end of its name entry
    // as the simulator's, whose clock never stood still.
    const p = await pagePoint(page, 100, 400);
    await page.mouseMove(p.x, p.y);
    await page.mouseDown();
    await page.mouseUp();
    const after = await page.evaluate(() => ({ paused: window.pelzak.paused, rests: window.pelzak.idleRests,
                                               shown: document.getElementById('paused').getClientRects().length }));
    expectEqual(JSON.stringify(after), JSON.stringify({ paused: false, rests: after.rests, shown: 0 }),
                'after the click');
    // The game plays on, without a rest, up to its name entry.
    await page.waitFor((r) => window.pelzak.idle && window.pelzak.idleRests > r, after.rests, timeoutMs);
    await page.mouseMove(2, 2);  // off the canvas: no arrow
    await press(page, ['x', 'Enter']);
    const want = runSim(nameEntry.settings, ['key Enter', 'wait 20000', 'type x', 'key Enter'], nameEntry.simClock);
    expectEqual(await readStore(page), want.settings, 'the stored file after the game');
    expectScreen(await readCanvas(page), want.screen, 'after the name entry');
  } finally {
    await close();
  }
});

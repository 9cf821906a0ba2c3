'use strict';
// Offline, and two tabs: cases of the page test (tests/web/page_test.js).

const { serve } = require('../local_page');
const {
  defaultSettings, expect, expectEqual, expectScreen, keyScript, openPage,
  pageDir, polish, press, readCanvas, readStore, reload,
  run, runSim, test, timeoutMs, waitForStart,
} = require('../page_lib');

// ---- Offline, and two tabs.

test('offline: after a first visit the page starts with the server gone', async () => {
  const own = await serve(pageDir);  // an origin of its own, stopped below
  const { page, context, close } = await openPage({ url: own.url });
  try {
    await page.waitFor(() => window.pelzak.worker === 'ready' && navigator.serviceWorker.controller !== null,
                       null, timeoutMs).catch(async () => {
      // The first visit's page is not controlled until a reload.
      await reload(page);
      await page.waitFor(() => navigator.serviceWorker.controller !== null, null, timeoutMs);
    });
    own.close();
    await context.setOffline(true);
    await reload(page);
    expectScreen(await readCanvas(page), runSim(defaultSettings, []).screen, 'main screen offline');
    await press(page, ['ArrowDown', 'ArrowDown', 'Enter']);
    expectScreen(await readCanvas(page), runSim(defaultSettings, keyScript(['ArrowDown', 'ArrowDown', 'Enter'])).screen,
                 'the options offline');
    await page.waitFor(() => window.pelzak.audioNode !== null || window.pelzak.audio.startsWith('failed'),
                       null, timeoutMs);
    expectEqual(await page.evaluate(() => window.pelzak.audioNode !== null), true,
                'the speaker\'s worklet and synthesizer from the offline copy');
  } finally {
    own.close();
    await close();
  }
});

test('two tabs: the second offers to take over; the first then ends as on a close and the second plays',
     async () => {
  const { page, context, close } = await openPage({ initScripts: [polish] });
  try {
    const keys = ['ArrowDown', 'ArrowDown', 'Enter', 'ArrowRight', 'Escape'];
    await press(page, keys);
    const saved = runSim(defaultSettings, keyScript(keys)).settings;
    expectEqual(await readStore(page), saved, 'the first tab\'s file');

    const second = await context.newPage();
    await second.goto(run.server.url);
    await second.waitFor(() => window.pelzak && window.pelzak.elsewhere, null, timeoutMs);
    const message = await second.evaluate(() => document.getElementById('elsewhere').innerText);
    expect(/działa już w innej karcie/.test(message), `the second tab says: ${message}`);
    expectEqual(await second.evaluate(() => window.pelzak.frames), 0, 'frames drawn in the second tab');

    await second.clickElement('#take-over');
    await page.waitFor(() => window.pelzak.ended, null, timeoutMs);
    expectEqual(await page.evaluate(() => document.getElementById('end-status').dataset.status), '0',
                'the first tab\'s exit status');
    await waitForStart(second);
    expectScreen(await readCanvas(second), runSim(saved, []).screen, 'the second tab\'s main screen');
    const open = ['ArrowDown', 'ArrowDown', 'Enter'];
    await press(second, open);
    expectScreen(await readCanvas(second), runSim(saved, keyScript(open)).screen,
                 'the second tab\'s options, as the first saved them');
  } finally {
    await close();
  }
});

'use strict';
// The page's own texts in the player's language: cases of the page test (tests/web/page_test.js).

const {
  defaultSettings, expect, expectEqual, expectScreen, languages, openPage,
  readCanvas, run, runSim, settled, test, timeoutMs,
} = require('../page_lib');

// ---- The page's own texts in the player's language.

const languageCases = [
  { name: 'Polish first', tags: ['pl-PL', 'en-US'], lang: 'pl', notice: /dzia\u0142a ju\u017c w innej karcie/,
    takeOver: 'Graj w tej karcie', end: 'Koniec programu, kod wyj\u015bcia 255.', title: 'Pe\u0142ny ekran (F11)' },
  { name: 'Polish alone, no region', tags: ['pl'], lang: 'pl', notice: /dzia\u0142a ju\u017c w innej karcie/,
    takeOver: 'Graj w tej karcie', end: 'Koniec programu, kod wyj\u015bcia 255.', title: 'Pe\u0142ny ekran (F11)' },
  { name: 'English first, Polish second', tags: ['en-GB', 'pl'], lang: 'en', notice: /already running in another tab/,
    takeOver: 'Play in this tab', end: 'The program ended with exit status 255.', title: 'Full screen (F11)' },
  { name: 'German, no Polish', tags: ['de-DE'], lang: 'en', notice: /already running in another tab/,
    takeOver: 'Play in this tab', end: 'The program ended with exit status 255.', title: 'Full screen (F11)' },
];

test(`the page's own texts by the browser's languages, the game's screens Polish in each: ${
  languageCases.map((c) => c.name).join('; ')}`, async () => {
  const mainScreen = runSim(defaultSettings, []).screen;
  for (const c of languageCases) {
    const { page, context, close } = await openPage({ initScripts: [languages(c.tags)] });
    try {
      expectScreen(await readCanvas(page), mainScreen, `${c.name}: the main screen`);
      const own = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        title: document.getElementById('fullscreen').title,
        restart: document.getElementById('restart').textContent,
      }));
      expectEqual(own.lang, c.lang, `${c.name}: the page's language`);
      expectEqual(own.title, c.title, `${c.name}: the full screen button's title`);

      const second = await context.newPage();
      await second.goto(run.server.url);
      await second.waitFor(() => window.pelzak && window.pelzak.elsewhere, null, timeoutMs);
      const other = await second.evaluate(() => ({
        notice: document.getElementById('elsewhere').querySelector('p').textContent,
        button: document.getElementById('take-over').textContent,
      }));
      expect(c.notice.test(other.notice), `${c.name}: the other tab says ${other.notice}`);
      expectEqual(other.button, c.takeOver, `${c.name}: the take-over button`);
      await second.close();

      await settled(page, () => page.press('Control+Pause'));
      await page.press('ArrowDown');
      await page.waitFor(() => window.pelzak.ended, null, timeoutMs);
      expectEqual(await page.evaluate(() => document.getElementById('end-status').textContent), c.end,
                  `${c.name}: the end`);
    } finally {
      await close();
    }
  }
});

'use strict';
// The browser's page in headless Chromium: the time from the page's load to its first frame, and
// the tab's CPU while the main menu waits for input.
//
//   node bench/web_page_bench.js [--page DIR] [--loads N] [--idle-seconds S]
//
// DIR defaults to build-web/page (tools/build-web). Uses playwright-core from tests/web (npm ci
// --prefix tests/web). The load is timed from the navigation's start to the animation frame
// after the first picture reached the canvas (window.pelzak.firstShownMs). The idle CPU is the
// renderer's main-thread task time (DevTools Performance metrics, TaskDuration) and the renderer
// process's CPU time (SystemInfo.getProcessInfo), each per second of wall time, over S seconds
// in the menu.

const path = require('path');

const repo = path.resolve(__dirname, '..');
const { chromium } = require(path.join(repo, 'tests', 'web', 'node_modules', 'playwright-core'));
const { serve, chromiumFlags } = require(path.join(repo, 'tests', 'web', 'local_page'));

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const pageDir = path.resolve(option('--page', path.join(repo, 'build-web', 'page')));
const loads = Number(option('--loads', '10'));
const idleSeconds = Number(option('--idle-seconds', '10'));
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `median ${median.toFixed(1)}, min ${sorted[0].toFixed(1)}, max ${sorted[sorted.length - 1].toFixed(1)}`;
}

async function main() {
  // launch() starts the browser on a fresh profile of its own.
  const server = await serve(pageDir);
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumFlags });
  try {
    // Load to first frame, each load in a new tab of a new context (nothing cached).
    const shown = [];
    const drawn = [];
    for (let i = 0; i < loads; i++) {
      const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
      const page = await context.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => window.pelzak && window.pelzak.firstShownMs !== null);
      const t = await page.evaluate(() => window.pelzak);
      shown.push(t.firstShownMs);
      drawn.push(t.firstFrameMs);
      await context.close();
    }
    console.log(`load to first frame shown (ms, ${loads} loads): ${summary(shown)}`);
    console.log(`load to first picture on the canvas (ms): ${summary(drawn)}`);

    // Idle CPU in the main menu, and on a blank page for the browser's own share.
    const system = await browser.newBrowserCDPSession();
    const idleCpu = async (url, ready) => {
      const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
      const page = await context.newPage();
      await page.goto(url);
      await ready(page);
      await page.waitForTimeout(1000);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Performance.enable');
      const renderers = async () => {
        const { processInfo } = await system.send('SystemInfo.getProcessInfo');
        return processInfo.filter((p) => p.type === 'renderer').reduce((s, p) => s + p.cpuTime, 0);
      };
      const taskTime = async () => {
        const { metrics } = await cdp.send('Performance.getMetrics');
        return metrics.find((m) => m.name === 'TaskDuration').value;
      };
      const [task0, cpu0, wall0] = [await taskTime(), await renderers(), Date.now()];
      await page.waitForTimeout(idleSeconds * 1000);
      const [task1, cpu1, wall1] = [await taskTime(), await renderers(), Date.now()];
      await context.close();
      const wall = (wall1 - wall0) / 1000;
      return `${wall.toFixed(1)} s: main-thread tasks ${(100 * (task1 - task0) / wall).toFixed(2)} % ` +
             `of one core, renderer processes ${(100 * (cpu1 - cpu0) / wall).toFixed(2)} %`;
    };
    console.log('idle menu, ' + await idleCpu(server.url, (page) =>
      page.waitForFunction(() => window.pelzak && window.pelzak.idle)));
    console.log('blank page, ' + await idleCpu('about:blank', async () => {}));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});

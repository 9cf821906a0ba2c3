'use strict';
// The browser's page in headless Chromium and headless Firefox ESR, side by side: the time from
// the page's load to its first frame (cold, and from the service worker's cache), and the CPU
// that the whole browser spends while the main menu waits for input, beside the same browser
// showing a blank page for the same time, and the same after a key has started the page's sound.
//
//   node bench/web_page_bench.js [--page DIR] [--loads N] [--idle-seconds S] [--rounds R]
//                                [--engine chromium|firefox|both]
//
// DIR defaults to build-web/page (tools/build-web). Uses the page test's drivers from tests/web
// (PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/web). A load is timed from the navigation's
// start to the animation frame after the first picture reached the canvas
// (window.pelzak.firstShownMs): cold in a new context each time (nothing cached), then reloads
// of one context whose service worker holds the page. The idle CPU is the user and system time
// of every process of the browser (/proc/PID/stat of the benchmark's child processes and theirs)
// per second of wall time, over S seconds with one tab open: R times the menu, R times the menu
// after a key and R times a blank page, in turns, each figure the median of its R.

const fs = require('fs');
const path = require('path');

const repo = path.resolve(__dirname, '..');
const { launch } = require(path.join(repo, 'tests', 'web', 'browsers'));
const { serve } = require(path.join(repo, 'tests', 'web', 'local_page'));

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const pageDir = path.resolve(option('--page', path.join(repo, 'build-web', 'page')));
const loads = Number(option('--loads', '10'));
const idleSeconds = Number(option('--idle-seconds', '10'));
const rounds = Number(option('--rounds', '3'));
const engineChoice = option('--engine', 'both');
// Longer than the page's quiet time before its sound sleeps.
const quietMs = 4000;
const paths = { chromium: process.env.CHROMIUM || '/usr/bin/chromium',
                firefox: process.env.FIREFOX || '/usr/bin/firefox-esr' };

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `median ${median.toFixed(1)} ms (min ${sorted[0].toFixed(1)}, max ${sorted[sorted.length - 1].toFixed(1)})`;
}

// ---- CPU time of this process's descendants (the browser and its helpers), in seconds.
const ticks = 100;  // USER_HZ on Linux
function descendants() {
  const parents = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), { ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / ticks });
    } catch (e) {
      // the process ended meanwhile
    }
  }
  const ours = new Set([process.pid]);
  let grown = true;
  while (grown) {
    grown = false;
    for (const [pid, p] of parents) {
      if (!ours.has(pid) && ours.has(p.ppid)) {
        ours.add(pid);
        grown = true;
      }
    }
  }
  ours.delete(process.pid);
  return [...ours].map((pid) => ({ pid, cpu: parents.get(pid).cpu }));
}
// Processes that end during the span are left out of both ends.
function cpuSpan(before, after) {
  const start = new Map(before.map((p) => [p.pid, p.cpu]));
  return after.reduce((sum, p) => sum + (start.has(p.pid) ? p.cpu - start.get(p.pid) : 0), 0);
}

async function timedLoad(page) {
  await page.waitFor(() => window.pelzak && window.pelzak.firstShownMs !== null, null, 30000);
  return page.evaluate(() => window.pelzak.firstShownMs);
}

async function measure(engineName, server) {
  const engine = await launch(engineName, paths[engineName]);
  const out = { name: engine.version };
  try {
    const cold = [];
    for (let i = 0; i < loads; i++) {
      const context = await engine.newContext();
      const page = await context.newPage();
      await page.goto(server.url);
      cold.push(await timedLoad(page));
      await context.close();
    }
    out.cold = summary(cold);

    const context = await engine.newContext();
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitFor(() => window.pelzak && window.pelzak.worker === 'ready', null, 30000);
    const cached = [];
    for (let i = 0; i < loads + 1; i++) {
      await page.reload();
      const ms = await timedLoad(page);
      const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
      if (controlled && i > 0) cached.push(ms);  // the first reload may still fill the cache
    }
    await context.close();
    out.cached = cached.length ? summary(cached) : 'the service worker did not take the page';

    const idle = async (url, ready) => {
      const c = await engine.newContext();
      const p = await c.newPage();
      await p.goto(url);
      await ready(p);
      await new Promise((resolve) => setTimeout(resolve, 3000));  // start-up work settles
      const before = descendants();
      const began = Date.now();
      await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));
      const cpu = cpuSpan(before, descendants());
      const wall = (Date.now() - began) / 1000;
      await c.close();
      return 100 * cpu / wall;
    };
    // Menu and blank page in turns, the median of each: the browser's own background work comes
    // and goes. The menu once the offline copy is stored: the worker's first fill is not the
    // menu's cost. After a key (Shift, which the menu ignores) the page's sound has started; the
    // figure is taken from a few seconds later on, when a quiet page lets it sleep.
    const menuReady = (p) => p.waitFor(() => window.pelzak && window.pelzak.idle && window.pelzak.worker === 'ready',
                                       null, 30000);
    const menu = [];
    const afterKey = [];
    const blank = [];
    for (let i = 0; i < rounds; i++) {
      menu.push(await idle(server.url, menuReady));
      afterKey.push(await idle(server.url, async (p) => {
        await menuReady(p);
        await p.press('Shift');
        await p.waitFor(() => window.pelzak.audio !== 'none', null, 30000);
        await new Promise((resolve) => setTimeout(resolve, quietMs));
      }));
      blank.push(await idle('about:blank', async () => {}));
    }
    const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
    out.menu = median(menu);
    out.afterKey = median(afterKey);
    out.blank = median(blank);
  } finally {
    await engine.close();
  }
  return out;
}

async function main() {
  const server = await serve(pageDir);
  try {
    const names = engineChoice === 'both' ? ['chromium', 'firefox'] : [engineChoice];
    for (const name of names) {
      const r = await measure(name, server);
      console.log(`${r.name}: load to first frame, cold (${loads} loads): ${r.cold}`);
      console.log(`${r.name}: load to first frame from the service worker's cache: ${r.cached}`);
      console.log(`${r.name}: idle, ${rounds} × ${idleSeconds} s, the whole browser: main menu ${r.menu.toFixed(2)} % ` +
                  `of one core, blank page ${r.blank.toFixed(2)} %, difference ${(r.menu - r.blank).toFixed(2)} %; ` +
                  `the menu after a key ${r.afterKey.toFixed(2)} % (difference ${(r.afterKey - r.blank).toFixed(2)} %)`);
    }
  } finally {
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});

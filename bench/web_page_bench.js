'use strict';
// The browser's page in headless Chromium and headless Firefox ESR, side by side: the time from
// the page's load to its first frame (cold, and from the service worker's cache), and the CPU
// that the whole browser spends while the main menu waits for input, beside the same browser
// showing a blank page for the same time, and the same after a key has started the page's sound.
//
//   node bench/web_page_bench.js [--page DIR] [--loads N] [--idle-seconds S] [--rounds R]
//                                [--settle-seconds T] [--engine chromium|firefox|both]
//
// DIR defaults to build-web/page (tools/build-web). Uses the page test's drivers from tests/web
// (PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/web). A load is timed from the navigation's
// start to the animation frame after the first picture reached the canvas
// (window.pelzak.firstShownMs): cold in a new context each time (nothing cached), then reloads
// of one context whose service worker holds the page. The idle CPU is the run time of every
// thread of every process of the browser (/proc/PID/task/TID/schedstat of the benchmark's child
// processes and theirs, in nanoseconds: a clock tick of /proc/PID/stat is as large as the
// differences measured) per second of wall time, over S seconds with one tab open, and the
// times those threads were put on a core (wake-ups). Each span begins T seconds after the page
// is ready, when what its load left behind is over in both engines (the loader's connections
// closing, the offline copy's writes, the renderer's own burst after a load) and the page's sound
// has gone to sleep after a key: the figure is what the page costs while it stays open. R rounds
// of the menu, the menu after a key and a blank page, in turns whose order rotates from round to
// round, each figure the median of its R; the renderers' (content processes') part beside it.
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
const settleSeconds = Number(option('--settle-seconds', '12'));
const engineChoice = option('--engine', 'both');
const paths = { chromium: process.env.CHROMIUM || '/usr/bin/chromium',
                firefox: process.env.FIREFOX || '/usr/bin/firefox-esr' };

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
function summary(values) {
  return `median ${median(values).toFixed(1)} ms (min ${Math.min(...values).toFixed(1)}, max ${Math.max(...values).toFixed(1)})`;
}

// ---- Run time and wake-ups of this process's descendants (the browser and its helpers).
function readNumbers(file) {
  try {
    return fs.readFileSync(file, 'utf8').trim().split(' ').map(Number);
  } catch (e) {
    return null;  // the process or thread ended meanwhile
  }
}
// Whether a process draws pages: Chromium's renderers, Firefox's content processes for tabs.
function isRenderer(commandLine) {
  // Both rewrite their titles: the arguments are parted by spaces, not by NULs.
  const args = commandLine.split(/[\0 ]/).filter(Boolean);
  return args.includes('--type=renderer') ||
         (args.includes('-contentproc') && args[args.length - 1] === 'tab');
}
function descendants() {
  const parents = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) {
      // the process ended meanwhile
    }
  }
  const ours = new Set([process.pid]);
  let grown = true;
  while (grown) {
    grown = false;
    for (const [pid, ppid] of parents) {
      if (!ours.has(pid) && ours.has(ppid)) {
        ours.add(pid);
        grown = true;
      }
    }
  }
  ours.delete(process.pid);
  const threads = new Map();  // "pid/tid" → { ns, runs, renderer }
  for (const pid of ours) {
    let renderer = false;
    let tids = [];
    try {
      renderer = isRenderer(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
      tids = fs.readdirSync(`/proc/${pid}/task`);
    } catch (e) {
      continue;
    }
    for (const tid of tids) {
      // schedstat: time on a core (ns), time waiting for one, times put on one.
      const numbers = readNumbers(`/proc/${pid}/task/${tid}/schedstat`);
      if (numbers !== null) threads.set(`${pid}/${tid}`, { ns: numbers[0], runs: numbers[2], renderer });
    }
  }
  return threads;
}
// Threads that begin or end during the span are left out of both ends.
function cpuSpan(before, after) {
  const out = { ns: 0, runs: 0, rendererNs: 0 };
  for (const [id, t] of after) {
    const start = before.get(id);
    if (start === undefined) continue;
    out.ns += t.ns - start.ns;
    out.runs += t.runs - start.runs;
    if (t.renderer) out.rendererNs += t.ns - start.ns;
  }
  return out;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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
      await sleep(settleSeconds * 1000);
      const before = descendants();
      const began = process.hrtime.bigint();
      await sleep(idleSeconds * 1000);
      const span = cpuSpan(before, descendants());
      const wall = Number(process.hrtime.bigint() - began) / 1e9;
      await c.close();
      return { cpu: span.ns / 1e7 / wall, renderers: span.rendererNs / 1e7 / wall,
               wakeups: span.runs / wall };
    };
    // The menu once the offline copy is stored: the worker's first fill is not the menu's cost.
    // After a key (Shift, which the menu ignores) the page's sound has started, and has gone to
    // sleep again by the span's start.
    const menuReady = (p) => p.waitFor(() => window.pelzak && window.pelzak.idle && window.pelzak.worker === 'ready',
                                       null, 30000);
    const kinds = {
      menu: () => idle(server.url, menuReady),
      afterKey: () => idle(server.url, async (p) => {
        await menuReady(p);
        await p.press('Shift');
        await p.waitFor(() => window.pelzak.audio !== 'none', null, 30000);
      }),
      blank: () => idle('about:blank', async () => {}),
    };
    // In turns, the order rotating: the browser's own background work comes and goes, and a
    // context's closing runs on into the next span.
    const names = Object.keys(kinds);
    const spans = Object.fromEntries(names.map((n) => [n, []]));
    for (let i = 0; i < rounds; i++) {
      for (let j = 0; j < names.length; j++) {
        const name = names[(i + j) % names.length];
        spans[name].push(await kinds[name]());
      }
    }
    for (const n of names) {
      out[n] = Object.fromEntries(['cpu', 'renderers', 'wakeups'].map((k) => [k, median(spans[n].map((s) => s[k]))]));
      out[n].all = spans[n].map((s) => s.cpu);
    }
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
      const shown = (f) => `${f.cpu.toFixed(3)} % of one core (renderers ${f.renderers.toFixed(3)} %), ` +
                           `${f.wakeups.toFixed(0)} wake-ups/s [rounds: ${f.all.map((v) => v.toFixed(3)).join(' ')}]`;
      console.log(`${r.name}: idle, ${rounds} × ${idleSeconds} s from ${settleSeconds} s after ready, the whole browser (medians):`);
      console.log(`  main menu      ${shown(r.menu)}`);
      console.log(`  after a key    ${shown(r.afterKey)}`);
      console.log(`  blank page     ${shown(r.blank)}`);
      console.log(`  difference: menu ${(r.menu.cpu - r.blank.cpu).toFixed(3)} %, after a key ` +
                  `${(r.afterKey.cpu - r.blank.cpu).toFixed(3)} % of one core`);
    }
  } finally {
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});

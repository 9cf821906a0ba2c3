'use strict';
// What the page test's cases share (tests/web/cases/, run by tests/web/page_test.js): the run's
// options, pictures read and compared, the simulator run beside the page, the page opened,
// driven and read, and the checks.

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('./local_page');
const { launch } = require('./browsers');
const { audioTap, readTap, tapTones } = require('./audio_tap');

const repo = path.resolve(__dirname, '..', '..');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const pageDir = path.resolve(option('--page', path.join(repo, 'build-web', 'page')));
const simBuild = path.resolve(option('--sim-build', path.join(repo, 'build')));
const enginePaths = {
  chromium: option('--chromium', process.env.CHROMIUM || '/usr/bin/chromium'),
  firefox: option('--firefox', process.env.FIREFOX || '/usr/bin/firefox-esr'),
};
const engineChoice = option('--engine', 'both');
const engineNames = engineChoice === 'both' ? ['chromium', 'firefox'] : [engineChoice];
const only = option('--only', '');
const simProgram = path.join(simBuild, 'src', 'programs', 'sim', 'pelzak-sim');
const driverFile = path.join(simBuild, 'EGAVGA.BGI');

const storeKey = 'pelzak/pelzak.ini';
const timeoutMs = 30000;

// The 16 colours as the simulator's pictures hold them.
const palette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

// The settings files, as byte strings (one character per byte).
function settingsFile(sound, level, countdown, bestName, bestScore) {
  return `[Dzwiek]\r\n${sound}\r\n[Poziom]\r\n${level}\r\n[Odliczanie]\r\n${countdown}\r\n` +
         `[Najlepszy]\r\n${bestName}\r\n${bestScore}\r\n`;
}
const defaultSettings = settingsFile('Tak', 5, 3, '', 0);

// ---- Pictures.

// An 8-bit PNG, RGB or RGBA, not interlaced (pelzak-sim's screens, the browsers' screenshots):
// { width, height, rgb } with three bytes a pixel.
function decodePng(bytes) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 3;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) {
        throw new Error('not an 8-bit RGB or RGBA picture');
      }
      channels = body[9] === 6 ? 4 : 3;
    }
    if (type === 'IDAT') data.push(body);
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += a;
      if (filter === 2) value += b;
      if (filter === 3) value += (a + b) >> 1;
      if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = value & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; i++) pixels.copy(rgb, i * 3, i * channels, i * channels + 3);
  return { width, height, rgb };
}

// A picture's colour numbers, one hex digit per pixel ('x' for a colour outside the palette).
function colourNumbers({ width, height, rgb }) {
  let indices = '';
  for (let i = 0; i < width * height; i++) {
    const n = palette.indexOf((rgb[i * 3] << 16) | (rgb[i * 3 + 1] << 8) | rgb[i * 3 + 2]);
    indices += n < 0 ? 'x' : n.toString(16);
  }
  return indices;
}

// ---- The simulator.

// Runs pelzak-sim on a game folder holding this settings file; returns its screen (one hex digit
// per pixel), text screen, exit status and the settings file it left.
function runSim(settings, script, clock = '12:00:00.00') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pelzak-web-sim-'));
  try {
    fs.writeFileSync(path.join(dir, 'pelzak.ini'), Buffer.from(settings, 'latin1'));
    fs.copyFileSync(driverFile, path.join(dir, 'EGAVGA.BGI'));
    fs.writeFileSync(path.join(dir, 'script.txt'), script.join('\n') + '\n');
    const run = childProcess.spawnSync(simProgram, ['--script', 'script.txt', '--screen', 'screen.png',
                                                    '--trace', 'trace.txt', '--clock', clock], { cwd: dir });
    if (run.error) throw run.error;
    return {
      trace: fs.readFileSync(path.join(dir, 'trace.txt'), 'latin1'),
      screen: colourNumbers(decodePng(fs.readFileSync(path.join(dir, 'screen.png')))),
      text: run.stdout.toString('latin1'),
      status: run.status,
      settings: fs.readFileSync(path.join(dir, 'pelzak.ini')).toString('latin1'),
    };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The sim's script for keys pressed one after another, each after the program has settled.
const simKeyNames = { ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
                      Enter: 'Enter', Escape: 'Esc', Backspace: 'Backspace', Tab: 'Tab' };
function keyScript(keys) {
  return keys.flatMap((k) => ['wait 200', `key ${simKeyNames[k] || k}`]);
}

// ---- The page.

// The server and the engine of the run in progress.
const run = { server: null, engine: null };

// A page of a new context (nothing stored, nothing cached), started.
async function openPage({ initScripts = [], width, height, ratio, touch, url } = {}) {
  const context = await run.engine.newContext({ width, height, ratio, touch, initScripts });
  const page = await context.newPage();
  await page.goto(url || run.server.url);
  await waitForStart(page);
  return { page, context, errors: page.errors, close: () => context.close() };
}

async function waitForStart(page) {
  await page.waitFor(() => window.pelzak && window.pelzak.idle && window.pelzak.idleRests > 0,
                     null, timeoutMs);
}

// Where the browser's driver gives up on a reload, the failure says how far the page had got: a
// new document that has started tells a reload whose end the driver missed from one that never
// came, or one that hangs in the old document's closing.
async function reload(page) {
  const before = await page.evaluate(() => performance.timeOrigin);
  try {
    await page.reload();
  } catch (e) {
    const look = page.evaluate(() => ({
      timeOrigin: performance.timeOrigin, readyState: document.readyState,
      pelzak: JSON.stringify(window.pelzak || null,
                             (k, v) => (k === 'picture' || k === 'audioNode' ? undefined : v)),
    }));
    // A page that hangs is not read for ever: the failure is reported either way.
    let limit;
    const gone = new Promise((resolve) => { limit = setTimeout(() => resolve(null), 5000); });
    const seen = await Promise.race([look, gone]).catch(() => null);
    clearTimeout(limit);
    const note = seen === null ? 'the page could not be read then'
      : `the page then: ${seen.timeOrigin === before ? 'the old document' : 'a new document'}, ` +
        `${seen.readyState}, ${seen.pelzak}`;
    e.message += ` (${note})`;
    if (e.stack) e.stack += `\n    ${note}`;
    throw e;
  }
  await waitForStart(page);
}

// Does something, then waits until the program has dealt with it and waits for input again:
// the program rests until input comes, so a rest that began after the action began after the
// input was taken.
async function settled(page, action) {
  const before = await page.evaluate(() => window.pelzak.idleRests);
  await action();
  await page.waitFor((b) => window.pelzak.ended || (window.pelzak.idle && window.pelzak.idleRests > b),
                     before, timeoutMs);
}

async function press(page, keys) {
  for (const key of keys) await settled(page, () => page.press(key));
}

// The program's picture as colour numbers, one hex digit per pixel.
function readCanvas(page) {
  return page.evaluate((colours) => {
    const data = window.pelzak.picture.getContext('2d').getImageData(0, 0, 640, 480).data;
    let out = '';
    for (let i = 0; i < data.length; i += 4) {
      const n = colours.indexOf((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      out += n < 0 ? 'x' : n.toString(16);
    }
    return out;
  }, palette);
}

function readStore(page) {
  return page.evaluate((key) => window.localStorage.getItem(key), storeKey);
}

// Where a surface pixel's centre is on the page.
async function pagePoint(page, x, y) {
  const box = await page.box('#screen');
  return { x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 480 };
}

// Sets the stored settings before the page's own scripts run, on the first visit only.
function presetStore(bytes) {
  return [({ key, value }) => {
    if (window.localStorage.getItem(key) === null) window.localStorage.setItem(key, value);
  }, { key: storeKey, value: bytes }];
}

// The languages the browser names first, before the page's own scripts run.
function languages(tags) {
  return [(list) => {
    Object.defineProperty(Navigator.prototype, 'languages', { get: () => list, configurable: true });
    Object.defineProperty(Navigator.prototype, 'language', { get: () => list[0], configurable: true });
  }, tags];
}
const polish = languages(['pl-PL', 'pl', 'en']);

// The page told it is hidden, or shown again, as a switch of tabs or apps tells it.
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { get: () => (h ? 'hidden' : 'visible'),
                                                         configurable: true });
    Object.defineProperty(document, 'hidden', { get: () => h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Level 1 and a clock that puts the first food ahead of the snake: the snake eats it, runs into
// the right edge, and the score 1 beats the stored 0. The simulator starts 1.15 s before that
// food is placed.
const nameEntry = {
  settings: settingsFile('Tak', 1, 1, '', 0),
  clock: [(ms) => { Date.now = () => ms; }, Date.UTC(2000, 0, 1, 12, 0, 1, 390)],
  simClock: '12:00:00.24',
};

// Viewports in CSS pixels, the device-pixel ratio, and the picture's CSS size there: a whole
// factor of device pixels (whole) where one fills the room beside the controls' column (48 CSS
// pixels) to within 8 %, else the largest 4:3 size, drawn sharp bilinear from the next whole
// factor (backing: the canvas's own pixels per picture pixel).
const viewports = [
  { w: 1400, h: 1000, ratio: 1, css: [1280, 960], whole: 2 },
  { w: 1920, h: 950, ratio: 1, css: [1266.67, 950], backing: 2 },   // a maximized 1080p browser
  { w: 1366, h: 650, ratio: 1, css: [866.67, 650], backing: 2 },    // a laptop's browser
  { w: 1328, h: 480, ratio: 1, css: [640, 480], whole: 1 },
  { w: 640, h: 480, ratio: 1, css: [592, 444], backing: 1 },        // smaller than the picture
  { w: 1000, h: 700, ratio: 2, css: [933.33, 700], backing: 3 },
  { w: 1328, h: 960, ratio: 1.5, css: [1280, 960], whole: 3 },
];

// ---- Checks.

class Failure extends Error {}

function expect(condition, message) {
  if (!condition) throw new Failure(message);
}

function expectEqual(got, want, what) {
  expect(got === want, `${what}: got ${JSON.stringify(got)}, want ${JSON.stringify(want)}`);
}

function expectNear(got, want, tolerance, what) {
  expect(Math.abs(got - want) <= tolerance, `${what}: got ${got}, want ${want} ± ${tolerance}`);
}

// Pixel by pixel; skip(x, y) leaves pixels out.
function expectScreen(got, want, what, skip = () => false) {
  expectEqual(got.length, want.length, `${what}: pixel count`);
  let wrong = 0;
  const first = [];
  for (let i = 0; i < want.length; i++) {
    const x = i % 640, y = Math.floor(i / 640);
    if (skip(x, y) || got[i] === want[i]) continue;
    wrong++;
    if (first.length < 5) first.push(`(${x},${y}) ${got[i]} not ${want[i]}`);
  }
  expect(wrong === 0, `${what}: ${wrong} pixels differ from the simulator's, ${first.join(', ')}`);
}

// ---- The cases, registered by the case files (tests/web/cases/).

const cases = [];
function test(name, fn, needs = []) {
  cases.push({ name, run: fn, needs });
}

module.exports = {
  Failure, audioTap, cases, colourNumbers, decodePng, defaultSettings,
  driverFile, engineChoice, engineNames, enginePaths, expect, expectEqual,
  expectNear, expectScreen, keyScript, languages, nameEntry, only,
  openPage, option, pageDir, pagePoint, palette, polish,
  presetStore, press, readCanvas, readStore, readTap, reload,
  repo, run, runSim, setHidden, settingsFile, settled,
  simBuild, simKeyNames, simProgram, storeKey, tapTones, test,
  timeoutMs, viewports, waitForStart,
};

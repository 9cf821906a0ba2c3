'use strict';
// The browser's page in headless Chromium and headless Firefox ESR: keys, clicks, taps, typed
// text and reloads as a player makes them, the picture read back pixel by pixel and compared
// with pelzak-sim's screen for the same input, the picture fitted to the viewport, the settings
// file in the browser's store, the offline start, two tabs, and the end of the program.
//
//   node tests/web/page_test.js [--page DIR] [--sim-build DIR] [--engine chromium|firefox|both]
//                               [--chromium PATH] [--firefox PATH] [--only TEXT]
//
// DIR defaults: build-web/page (tools/build-web) and build (pelzak-sim and EGAVGA.BGI). A check
// that an engine cannot make (touch, in Firefox) is reported as skipped, with the reason.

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
const simProgram = path.join(simBuild, 'src', 'platform', 'sim', 'pelzak-sim');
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

let server = null;
let engine = null;

// A page of a new context (nothing stored, nothing cached), started.
async function openPage({ initScripts = [], width, height, ratio, touch, url } = {}) {
  const context = await engine.newContext({ width, height, ratio, touch, initScripts });
  const page = await context.newPage();
  await page.goto(url || server.url);
  await waitForStart(page);
  return { page, context, errors: page.errors, close: () => context.close() };
}

async function waitForStart(page) {
  await page.waitFor(() => window.pelzak && window.pelzak.idle && window.pelzak.idleRests > 0,
                     null, timeoutMs);
}

async function reload(page) {
  await page.reload();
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

// ---- The cases.

const cases = [];
function test(name, run, needs = []) {
  cases.push({ name, run, needs });
}

// What a check needs that not every engine can do; the engine's reason when it cannot.
const reasons = {
  cdp: 'key events with AltGr need the DevTools protocol',
  sound: 'the browser opens no sound device here, so its audio never runs (the offline rendering checks the worklet)',
};

test('first visit: the main screen, the default file stored, the field for typing focused, the page in Polish',
     async () => {
  const { page, errors, close } = await openPage({ initScripts: [polish] });
  try {
    const want = runSim(defaultSettings, []);
    expectScreen(await readCanvas(page), want.screen, 'main screen');
    expectEqual(await readStore(page), defaultSettings, 'stored file');
    const shown = await page.evaluate(() => ({
      focus: document.activeElement.id,
      selected: document.activeElement.selectionStart === 0 &&
                document.activeElement.selectionEnd === document.activeElement.value.length &&
                document.activeElement.value.length > 0,
      lang: document.documentElement.lang,
      translate: document.documentElement.getAttribute('translate'),
      touchButtons: getComputedStyle(document.getElementById('key-enter')).display,
    }));
    expectEqual(shown.focus, 'typing', 'focus');
    // No caret: its blinking would keep the idle page busy.
    expect(shown.selected, 'the field\'s text is selected whole');
    expectEqual(shown.lang, 'pl', 'the page\'s language');
    expectEqual(shown.translate, 'no', 'translate');
    expectEqual(shown.touchButtons, 'none', 'the touch buttons without touch');
    expectEqual(errors.join('; '), '', 'page errors');
  } finally {
    await close();
  }
});

const keyCases = [
  { name: 'cursor keys move the menu highlight', keys: ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowUp'] },
  { name: 'Enter on "3. Opcje" opens the options dialog', keys: ['ArrowDown', 'ArrowDown', 'Enter'] },
  { name: 'Enter on "4. Pomoc" shows the help text', keys: ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'] },
  { name: 'the options dialog steered with cursor keys',
    keys: ['ArrowDown', 'ArrowDown', 'Enter', 'ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowDown', 'ArrowRight'] },
];
test(`keys as the simulator's: ${keyCases.map((c) => c.name).join('; ')}`, async () => {
  const { page, close } = await openPage();
  try {
    for (const c of keyCases) {
      await page.evaluate(() => window.localStorage.clear());
      await reload(page);
      await press(page, c.keys);
      expectScreen(await readCanvas(page), runSim(defaultSettings, keyScript(c.keys)).screen, c.name);
    }
  } finally {
    await close();
  }
});

test('waiting in the menu, the options and the help, the program rests until input comes', async () => {
  const { page, close } = await openPage();
  try {
    for (const keys of [[], ['ArrowDown', 'ArrowDown', 'Enter'], ['Escape', 'ArrowDown', 'Enter']]) {
      await press(page, keys);
      const before = await page.evaluate(() => window.pelzak.idleRests);
      await new Promise((resolve) => setTimeout(resolve, 1500));
      const after = await page.evaluate(() => ({ rests: window.pelzak.idleRests, idle: window.pelzak.idle }));
      expect(after.idle && after.rests === before,
             `after ${keys.join(' ') || 'the start'}: ${after.rests - before} rests ended without input`);
    }
  } finally {
    await close();
  }
});

// The driver's arrow: '#' black, 'o' white, '.' the screen.
const arrow = [
  '##..............', '#o#.............', '#oo#............', '#ooo#...........',
  '#oooo#..........', '#ooooo#.........', '#oooooo#........', '#ooooooo#.......',
  '#oooooooo#......', '#ooooo#####.....', '#oo#oo#.........', '#o#.#oo#........',
  '##..#oo#........', '.....#oo#.......', '.....#oo#.......', '......####......',
];

test('the mouse: the arrow drawn at the pointer, a click on "4. Pomoc", the arrow gone off the canvas',
     async () => {
  const { page, close } = await openPage();
  try {
    const at = await pagePoint(page, 100, 120);
    await settled(page, () => page.mouseMove(at.x, at.y));
    const screen = await readCanvas(page);
    const want = runSim(defaultSettings, ['mouse 100 120']).screen;
    const inArrow = (x, y) => x >= 100 && x < 116 && y >= 120 && y < 136;
    expectScreen(screen, want, 'around the arrow', inArrow);
    const wantArrow = want.split('').map((c, i) => {
      const x = i % 640, y = Math.floor(i / 640);
      if (!inArrow(x, y)) return c;
      const a = arrow[y - 120][x - 100];
      return a === '#' ? '0' : a === 'o' ? 'f' : c;
    }).join('');
    expectScreen(screen, wantArrow, 'the arrow');

    const row = await pagePoint(page, 558, 203);
    await settled(page, () => page.mouseMove(row.x, row.y));
    await settled(page, async () => {
      await page.mouseDown();
      await new Promise((resolve) => setTimeout(resolve, 20));
      await page.mouseUp();
    });
    await settled(page, () => page.mouseMove(2, 2));  // off the canvas: no arrow
    expectScreen(await readCanvas(page),
                 runSim(defaultSettings, ['mouse 100 120', 'wait 200', 'click 558 203']).screen,
                 'after the click');
  } finally {
    await close();
  }
});

test('clicks with no hold choose a row; a fast jump of the pointer leaves the highlight where it was',
     async () => {
  const { page, close } = await openPage();
  try {
    // The pointer on "1. Nowa gra", then at once at the far left edge: the menu takes no row
    // there, so the highlight stays; an x read before the jump must not meet a y read after it.
    const first = await pagePoint(page, 558, 83);
    const edge = await pagePoint(page, 0, 470);
    const nearArrow = (x, y) => x < 16 && y >= 470;
    const want = runSim(defaultSettings, ['mouse 558 83', 'wait 200', 'mouse 0 470']).screen;
    for (let i = 0; i < 20; i++) {
      await settled(page, () => page.mouseMove(first.x, first.y));
      await settled(page, () => page.mouseMove(edge.x, edge.y));
      expectScreen(await readCanvas(page), want, `the highlight after jump ${i + 1}`, nearArrow);
    }
    // Press and release in one go, as a touchpad's tap-to-click sends them.
    const help = await pagePoint(page, 558, 203);
    await settled(page, () => page.click(help.x, help.y));
    await settled(page, () => page.mouseMove(2, 2));
    expectScreen(await readCanvas(page),
                 runSim(defaultSettings, ['mouse 558 203', 'press left', 'release left']).screen,
                 'after a click with no hold on "4. Pomoc"');
  } finally {
    await close();
  }
});

test('options changed in the dialog are stored, and read again after a reload', async () => {
  const { page, close } = await openPage();
  try {
    const keys = ['ArrowDown', 'ArrowDown', 'Enter', 'ArrowDown', 'ArrowRight', 'ArrowRight',
                  'ArrowDown', 'ArrowLeft', 'Escape'];
    await press(page, keys);
    const want = runSim(defaultSettings, keyScript(keys));
    expect(want.settings !== defaultSettings, 'the keys change the settings');
    expectEqual(await readStore(page), want.settings, 'stored file');
    expectScreen(await readCanvas(page), want.screen, 'after the dialog');

    await reload(page);
    expectScreen(await readCanvas(page), runSim(want.settings, []).screen, 'main screen after the reload');
    const open = ['ArrowDown', 'ArrowDown', 'Enter'];
    await press(page, open);
    expectScreen(await readCanvas(page), runSim(want.settings, keyScript(open)).screen,
                 'the dialog after the reload');
  } finally {
    await close();
  }
});

// CDP's key events, for what a US keyboard cannot type: a character typed with the right Alt
// key held (its own keydown first, then the character with Alt) and with AltGr as Windows sends
// it (Ctrl and Alt with the character).
async function sendKey(cdp, { key, code, text, modifiers = 0, up = true }) {
  const base = { key, code, modifiers, windowsVirtualKeyCode: 0 };
  await cdp.send('Input.dispatchKeyEvent',
                 text ? { ...base, type: 'keyDown', text, unmodifiedText: text } : { ...base, type: 'rawKeyDown' });
  if (up) await cdp.send('Input.dispatchKeyEvent', { ...base, type: 'keyUp' });
}
const altGraph = { key: 'AltGraph', code: 'AltRight' };
const alt = 1;
const ctrlAltShift = 2 | 1 | 8;

test('a best score typed in the name entry with AltGr and Backspace is kept over a reload', async () => {
  const { page, close } = await openPage({ initScripts: [presetStore(nameEntry.settings), nameEntry.clock] });
  try {
    await press(page, ['Enter']);  // the game, up to the name entry's wait
    const cdp = await page.cdp();
    await settled(page, () => sendKey(cdp, { key: '\u017b', code: 'KeyZ', text: '\u017b', modifiers: ctrlAltShift }));
    await sendKey(cdp, { ...altGraph, up: false });  // nothing for the program yet
    await settled(page, () => sendKey(cdp, { key: '\u00f3', code: 'KeyO', text: '\u00f3', modifiers: alt }));
    await settled(page, () => sendKey(cdp, { key: '\u0142', code: 'KeyL', text: '\u0142', modifiers: alt }));
    await cdp.send('Input.dispatchKeyEvent', { ...altGraph, type: 'keyUp' });
    await press(page, ['w', 'x', 'Backspace', 'Enter']);

    const want = runSim(nameEntry.settings, ['key Enter', 'wait 20000', 'type \u017b\u00f3\u0142wx',
                                             'key Backspace', 'key Enter'], nameEntry.simClock);
    expectEqual(want.settings, settingsFile('Tak', 1, 1, '\xbd\xa2\x88w', 1), "the simulator's file");
    expectEqual(await readStore(page), want.settings, 'stored file');
    expectScreen(await readCanvas(page), want.screen, 'after the name entry');
    const sound = await page.evaluate(() => ({ audio: window.pelzak.audio, tones: window.pelzak.tones }));
    expectEqual(sound.audio, 'running', 'the sound after the first key');
    expect(sound.tones.includes(Math.floor(1193181 / 6000)), `the food's 6000 Hz: ${sound.tones}`);

    await reload(page);
    expectScreen(await readCanvas(page), runSim(want.settings, []).screen, 'main screen after the reload');
  } finally {
    await close();
  }
}, ['cdp']);

// The tones of the speaker's changes { ms, on, divisor }: each on to the next off, with its
// frequency as the timer's divisor makes it.
function pairTones(changes) {
  const found = [];
  let on = null;
  for (const c of changes) {
    if (c.on && on === null) on = { ms: c.ms, hz: 1193181 / c.divisor };
    if (!c.on && on !== null) {
      found.push({ startMs: on.ms, ms: c.ms - on.ms, hz: on.hz });
      on = null;
    }
  }
  return found;
}

// The tones of a simulator's trace, whose sound_on gives the frequency in Hz.
function traceTones(trace) {
  const changes = [];
  for (const line of trace.split('\n')) {
    const [ms, call, hz] = line.split(' ');
    if (call === 'sound_on') changes.push({ ms: Number(ms), on: true, divisor: Math.floor(1193181 / Number(hz)) });
    if (call === 'sound_off') changes.push({ ms: Number(ms), on: false, divisor: 0 });
  }
  return pairTones(changes);
}

// The stream's frames from the call at from to the call at to, and whether a new run starts
// between them: the worklet keeps the page's spacing within a run of changes less than a second
// apart, and starts a run when its first change arrives, on the stream's own clock (clock: the
// stream's seconds per second of the page's; Firefox's stand-in device runs a few per cent slow).
function streamFrames(calls, from, to, rate, clock) {
  let frames = 0;
  let newRun = false;
  for (let k = from; k < to; k++) {
    const gap = calls[k + 1].ms - calls[k].ms;
    newRun ||= gap >= 1000;
    frames += gap * rate / 1000 * (gap >= 1000 ? clock : 1);
  }
  return { frames, newRun };
}

// A tone's edge moves when its change reaches the audio thread later than its frame; a run's
// first change sounds in the first quantum rendered after it arrives, and the thread renders a
// whole device buffer at a time (10 ms in both headless engines), so a run's start moves by up
// to that. The stream's clock is known only as its average over the whole tap: Firefox's
// stand-in device, loaded by other work, strays from it by up to a per cent for seconds at a
// time, so a run that starts seconds after the one before may move by that share of the gap
// too. The pitch is the synthesizer's own.
const toneMsTolerance = 12;
const runStartMsTolerance = 25;
const runStartClockStray = 0.01;

// Holds the page's fetch of the synthesizer until the program has made count speaker changes, as a
// slow network would: the sound's start then waits for it.
function holdSynth(count) {
  const fetchNow = window.fetch.bind(window);
  window.fetch = (url, ...rest) => {
    if (!String(url).endsWith('speaker-synth.wasm')) return fetchNow(url, ...rest);
    return new Promise((resolve) => {
      const check = () => (window.pelzakTap.calls.length >= count ? resolve(fetchNow(url, ...rest))
                                                                  : setTimeout(check, 20));
      check();
    });
  };
}

// sound: the settings' sound; held: how many of the game's tones are made before the synthesizer
// arrives (kept by the page, they play together when it comes, spaced as made).
const speakerCases = [
  { sound: 'Tak', held: 0 },
  { sound: 'Tak', held: 2 },
  { sound: 'Nie', held: 0 },
];

test('the speaker through the page\'s synthesizer: a game\'s tones at their pitches and lengths, made as the ' +
     'simulator\'s and spaced in the stream as made, silence between and after them, none lost while the ' +
     'synthesizer loads; with the sound off, none', async () => {
  for (const { sound, held } of speakerCases) {
    const settings = settingsFile(sound, 1, 1, '', 0);
    const initScripts = [presetStore(settings), nameEntry.clock, [audioTap]];
    if (held > 0) initScripts.push([holdSynth, 2 * held]);
    const { page, close } = await openPage({ initScripts });
    const what = `sound ${sound}, ${held} tones before the synthesizer`;
    try {
      await press(page, ['Enter']);  // the game, up to the name entry's wait
      const want = traceTones(runSim(settings, ['key Enter', 'wait 20000'], nameEntry.simClock).trace);
      const tap = await readTap(page);
      const got = tapTones(tap);
      if (sound === 'Nie') {
        expectEqual(want.length, 0, 'the simulator\'s tones with the sound off');
        expectEqual(got.length, 0, 'tones played with the sound off');
        expectEqual(tap.calls.length, 0, 'speaker calls with the sound off');
        continue;
      }
      expectEqual(tap.rate, 48000, 'the sound\'s rate');
      expect(want.length > held + 2, `the simulator's game has tones: ${JSON.stringify(want)}`);
      const made = pairTones(tap.calls);
      expectEqual(JSON.stringify(made.map((t) => t.hz)), JSON.stringify(want.map((t) => t.hz)),
                  'the pitches of the tones the page was asked for');
      // Any sound besides the tones, between them or after the last, would be a tone of its own.
      const shown = JSON.stringify(got.map((t) => [Math.round(t.ms), Math.round(t.hz)]));
      expectEqual(got.length, want.length, `${what}: tones played (${shown})`);
      const onCalls = tap.calls.map((c, k) => (c.on ? k : -1)).filter((k) => k >= 0);
      want.forEach((w, i) => {
        expectNear(got[i].hz, w.hz, w.hz * 0.005, `${what}: tone ${i}'s frequency`);
        expectNear(got[i].ms, w.ms, toneMsTolerance, `${what}: tone ${i}'s length in ms`);
        // The first tone after the held ones sounds when it comes, after them.
        if (i === 0 || i === held) return;
        const [from, to] = [onCalls[i - 1], onCalls[i]];
        const { frames, newRun } = streamFrames(tap.calls, from, to, tap.rate, tap.clock);
        expectNear((got[i].start - got[i - 1].start) * 1000 / tap.rate, frames * 1000 / tap.rate,
                   newRun ? runStartMsTolerance + runStartClockStray * (tap.calls[to].ms - tap.calls[from].ms)
                          : toneMsTolerance,
                   `${what}: tone ${i}'s start after tone ${i - 1}'s, in ms`);
      });
      if (held > 0) {
        expect(got[held].start > got[held - 1].start + got[held - 1].frames,
               `${what}: the tone after the held ones follows them`);
      }
    } finally {
      await close();
    }
  }
}, ['sound']);

test('the sound sleeps while the menu waits and nothing sounds, after a key that the menu ignores too, and the next ' +
     'key wakes it', async () => {
  const { page, close } = await openPage();
  try {
    for (const round of ['first', 'second']) {
      await page.press('Shift');
      await page.waitFor(() => window.pelzak.audio === 'running', null, timeoutMs);
      await page.waitFor(() => window.pelzak.audio === 'suspended', null, timeoutMs);
      expectEqual(await page.evaluate(() => window.pelzak.idle), true, `the menu waits after the ${round} key`);
    }
  } finally {
    await close();
  }
}, ['sound']);

test('the page\'s worklet and synthesizer in the engine, rendered offline: two tones at their pitches and lengths, ' +
     'silence after them', async () => {
  const { page, close } = await openPage();
  try {
    const made = [[0, true, 198], [50, false, 0], [100, true, 298], [200, false, 0]];
    const samples = await page.evaluate(async (changes) => {
      const context = new OfflineAudioContext(1, 48000 * 0.4, 48000);
      await context.audioWorklet.addModule('speaker-worklet.js');
      const synth = await (await fetch('speaker-synth.wasm')).arrayBuffer();
      const node = new AudioWorkletNode(context, 'pelzak-speaker', {
        numberOfInputs: 0, outputChannelCount: [1], processorOptions: { synth, volume: 0.15 },
      });
      node.connect(context.destination);
      // The changes reach the audio thread before the rendering starts, which runs past messages.
      for (const [timeMs, on, divisor] of changes) node.port.postMessage({ timeMs, on, divisor });
      await new Promise((resolve) => setTimeout(resolve, 300));
      return Array.from((await context.startRendering()).getChannelData(0));
    }, made);
    const got = tapTones({ quanta: [{ frame: 0, samples }], rate: 48000 });
    expectEqual(got.length, 2, `tones rendered (${JSON.stringify(got)})`);
    [[50, 1193181 / 198], [100, 1193181 / 298]].forEach(([ms, hz], i) => {
      expectNear(got[i].hz, hz, hz * 0.005, `tone ${i}'s frequency`);
      expectNear(got[i].ms, ms + 0.25, 0.25, `tone ${i}'s length in ms, with its fade out`);
    });
    expectNear((got[1].start - got[0].start) / 48, 100, 0.02, 'from tone to tone, in ms');
    expect(Math.max(...samples.map(Math.abs)) <= 0.15 + 1e-6, 'the loudness the page asks for');
  } finally {
    await close();
  }
});

// Text from an input method: the composition's events as the browser sends them on the field
// that has the focus, with the composed text in its last one.
function compose(page, text) {
  return page.evaluate((t) => {
    const field = document.activeElement;
    field.dispatchEvent(new CompositionEvent('compositionstart', { data: '' }));
    field.dispatchEvent(new InputEvent('beforeinput', { inputType: 'insertCompositionText', data: t,
                                                        isComposing: true, cancelable: true }));
    field.value = t;
    field.dispatchEvent(new InputEvent('input', { inputType: 'insertCompositionText', data: t,
                                                  isComposing: true }));
    field.dispatchEvent(new CompositionEvent('compositionend', { data: t }));
  }, text);
}

test('every way of typing: keys, text as input (insertText), a composition, a character code page 852 lacks',
     async () => {
  const { page, close } = await openPage({ initScripts: [presetStore(nameEntry.settings), nameEntry.clock] });
  try {
    await press(page, ['Enter']);
    await settled(page, () => page.type('\u017b\u00f3\u0142w '));
    await settled(page, () => page.insertText('\u0141o'));
    await page.insertText('\u20ac');  // the euro sign: not in code page 852, nothing for the program
    await settled(page, () => compose(page, '\u015b'));
    await press(page, ['Enter']);

    const want = runSim(nameEntry.settings, ['key Enter', 'wait 20000', 'type \u017b\u00f3\u0142w \u0141o\u015b',
                                             'key Enter'], nameEntry.simClock);
    expectEqual(want.settings, settingsFile('Tak', 1, 1, '\xbd\xa2\x88w \x9do\x98', 1), "the simulator's file");
    expectEqual(await readStore(page), want.settings, 'stored file');
    expectScreen(await readCanvas(page), want.screen, 'after the name entry');
    const field = await page.evaluate(() => {
      const f = document.getElementById('typing');
      return { value: f.value, selected: f.selectionStart === 0 && f.selectionEnd === f.value.length };
    });
    expect(!/[\u017b\u00f3\u0142w\u0141o\u015b]/.test(field.value) && field.selected,
           `the field after typing: ${JSON.stringify(field)}`);
  } finally {
    await close();
  }
});

test('Ctrl+Break: "^C" and exit status 255 in the page, and a new start from its button', async () => {
  const { page, close } = await openPage();
  try {
    await settled(page, () => page.press('Control+Pause'));
    await page.press('ArrowDown');  // the next key read notices the break
    await page.waitFor(() => window.pelzak.ended, null, timeoutMs);
    const want = runSim(defaultSettings, ['key Ctrl+Break', 'key Down']);
    expectEqual(want.status, 255, "the simulator's status");
    const shown = await page.evaluate(() => ({
      text: document.getElementById('end-text').textContent,
      status: document.getElementById('end-status').dataset.status,
      canvasShown: document.getElementById('screen').getClientRects().length > 0,
    }));
    expectEqual(shown.text, want.text.replace(/\r\n/g, '\n'), 'the text screen');
    expectEqual(shown.status, '255', 'the exit status');
    expectEqual(shown.canvasShown, false, 'the canvas shown');
    await page.clickElement('#restart');
    await waitForStart(page);
    expectScreen(await readCanvas(page), runSim(defaultSettings, []).screen, 'after the new start');
  } finally {
    await close();
  }
});

test('a store that refuses the new file: run-time error 101, the stored file as it was', async () => {
  const refuse = [(key) => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      if (k === key) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return setItem.call(this, k, v);
    };
  }, storeKey];
  const { page, close } = await openPage({ initScripts: [presetStore(defaultSettings), refuse] });
  try {
    await press(page, ['ArrowDown', 'ArrowDown', 'Enter', 'ArrowRight']);
    await page.press('Escape');  // the dialog's way out saves the file
    await page.waitFor(() => window.pelzak.ended, null, timeoutMs);
    const shown = await page.evaluate(() => ({
      text: document.getElementById('end-text').textContent,
      status: document.getElementById('end-status').dataset.status,
    }));
    expectEqual(shown.text, 'Runtime error 101 at 0158:02E2.\n', 'the text screen');
    expectEqual(shown.status, '101', 'the exit status');
    expectEqual(await readStore(page), defaultSettings, 'stored file');
  } finally {
    await close();
  }
});

// ---- Fitting the viewport.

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
      await second.goto(server.url);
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

// ---- Leaving the page: what the window keeps when it is closed, the page keeps too.

// The screens that keep something on a close, each reached from the start.
const guardedScreens = [
  { name: 'the name entry, a name half typed', settings: nameEntry.settings, clock: nameEntry.simClock,
    initScripts: [presetStore(nameEntry.settings), nameEntry.clock],
    reach: async (page) => {
      await press(page, ['Enter']);
      // One character at a time: the program reads each before the next comes.
      for (const c of '\u017bb') await settled(page, () => page.type(c));
    },
    script: ['key Enter', 'wait 20000', 'type \u017bb'],
    // What the player does after coming back: the name finished.
    finish: async (page) => {
      await settled(page, () => page.type('\u0105'));
      await press(page, ['Enter']);
    },
    finishScript: ['type \u0105', 'key Enter'] },
  { name: 'the options, changed and not saved', settings: defaultSettings, clock: '12:00:00.00',
    initScripts: [],
    reach: (page) => press(page, ['ArrowDown', 'ArrowDown', 'Enter', 'ArrowDown', 'ArrowRight', 'ArrowRight']),
    script: keyScript(['ArrowDown', 'ArrowDown', 'Enter', 'ArrowDown', 'ArrowRight', 'ArrowRight']),
    finish: (page) => press(page, ['ArrowDown', 'ArrowLeft', 'Escape']),
    finishScript: keyScript(['ArrowDown', 'ArrowLeft', 'Escape']) },
];

// How a player leaves; each ends the program as the window's close does. The stored file is read
// afterwards from a page of the same origin that runs no game.
const leavings = [
  { name: 'a reload', leave: (page) => page.reload() },
  { name: 'navigation away', leave: (page) => page.goto(server.url + 'icon.svg') },
  { name: 'the tab closed', leave: (page) => page.close() },
];

async function storeAfter(context) {
  const reader = await context.newPage();
  await reader.goto(server.url + 'icon.svg');
  const stored = await readStore(reader);
  await reader.close();
  return stored;
}

test(`leaving the page keeps what a closed window keeps: ${
  guardedScreens.map((g) => g.name).join(', ')}; by ${leavings.map((l) => l.name).join(', ')}`,
     async () => {
  for (const g of guardedScreens) {
    const want = runSim(g.settings, [...g.script, 'wait 200', 'close'], g.clock);
    expectEqual(want.status, 0, `${g.name}: the simulator's status`);
    expect(want.settings !== g.settings, `${g.name}: the simulator's close keeps something`);
    for (const l of leavings) {
      const { page, context, close } = await openPage({ initScripts: g.initScripts });
      try {
        await g.reach(page);
        expectEqual(await readStore(page), g.settings, `${g.name}: the stored file before leaving`);
        await l.leave(page);
        expectEqual(await storeAfter(context), want.settings, `${g.name}, left by ${l.name}: the stored file`);
      } finally {
        await close();
      }
    }
  }
});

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

// ---- The window's own keys, by the rule every host follows. Each is pressed in the menu on
// "4. Pomoc", where an Enter opens the help; ArrowUp after it shows where the program is.
// switches: the page switches full screen; sees: what the program gets (null: no key at all,
// [] a key the menu passes over).
const windowKeyCases = [
  { press: 'F11', switches: 1, sees: null },
  { press: 'Shift+F11', switches: 1, sees: null },
  { press: 'Control+F11', switches: 0, sees: [] },
  { press: 'Alt+F11', switches: 0, sees: [] },
  { press: 'Meta+F11', switches: 0, sees: null },
  { press: 'Alt+Enter', switches: 1, sees: null },
  { press: 'Shift+Alt+Enter', switches: 1, sees: null },
  { press: 'AltRight+Enter', switches: 0, sees: ['Enter'] },   // AltGr: a typed Enter
  { press: 'Control+Alt+Enter', switches: 0, sees: ['Enter'] },
  { press: 'Enter', switches: 0, sees: ['Enter'] },
];

test(`the window's own keys: ${windowKeyCases.map((c) => c.press).join(', ')}`, async () => {
  const { page, close } = await openPage();
  try {
    const toPomoc = ['ArrowDown', 'ArrowDown', 'ArrowDown'];
    for (const c of windowKeyCases) {
      await page.evaluate(() => window.localStorage.clear());
      await reload(page);
      await press(page, toPomoc);
      if (c.sees === null) await page.press(c.press);
      else await settled(page, () => page.press(c.press));
      await press(page, ['ArrowUp']);
      expectEqual(await page.evaluate(() => window.pelzak.fullscreenSwitches), c.switches, `${c.press}: switches`);
      const want = runSim(defaultSettings, keyScript([...toPomoc, ...(c.sees || []), 'ArrowUp'])).screen;
      expectScreen(await readCanvas(page), want, `${c.press}: what the program saw`);
    }
  } finally {
    await close();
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

// ---- Touch.

const phone = { width: 844, height: 390, ratio: 1, touch: true };

test('touch: the on-screen buttons, a tap on each menu row that opens a screen, Enter and Esc from the buttons',
     async () => {
  const { page, close } = await openPage(phone);
  try {
    const script = [];
    if (!engine.can.touchScreen) {
      // The driver cannot make the page see a touch screen: the first touch tells it. This one,
      // on the play area, is a click the menu does not take.
      console.log(`# ${engine.name}: no touch screen emulated; the page learns it from a first tap`);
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
      if (!engine.can.touchScreen) {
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
    await second.goto(server.url);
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

// ---- The run.

// Whether the engine's audio runs here: a context started from a key, running within seconds.
async function opensSound(engine) {
  const context = await engine.newContext();
  try {
    const page = await context.newPage();
    await page.goto(server.url + 'icon.svg');
    await page.press('a');
    return await page.evaluate(async () => {
      const audio = new AudioContext();
      audio.resume();
      for (let i = 0; i < 30 && audio.state !== 'running'; i++) await new Promise((r) => setTimeout(r, 100));
      const running = audio.state === 'running';
      await audio.close();
      return running;
    });
  } finally {
    await context.close();
  }
}

async function main() {
  for (const file of [path.join(pageDir, 'index.html'), simProgram, driverFile]) {
    if (!fs.existsSync(file)) {
      console.error(`page_test: ${file} is missing (tools/build-web, and the normal build)`);
      console.log('0 passed, 1 failed');
      process.exit(1);
    }
  }
  server = await serve(pageDir);
  let passed = 0;
  let failed = 0;
  let skipped = 0;
  for (const name of engineNames) {
    try {
      engine = await launch(name, enginePaths[name]);
    } catch (e) {
      failed++;
      console.log(`not ok - [${name}] the browser starts\n    ${e.message}`);
      continue;
    }
    engine.can.sound = await opensSound(engine);
    console.log(`# ${engine.version}${engine.can.sound ? '' : ', no sound device'}`);
    for (const c of cases) {
      if (only && !c.name.includes(only)) continue;
      const cannot = c.needs.find((n) => !engine.can[n]);
      if (cannot) {
        skipped++;
        console.log(`skipped - [${name}] ${c.name}: ${reasons[cannot]}`);
        continue;
      }
      const began = Date.now();
      try {
        await c.run();
        passed++;
        console.log(`ok - [${name}] ${c.name} (${Date.now() - began} ms)`);
      } catch (e) {
        failed++;
        console.log(`not ok - [${name}] ${c.name}\n    ${e instanceof Failure ? e.message : e.stack}`);
      }
    }
    await engine.close();
  }
  server.close();
  console.log(`${passed} passed, ${failed} failed, ${skipped} skipped`);
  process.exit(failed === 0 ? 0 : 1);
}

main();

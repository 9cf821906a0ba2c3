'use strict';
// The browser's page in headless Chromium: keys, clicks and reloads as a player makes them, the
// canvas read back pixel by pixel and compared with pelzak-sim's screen for the same input, the
// settings file in the browser's store, and the end of the program in the page.
//
//   node tests/web/page_test.js [--page DIR] [--sim-build DIR] [--chromium PATH]
//
// DIR defaults: build-web/page (tools/build-web) and build (pelzak-sim and EGAVGA.BGI).

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');
const { serve, chromiumFlags } = require('./local_page');

const repo = path.resolve(__dirname, '..', '..');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? path.resolve(process.argv[i + 1]) : fallback;
}
const pageDir = option('--page', path.join(repo, 'build-web', 'page'));
const simBuild = option('--sim-build', path.join(repo, 'build'));
const chromiumPath = option('--chromium', process.env.CHROMIUM || '/usr/bin/chromium');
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

// ---- The simulator's screens.

function decodePng(bytes) {
  // 8-bit RGB, not interlaced, as pelzak-sim writes it.
  let offset = 8;
  let width = 0;
  let height = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) throw new Error('not 8-bit RGB');
    }
    if (type === 'IDAT') data.push(body);
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * 3;
  const rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= 3 ? rgb[y * stride + x - 3] : 0;
      const b = y > 0 ? rgb[(y - 1) * stride + x] : 0;
      const c = x >= 3 && y > 0 ? rgb[(y - 1) * stride + x - 3] : 0;
      let value = line[x];
      if (filter === 1) value += a;
      if (filter === 2) value += b;
      if (filter === 3) value += (a + b) >> 1;
      if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rgb[y * stride + x] = value & 0xff;
    }
  }
  let indices = '';
  for (let i = 0; i < width * height; i++) {
    const colour = (rgb[i * 3] << 16) | (rgb[i * 3 + 1] << 8) | rgb[i * 3 + 2];
    const n = palette.indexOf(colour);
    indices += n < 0 ? 'x' : n.toString(16);
  }
  return indices;
}

// Runs pelzak-sim on a game folder holding this settings file; returns its screen (one hex digit
// per pixel), text screen, exit status and the settings file it left.
function runSim(settings, script, clock = '12:00:00.00') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pelzak-web-sim-'));
  try {
    fs.writeFileSync(path.join(dir, 'pelzak.ini'), Buffer.from(settings, 'latin1'));
    fs.copyFileSync(driverFile, path.join(dir, 'EGAVGA.BGI'));
    fs.writeFileSync(path.join(dir, 'script.txt'), script.join('\n') + '\n');
    const run = childProcess.spawnSync(simProgram, ['--script', 'script.txt', '--screen', 'screen.png',
                                                    '--clock', clock], { cwd: dir });
    if (run.error) throw run.error;
    return {
      screen: decodePng(fs.readFileSync(path.join(dir, 'screen.png'))),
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

// ---- The browser.


let server = null;

// A browser of its own, with a fresh profile, on the page.
async function openPage(initScripts = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pelzak-web-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args: chromiumFlags, timezoneId: 'UTC',
    viewport: { width: 1400, height: 1000 },
  });
  for (const [script, arg] of initScripts) await context.addInitScript(script, arg);
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url);
  await waitForStart(page);
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { page, errors, close };
}

async function waitForStart(page) {
  await page.waitForFunction(() => window.pelzak && window.pelzak.idle && window.pelzak.idleRests > 0,
                             null, { timeout: timeoutMs });
}

async function reload(page) {
  await page.reload();
  await waitForStart(page);
}

// Does something, then waits until the program has dealt with it and waits for input again.
// Counted from after the action: a wait that began later began after the input was taken.
async function settled(page, action) {
  await action();
  const before = await page.evaluate(() => window.pelzak.idleRests);
  await page.waitForFunction((b) => window.pelzak.ended ||
                                    (window.pelzak.idle && window.pelzak.idleRests > b),
                             before, { timeout: timeoutMs });
}

async function press(page, keys) {
  for (const key of keys) await settled(page, () => page.keyboard.press(key));
}

// The canvas as colour numbers, one hex digit per pixel ('x' for a colour outside the palette).
function readCanvas(page) {
  return page.evaluate((colours) => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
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
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 480 };
}

// Sets the stored settings before the page's own scripts run, on the first visit only.
function presetStore(bytes) {
  return [({ key, value }) => {
    if (window.localStorage.getItem(key) === null) window.localStorage.setItem(key, value);
  }, { key: storeKey, value: bytes }];
}

// ---- Checks.

class Failure extends Error {}

function expect(condition, message) {
  if (!condition) throw new Failure(message);
}

function expectEqual(got, want, what) {
  expect(got === want, `${what}: got ${JSON.stringify(got)}, want ${JSON.stringify(want)}`);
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
function test(name, run) {
  cases.push({ name, run });
}

test('first visit: the main screen at a whole scale, the default file stored, the canvas focused',
     async () => {
  const { page, errors, close } = await openPage();
  try {
    const want = runSim(defaultSettings, []);
    expectScreen(await readCanvas(page), want.screen, 'main screen');
    expectEqual(await readStore(page), defaultSettings, 'stored file');
    const scale = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      return canvas.getBoundingClientRect().width * window.devicePixelRatio / 640;
    });
    expect(Number.isInteger(scale) && scale >= 1, `the canvas is scaled by ${scale}`);
    expectEqual(await page.evaluate(() => getComputedStyle(document.getElementById('screen')).imageRendering),
                'pixelated', 'image-rendering');
    expectEqual(await page.evaluate(() => document.activeElement.id), 'screen', 'focus');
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
    await settled(page, () => page.mouse.move(at.x, at.y));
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
    await settled(page, () => page.mouse.move(row.x, row.y));
    await settled(page, async () => {
      await page.mouse.down();
      await page.waitForTimeout(20);
      await page.mouse.up();
    });
    await settled(page, () => page.mouse.move(2, 2));  // off the canvas: no arrow
    expectScreen(await readCanvas(page),
                 runSim(defaultSettings, ['mouse 100 120', 'wait 200', 'click 558 203']).screen,
                 'after the click');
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

// CDP's key events, for what Playwright's US keyboard cannot type: a character typed with the
// right Alt key held (its own keydown first, then the character with Alt) and with AltGr as
// Windows sends it (Ctrl and Alt with the character).
async function sendKey(cdp, { key, code, text, modifiers = 0, up = true }) {
  const base = { key, code, modifiers, windowsVirtualKeyCode: 0 };
  await cdp.send('Input.dispatchKeyEvent',
                 text ? { ...base, type: 'keyDown', text, unmodifiedText: text } : { ...base, type: 'rawKeyDown' });
  if (up) await cdp.send('Input.dispatchKeyEvent', { ...base, type: 'keyUp' });
}
const altGraph = { key: 'AltGraph', code: 'AltRight' };
const alt = 1;
const ctrlAltShift = 2 | 1 | 8;

test('a best score typed in the name entry (Polish letters, AltGr, Backspace) is kept over a reload',
     async () => {
  // Level 1 and a clock that puts the first food ahead of the snake: the snake eats it, runs
  // into the right edge, and the score 1 beats the stored 0. The simulator starts 1.15 s before
  // that food is placed.
  const start = settingsFile('Tak', 1, 1, '', 0);
  const frozenClock = [(ms) => { Date.now = () => ms; }, Date.UTC(2000, 0, 1, 12, 0, 1, 390)];
  const { page, close } = await openPage([presetStore(start), frozenClock]);
  try {
    await press(page, ['Enter']);  // the game, up to the name entry's wait
    const cdp = await page.context().newCDPSession(page);
    await settled(page, () => sendKey(cdp, { key: '\u017b', code: 'KeyZ', text: '\u017b', modifiers: ctrlAltShift }));
    await settled(page, () => sendKey(cdp, { ...altGraph, up: false }));
    await settled(page, () => sendKey(cdp, { key: '\u00f3', code: 'KeyO', text: '\u00f3', modifiers: alt }));
    await settled(page, () => sendKey(cdp, { key: '\u0142', code: 'KeyL', text: '\u0142', modifiers: alt }));
    await settled(page, () => cdp.send('Input.dispatchKeyEvent', { ...altGraph, type: 'keyUp' }));
    await press(page, ['w', 'x', 'Backspace', 'Enter']);

    const want = runSim(start, ['key Enter', 'wait 20000', 'type \u017b\u00f3\u0142wx', 'key Backspace',
                                'key Enter'], '12:00:00.24');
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
});

test('Ctrl+Break: "^C" and exit status 255 in the page, and a new start from its button', async () => {
  const { page, close } = await openPage();
  try {
    await settled(page, () => page.keyboard.press('Control+Pause'));
    await page.keyboard.press('ArrowDown');  // the next key read notices the break
    await page.waitForFunction(() => window.pelzak.ended, null, { timeout: timeoutMs });
    const want = runSim(defaultSettings, ['key Ctrl+Break', 'key Down']);
    expectEqual(want.status, 255, "the simulator's status");
    const shown = await page.evaluate(() => ({
      text: document.getElementById('end-text').textContent,
      status: document.getElementById('end-status').dataset.status,
      canvas: getComputedStyle(document.getElementById('screen')).display,
    }));
    expectEqual(shown.text, want.text.replace(/\r\n/g, '\n'), 'the text screen');
    expectEqual(shown.status, '255', 'the exit status');
    expectEqual(shown.canvas, 'none', 'the canvas hidden');
    await page.click('#restart');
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
  const { page, close } = await openPage([presetStore(defaultSettings), refuse]);
  try {
    await press(page, ['ArrowDown', 'ArrowDown', 'Enter', 'ArrowRight']);
    await page.keyboard.press('Escape');  // the dialog's way out saves the file
    await page.waitForFunction(() => window.pelzak.ended, null, { timeout: timeoutMs });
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

// ---- The run.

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
  for (const c of cases) {
    const began = Date.now();
    try {
      await c.run();
      passed++;
      console.log(`ok - ${c.name} (${Date.now() - began} ms)`);
    } catch (e) {
      failed++;
      console.log(`not ok - ${c.name}\n    ${e instanceof Failure ? e.message : e.stack}`);
    }
  }
  server.close();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main();

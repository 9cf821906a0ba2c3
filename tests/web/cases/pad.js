'use strict';
// Game pads: cases of the page test (tests/web/page_test.js). A stand-in for the Gamepad API
// (navigator.getGamepads and its connection events) plays pads in the standard layout; every
// screen they lead to is compared with the simulator's for the keys a keyboard would have given.

const {
  colourNumbers, decodePng, defaultSettings, expect, expectEqual, expectScreen, keyScript, nameEntry,
  openPage, palette, presetStore, readCanvas, readStore, runSim, setHidden, settingsFile, settled,
  test, timeoutMs,
} = require('../page_lib');

// The standard layout's buttons by name.
const A = 0, B = 1, Y = 3, back = 8, start = 9;
const up = 12, down = 13, left = 14, right = 15;

// Before the page's scripts: navigator.getGamepads answers from four slots that the test fills,
// and window.padStandIn plugs pads in and out and changes their buttons and axes. Each change
// resolves once an animation frame of the page has read the pads after it.
function padStandIn() {
  const slots = [null, null, null, null];
  const fire = (type, pad) => {
    const e = new Event(type);
    Object.defineProperty(e, 'gamepad', { value: pad });
    window.dispatchEvent(e);
  };
  const read = async () => {
    const before = window.pelzak.pads.reads;
    // The page reads no pads once the program has ended.
    while (window.pelzak.pads.reads <= before && !window.pelzak.ended) await new Promise(requestAnimationFrame);
  };
  window.padStandIn = {
    connect(index, mapping = 'standard') {
      slots[index] = {
        index, id: `Stand-in pad ${index}`, mapping, connected: true, timestamp: performance.now(),
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
        axes: [0, 0, 0, 0],
      };
      fire('gamepadconnected', slots[index]);
    },
    disconnect(index) {
      const pad = slots[index];
      slots[index] = null;
      pad.connected = false;
      fire('gamepaddisconnected', pad);
    },
    async button(index, button, down) {
      const pad = slots[index];
      pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp = performance.now();
      await read();
    },
    async axis(index, axis, value) {
      const pad = slots[index];
      pad.axes[axis] = value;
      pad.timestamp = performance.now();
      await read();
    },
    // A press and its release, a frame apart: far within the repeat's delay.
    async tap(index, button) {
      await this.button(index, button, true);
      await this.button(index, button, false);
    },
    async push(index, axis, value) {
      await this.axis(index, axis, value);
      await this.axis(index, axis, 0);
    },
    frames: () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))),
  };
  Object.defineProperty(Navigator.prototype, 'getGamepads',
                        { value: () => slots.slice(), configurable: true, writable: true });
}
const standIn = [padStandIn, null];

const connect = (page, index, mapping) =>
  page.evaluate(([i, m]) => window.padStandIn.connect(i, m), [index, mapping]);
const disconnect = (page, index) => page.evaluate((i) => window.padStandIn.disconnect(i), index);
// Taps and pushes, one after another, each read by the page before the next.
const play = (page, steps) => page.evaluate(async (list) => {
  for (const [what, index, which, value] of list) await window.padStandIn[what](index, which, value);
}, steps);
const tap = (button, pad = 0) => ['tap', pad, button];
const push = (axis, value, pad = 0) => ['push', pad, axis, value];
const hold = (button, down, pad = 0) => ['button', pad, button, down];
// Steps that give the program keys, then the program's rest after them.
const played = (page, steps) => settled(page, () => play(page, steps));

// At the name entry the board holds the food, which stands where the time of day of its placing
// puts it: the page's clock is held still, the simulator's goes on. The entry's box is compared.
const entryBox = { x: 129, y: 199, w: 223, h: 28 };
const offEntry = (x, y) => x >= 2 && x < 478 && y >= 2 && y < 478 &&
  !(x >= entryBox.x && x < entryBox.x + entryBox.w && y >= entryBox.y && y < entryBox.y + entryBox.h);

const pads = (page) => page.evaluate(() => ({ ...window.pelzak.pads, chooser: window.pelzak.chooser }));

// Waits until the program's picture is want (a held direction's repeats get there in time).
async function waitForScreen(page, want, what) {
  try {
    await page.waitFor(([w, colours]) => {
      const data = window.pelzak.picture.getContext('2d').getImageData(0, 0, 640, 480).data;
      for (let i = 0, p = 0; i < data.length; i += 4, p++) {
        const n = colours.indexOf((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
        if (n.toString(16) !== w[p]) return false;
      }
      return true;
    }, [want, palette], timeoutMs);
  } catch {
    expectScreen(await readCanvas(page), want, what);
  }
}

// The shown canvas's own pixels (the picture scaled), to see that nothing was drawn into them.
const canvasPixels = (page) => page.evaluate(() => {
  const c = document.getElementById('screen');
  const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let h = 0;
  for (let i = 0; i < data.length; i++) h = (h * 31 + data[i]) >>> 0;
  return `${c.width}x${c.height} ${h}`;
});

test('pad: the menu and the options by the D-pad, its repeats and the stick; A, B and Back as Enter and Esc; ' +
     'the first press starts the sound', async () => {
  const { page, close } = await openPage({ initScripts: [standIn] });
  try {
    expectEqual(await page.evaluate(() => window.pelzak.audio), 'none', 'the sound before any input');
    await connect(page, 0);
    const keys = [];
    const expectKeys = async (what) => expectScreen(await readCanvas(page),
                                                    runSim(defaultSettings, keyScript(keys)).screen, what);
    await played(page, [tap(down)]);
    keys.push('ArrowDown');
    await expectKeys('a D-pad tap');
    expect((await page.evaluate(() => window.pelzak.audio)) !== 'none', 'the sound starts from the first press');

    // Held, the D-pad repeats while the menu waits, down to its last row; let go, it stops.
    await play(page, [hold(down, true)]);
    keys.push('ArrowDown', 'ArrowDown', 'ArrowDown');
    await waitForScreen(page, runSim(defaultSettings, keyScript(keys)).screen, "the menu's last row, by repeats");
    await play(page, [hold(down, false)]);
    expectEqual((await pads(page)).repeatMs, -1, 'a repeat due after the release');

    // The stick: two pushes up (a push short of the stick's threshold is none), then the options.
    await played(page, [push(1, -0.92), push(1, -0.3), push(1, -0.92), tap(A)]);
    keys.push('ArrowUp', 'ArrowUp', 'Enter');
    await expectKeys('the options by the stick and A');
    await played(page, [tap(down), push(0, 0.95), tap(right), tap(B)]);
    keys.push('ArrowDown', 'ArrowRight', 'ArrowRight', 'Escape');
    const want = runSim(defaultSettings, keyScript(keys));
    expect(want.settings !== defaultSettings, 'the keys change the settings');
    expectScreen(await readCanvas(page), want.screen, 'back from the options by B');
    expectEqual(await readStore(page), want.settings, 'stored file');

    await played(page, [hold(back, true)]);  // Esc in the menu: the program ends
    const end = await page.evaluate(() => ({ ended: window.pelzak.ended, status: window.pelzak.status }));
    expectEqual(`${end.ended} ${end.status}`, 'true 0', 'the end by Back');
  } finally {
    await close();
  }
});

test('pad: a game started by A and steered, and a Polish name typed through the letter chooser, drawn over ' +
     'the picture and never into it', async () => {
  const { page, close } = await openPage({ initScripts: [standIn, presetStore(nameEntry.settings), nameEntry.clock] });
  try {
    await connect(page, 0);
    // Right and the stick right steer the way the snake already goes: the game runs as unsteered.
    await played(page, [tap(A), tap(right), push(0, 0.9)]);
    const atEntry = ['key Enter', 'wait 20000'];
    const entry = runSim(nameEntry.settings, atEntry, nameEntry.simClock);
    expectScreen(await readCanvas(page), entry.screen, 'the name entry', offEntry);
    const shown = await canvasPixels(page);

    // Y opens the chooser; left to M, up through the rows to Ż.
    await play(page, [tap(Y)]);
    expectEqual(JSON.stringify((await pads(page)).chooser), '{"row":0,"column":0}', 'the chooser opened');
    await play(page, [tap(left), tap(up), tap(up), tap(up)]);
    expectEqual(JSON.stringify((await pads(page)).chooser), '{"row":4,"column":8}', 'the chooser on Ż');
    const overlay = await page.evaluate(() => {
      const box = (e) => e.getBoundingClientRect();
      const c = document.getElementById('chooser');
      const cells = [...c.children];
      const marked = cells.filter((cell) => cell.style.background !== '');
      return { shown: getComputedStyle(c).display !== 'none', box: box(c).toJSON(),
               picture: box(document.getElementById('screen')).toJSON(),
               marked: marked.map((cell) => cell.textContent), cell: box(marked[0]).toJSON() };
    });
    expect(overlay.shown, 'the chooser is shown');
    expectEqual(overlay.marked.join(), '\u017b', 'the marked cell');
    const within = overlay.box.left >= overlay.picture.left && overlay.box.right <= overlay.picture.right &&
                   overlay.box.top >= overlay.picture.top + overlay.picture.height / 2 - 1 &&
                   overlay.box.bottom <= overlay.picture.bottom;
    expect(within, `the chooser over the picture's lower half: ${JSON.stringify(overlay)}`);
    // What the browser shows there is the chooser: the marked cell's yellow.
    const cellShot = await page.screenshot({ x: overlay.cell.x, y: overlay.cell.y, width: overlay.cell.width,
                                             height: overlay.cell.height });
    expect(colourNumbers(decodePng(cellShot)).includes('e'), 'the marked cell is shown in yellow');
    expectScreen(await readCanvas(page), entry.screen, 'the picture under the open chooser', offEntry);
    expectEqual(await canvasPixels(page), shown, "the canvas's pixels under the open chooser");

    // A types Ż, B takes it back, A again; down to ż, left to ó, A.
    await played(page, [tap(A)]);
    expectScreen(await readCanvas(page), runSim(nameEntry.settings, [...atEntry, 'type \u017b'], nameEntry.simClock).screen,
                 'Ż typed', offEntry);
    await played(page, [tap(B)]);
    await played(page, [tap(A)]);
    await play(page, [tap(down), tap(left), tap(left), tap(left)]);
    expectEqual(JSON.stringify((await pads(page)).chooser), '{"row":5,"column":5}', 'the chooser on ó');
    await played(page, [tap(A)]);
    const typed = [...atEntry, 'type \u017b', 'key Backspace', 'type \u017b\u00f3'];
    expectScreen(await readCanvas(page), runSim(nameEntry.settings, typed, nameEntry.simClock).screen, 'Żó typed',
                 offEntry);

    // Start ends the name (Enter) and closes the chooser.
    await played(page, [tap(start)]);
    const want = runSim(nameEntry.settings, [...typed, 'key Enter'], nameEntry.simClock);
    expectEqual(want.settings, settingsFile('Tak', 1, 1, '\xbd\xa2', 1), "the simulator's file");
    expectEqual(await readStore(page), want.settings, 'stored file');
    expectScreen(await readCanvas(page), want.screen, 'after the name entry');
    const after = await page.evaluate(() => ({ chooser: window.pelzak.chooser,
                                              display: getComputedStyle(document.getElementById('chooser')).display }));
    expectEqual(`${after.chooser} ${after.display}`, 'null none', 'the chooser after Start');
  } finally {
    await close();
  }
});

test('pad: nothing is read while no pad is there; pads plugged in and pulled out while the program runs let go ' +
     'of what they held and close the chooser; a pad in another layout is not read', async () => {
  const { page, close } = await openPage({ initScripts: [standIn] });
  try {
    await page.evaluate(() => window.padStandIn.frames());
    expectEqual((await pads(page)).reads, 0, 'animation frames that read pads before any came');

    await connect(page, 0);
    const keys = ['ArrowDown'];
    await played(page, [tap(down)]);
    expectScreen(await readCanvas(page), runSim(defaultSettings, keyScript(keys)).screen, 'a key from the first pad');

    // Pulled out while its D-pad is held: the repeats end with it.
    await play(page, [hold(down, true)]);
    keys.push('ArrowDown', 'ArrowDown', 'ArrowDown');
    await waitForScreen(page, runSim(defaultSettings, keyScript(keys)).screen, 'the menu\'s last row, by repeats');
    expect((await pads(page)).repeatMs >= 0, 'a repeat is due while the D-pad is held');
    await disconnect(page, 0);
    await page.evaluate(() => window.padStandIn.frames());
    let seen = await pads(page);
    expectEqual(`${seen.connected} ${seen.repeatMs}`, '0 -1', 'pads and the next repeat after the pad went');

    // The chooser closes with the last pad.
    await connect(page, 1);
    await play(page, [tap(Y, 1)]);
    expect((await pads(page)).chooser !== null, 'the chooser opened by the second pad');
    await disconnect(page, 1);
    await page.waitFor(() => window.pelzak.chooser === null, null, timeoutMs);
    const display = await page.evaluate(() => getComputedStyle(document.getElementById('chooser')).display);
    expectEqual(display, 'none', 'the chooser without a pad');

    // A pad whose buttons could mean anything is not read; a third standard one plays on.
    await connect(page, 2, '');
    await connect(page, 3);
    seen = await pads(page);
    expectEqual(seen.connected, 1, 'pads read, of one in another layout and a standard one');
    await played(page, [tap(up, 3)]);
    keys.push('ArrowUp');
    expectScreen(await readCanvas(page), runSim(defaultSettings, keyScript(keys)).screen, 'a key from the third pad');
  } finally {
    await close();
  }
});

test('pad: back on a page that was hidden, a pad\'s press ends the pause and goes on to the program', async () => {
  const { page, close } = await openPage({ initScripts: [standIn] });
  try {
    await connect(page, 0);
    await setHidden(page, true);
    await setHidden(page, false);
    const before = await page.evaluate(() => ({ paused: window.pelzak.paused,
                                               note: document.body.classList.contains('paused') }));
    expectEqual(`${before.paused} ${before.note}`, 'true true', 'paused, and said so, after the page was hidden');
    await played(page, [tap(down)]);
    const after = await page.evaluate(() => ({ paused: window.pelzak.paused,
                                              note: document.body.classList.contains('paused') }));
    expectEqual(`${after.paused} ${after.note}`, 'false false', 'after a D-pad press');
    expectScreen(await readCanvas(page), runSim(defaultSettings, keyScript(['ArrowDown'])).screen,
                 'the press taken as a key');
  } finally {
    await close();
  }
});

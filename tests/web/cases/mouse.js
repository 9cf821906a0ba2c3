'use strict';
// The mouse: the arrow and clicks: cases of the page test (tests/web/page_test.js).

const {
  defaultSettings, expectScreen, openPage, pagePoint, press, readCanvas,
  runSim, settled, test,
} = require('../page_lib');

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

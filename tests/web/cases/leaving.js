'use strict';
// Leaving the page, by a reload, a navigation or a closed tab: cases of the page test
// (tests/web/page_test.js).

const { expect, expectEqual, openPage, readStore, run, runSim, test } = require('../page_lib');
const { guardedScreens } = require('../guarded_screens');

// ---- Leaving the page: what the window keeps when it is closed, the page keeps too.

// How a player leaves; each ends the program as the window's close does. The stored file is read
// afterwards from a page of the same origin that runs no game.
const leavings = [
  { name: 'a reload', leave: (page) => page.reload() },
  { name: 'navigation away', leave: (page) => page.goto(run.server.url + 'icon.svg') },
  { name: 'the tab closed', leave: (page) => page.close() },
];

async function storeAfter(context) {
  const reader = await context.newPage();
  await reader.goto(run.server.url + 'icon.svg');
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

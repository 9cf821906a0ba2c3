'use strict';
// The browser's page in headless Chromium and headless Firefox ESR: keys, clicks, taps, typed
// text and reloads as a player makes them, the picture read back pixel by pixel and compared
// with pelzak-sim's screen for the same input, the picture fitted to the viewport, the settings
// file in the browser's store, the offline start, two tabs, and the end of the program.
//
//   node tests/web/page_test.js [--page DIR] [--sim-build DIR] [--engine chromium|firefox|both]
//                               [--chromium PATH] [--firefox PATH] [--only TEXT] [CASE_FILE...]
//
// DIR defaults: build-web/page (tools/build-web) and build (pelzak-sim and EGAVGA.BGI). A check
// that an engine cannot make (touch, in Firefox) is reported as skipped, with the reason.
//
// The cases are in tests/web/cases/, a file a subject; without CASE_FILE every one runs. CTest
// runs each case file in each engine as a test of its own, side by side.

const fs = require('fs');
const path = require('path');
const { serve } = require('./local_page');
const { launch } = require('./browsers');
const {
  Failure, cases, driverFile, enginePaths, engineNames, only, pageDir, run, simProgram,
} = require('./page_lib');

// What a check needs that not every engine can do; the engine's reason when it cannot.
const reasons = {
  cdp: 'key events with AltGr need the DevTools protocol',
  sound: 'the browser opens no sound device here, so its audio never runs (the offline rendering checks the worklet)',
};

// The arguments that are no option nor an option's value.
function caseFileArguments() {
  const named = [];
  for (let i = 2; i < process.argv.length; i++) {
    if (process.argv[i].startsWith('--')) i++;
    else named.push(path.resolve(process.argv[i]));
  }
  return named;
}
const caseFolder = path.join(__dirname, 'cases');
const caseFiles = caseFileArguments().length > 0 ? caseFileArguments()
  : fs.readdirSync(caseFolder).filter((f) => f.endsWith('.js')).sort().map((f) => path.join(caseFolder, f));

// ---- The run.

// Whether the engine's audio runs here: a context started from a key, running within seconds.
async function opensSound(engine) {
  const context = await engine.newContext();
  try {
    const page = await context.newPage();
    await page.goto(run.server.url + 'icon.svg');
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
  run.server = await serve(pageDir);
  for (const file of caseFiles) require(file);
  const needSound = cases.some((c) => c.needs.includes('sound'));
  let passed = 0;
  let failed = 0;
  let skipped = 0;
  for (const name of engineNames) {
    try {
      run.engine = await launch(name, enginePaths[name]);
    } catch (e) {
      failed++;
      console.log(`not ok - [${name}] the browser starts\n    ${e.message}`);
      continue;
    }
    const engine = run.engine;
    engine.can.sound = needSound && await opensSound(engine);
    console.log(`# ${engine.version}${needSound && !engine.can.sound ? ', no sound device' : ''}`);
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
  run.server.close();
  console.log(`${passed} passed, ${failed} failed, ${skipped} skipped`);
  process.exit(failed === 0 ? 0 : 1);
}

main();

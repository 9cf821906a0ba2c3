'use strict';
// Replays in the page: every run kept in the store and played again by pelzak-sim, a replay made
// elsewhere played in the page, the player's speed and seek, links that carry a run, and links
// and files that carry none: cases of the page test (tests/web/page_test.js).

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {
  colourNumbers, decodePng, defaultSettings, driverFile, expect, expectEqual, expectScreen,
  keyScript, nameEntry, openPage, presetStore, press, readCanvas, readStore, repo, run, runSim,
  settingsFile, simProgram, test, timeoutMs, waitForStart,
} = require('../page_lib');

const storeItem = (page, name) =>
  page.evaluate((key) => window.localStorage.getItem(key), 'pelzak/' + name);

// pelzak-sim in a folder of its own with the driver file (and a settings file, or none); the
// files it was asked to write come back as byte strings.
function sim(args, files) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pelzak-web-replay-'));
  try {
    fs.copyFileSync(driverFile, path.join(dir, 'EGAVGA.BGI'));
    for (const [name, bytes] of Object.entries(files)) {
      fs.writeFileSync(path.join(dir, name), Buffer.from(bytes, 'latin1'));
    }
    const done = childProcess.spawnSync(simProgram, args, { cwd: dir });
    if (done.error) throw done.error;
    const read = (name) => (fs.existsSync(path.join(dir, name))
      ? fs.readFileSync(path.join(dir, name)) : null);
    const screen = read('screen.png');
    return {
      status: done.status, stderr: done.stderr.toString(),
      screen: screen && colourNumbers(decodePng(screen)),
      settings: read('out.ini') && read('out.ini').toString('latin1'),
      replay: read('run.pzr') && read('run.pzr').toString('latin1'),
    };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const simReplay = (replay) =>
  sim(['--replay', 'in.pzr', '--screen', 'screen.png', '--settings-out', 'out.ini'], { 'in.pzr': replay });

function simRecord(settings, script, clock = '12:00:00.00') {
  return sim(['--script', 's.txt', '--record', 'run.pzr', '--screen', 'screen.png', '--clock', clock],
             { 'pelzak.ini': settings, 's.txt': script.join('\n') + '\n' });
}

// The address that carries these bytes, made as another tool would make it.
const linkFor = (bytes) =>
  run.server.url + '#r=' + zlib.deflateRawSync(Buffer.from(bytes, 'latin1'), { level: 9 }).toString('base64url');

// A page opened on an address that plays a replay (or refuses one), before it has ended.
async function openPlayback(url, initScripts = []) {
  const context = await run.engine.newContext({ initScripts });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitFor(() => window.pelzak.frames > 0 || (window.pelzak.replay && window.pelzak.replay.refused),
                     null, timeoutMs);
  return { page, close: () => context.close() };
}

// Waits for what the page holds after a navigation that the page makes itself, which a wait
// begun before it may not see in every engine.
async function waitAcross(page, fn) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    try {
      if (await page.evaluate(fn)) return;
    } catch { /* the page is between two documents */ }
    if (Date.now() > until) throw new Error(`not within ${timeoutMs} ms: ${fn}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

const untilEnded = (page) => page.waitFor(() => window.pelzak.ended, null, 120000);

test('every run is kept: last.pzr replays in pelzak-sim to the same screen and settings file, and a new best is best.pzr',
     async () => {
  const { page, close } = await openPage({ initScripts: [presetStore(nameEntry.settings), nameEntry.clock] });
  try {
    await press(page, ['Enter']);  // the game, up to the name entry's wait
    await press(page, ['A', 'l', 'a', 'Enter']);
    const shown = await readCanvas(page);
    await page.reload();  // the run ends as a closed window's: it is kept before the page goes
    await page.waitFor(() => window.pelzak.idle, null, timeoutMs);
    const last = await storeItem(page, 'last.pzr');
    expect(last !== null && last.startsWith('pelzak-replay 1\n'), `last.pzr: ${last && last.slice(0, 40)}`);
    expect(/\nend 0\n$/.test(last), 'last.pzr ends with the run\'s status 0');
    expectEqual(await storeItem(page, 'best.pzr'), last, 'best.pzr, the run of the new best');
    const replayed = simReplay(last);
    expectEqual(replayed.status, 0, `pelzak-sim --replay's status (${replayed.stderr})`);
    expectEqual(replayed.settings, await readStore(page), 'the settings file the replay leaves');
    expectEqual(replayed.settings, settingsFile('Tak', 1, 1, 'Ala', 1), 'the stored file');
    expectScreen(replayed.screen, shown, 'the replay\'s last screen');

    // A run without a new best replaces last.pzr only.
    await press(page, ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']);
    await page.reload();
    await page.waitFor(() => window.pelzak.idle, null, timeoutMs);
    const second = await storeItem(page, 'last.pzr');
    expect(second !== last && /\nend 0\n$/.test(second), 'the second run is last.pzr');
    expectEqual(await storeItem(page, 'best.pzr'), last, 'best.pzr after a run without a new best');
    expectEqual(simReplay(second).status, 0, 'the second run replays');
  } finally {
    await close();
  }
});

test('a second tab taking over keeps the first tab\'s run, which replays to its last screen', async () => {
  const { page, context, close } = await openPage();
  try {
    const keys = ['ArrowDown', 'ArrowDown', 'Enter', 'ArrowRight'];
    await press(page, keys);
    const shown = await readCanvas(page);
    const second = await context.newPage();
    await second.goto(run.server.url);
    await second.waitFor(() => window.pelzak && window.pelzak.elsewhere, null, timeoutMs);
    await second.clickElement('#take-over');
    await page.waitFor(() => window.pelzak.ended, null, timeoutMs);
    await waitForStart(second);
    const kept = await storeItem(second, 'last.pzr');
    expect(kept !== null && /\nend 0\n$/.test(kept), 'the first tab\'s run kept whole');
    const replayed = simReplay(kept);
    expectEqual(replayed.status, 0, `pelzak-sim --replay's status (${replayed.stderr})`);
    expectScreen(replayed.screen, shown, 'the replay\'s last screen');
    expectEqual(replayed.settings, await readStore(second), 'the settings file the replay leaves');
  } finally {
    await close();
  }
});

test('a run hidden and ended without a word is kept so far, as a cut replay', async () => {
  const { page, close } = await openPage();
  try {
    await press(page, ['ArrowDown', 'ArrowDown', 'Enter']);
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { get: () => 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitFor(() => window.pelzak.kept > 0, null, timeoutMs);
    const kept = await storeItem(page, 'last.pzr');
    expect(kept !== null && /\ncut\n$/.test(kept), `a cut last.pzr: ${kept && kept.slice(-20)}`);
    const replayed = simReplay(kept);
    expectEqual(replayed.status, 124, 'a cut replay\'s status in pelzak-sim');
    expectScreen(replayed.screen, runSim(defaultSettings, keyScript(['ArrowDown', 'ArrowDown', 'Enter'])).screen,
                 'the cut replay\'s last screen');
  } finally {
    await close();
  }
});

// A run made by pelzak-sim: the menu, the options dialog changed, the help, and the end.
const simRun = ['wait 300', 'key Down', 'wait 2000', 'key Down', 'wait 300', 'key Enter', 'wait 300',
                'key Right', 'wait 300', 'key Esc', 'wait 300', 'key Down', 'wait 300', 'key Enter',
                'wait 300', 'key Esc', 'wait 300', 'key Esc'];

test('a replay made by pelzak-sim, in a link, plays in the page to the same screen; the store untouched',
     async () => {
  const made = simRecord(defaultSettings, simRun);
  expectEqual(made.status, 0, `the simulator's run (${made.stderr})`);
  const mine = settingsFile('Nie', 9, 2, 'Ola', 7);
  const { page, close } = await openPlayback(linkFor(made.replay), [presetStore(mine)]);
  try {
    await untilEnded(page);
    expectEqual(await page.evaluate(() => window.pelzak.status), 0, 'the playback\'s status');
    expectScreen(await readCanvas(page), made.screen, 'the last screen');
    expectEqual(await readStore(page), mine, 'the stored settings file');
    expectEqual(await storeItem(page, 'last.pzr'), null, 'a kept run');
    const back = await page.evaluate(() => document.getElementById('restart').textContent);
    expect(/gry|game/.test(back), `the way back: ${back}`);
  } finally {
    await close();
  }
});

test('a replay recorded in the window plays in the page at full speed to pelzak-sim\'s screen', async () => {
  const replay = fs.readFileSync(path.join(repo, 'tests/golden/runs/window_options_dialog.pzr'), 'latin1');
  const want = simReplay(replay);
  expectEqual(want.status, 0, 'pelzak-sim\'s replay');
  const { page, close } = await openPlayback(linkFor(replay));
  try {
    await page.evaluate(() => window.pelzakPlayer.setRate(0));
    await untilEnded(page);
    expectEqual(await page.evaluate(() => window.pelzak.status), 0, 'the playback\'s status');
    expectScreen(await readCanvas(page), want.screen, 'the last screen');
  } finally {
    await close();
  }
});

test('the player: 4×, a seek back to a point between two keys, a step, and full speed to the end', async () => {
  const made = simRecord(defaultSettings, simRun);
  const { page, close } = await openPlayback(linkFor(made.replay));
  try {
    const from = await page.evaluate(() => {
      window.pelzakPlayer.setRate(4);
      return window.Module._pelzak_page_clock_ms();
    });
    // The run's clock outruns the page's: at 1× it never could.
    const started = Date.now();
    await page.waitFor(() => window.pelzak.player && window.pelzak.player.clockMs > 2500, null, timeoutMs);
    const took = Date.now() - started;
    expect(took < (2500 - from) * 0.75, `4×: ${(2500 - from).toFixed(0)} ms of the run took ${took} ms`);
    // Between the first Down (0.3 s) and the second (2.3 s): the menu's second row.
    await page.evaluate(() => window.pelzakPlayer.seek(1000));
    await page.waitFor(() => window.pelzak.player.hostStopped && window.pelzak.player.clockMs >= 1000,
                       null, timeoutMs);
    await new Promise((resolve) => setTimeout(resolve, 300));  // a stopped clock stays
    const at = await page.evaluate(() => window.pelzak.player.clockMs);
    expect(at >= 1000 && at < 2300, `the clock after the seek: ${at}`);
    expectScreen(await readCanvas(page), runSim(defaultSettings, keyScript(['ArrowDown'])).screen,
                 'the screen at the point sought');
    await page.evaluate(() => window.pelzakPlayer.step());
    await page.waitFor((a) => window.pelzak.player.clockMs > a, at, timeoutMs);
    expect(await page.evaluate(() => window.pelzak.player.hostStopped), 'stopped after the step');
    await page.evaluate(() => window.pelzakPlayer.setRate(0));
    await untilEnded(page);
    expectEqual(await page.evaluate(() => window.pelzak.status), 0, 'the playback\'s status');
    expectScreen(await readCanvas(page), made.screen, 'the last screen');
  } finally {
    await close();
  }
});

test('the sound follows the replay at 1× and is silent faster', async () => {
  const made = simRecord(nameEntry.settings, ['key Enter', 'wait 20000', 'key Enter', 'wait 300', 'key Esc'],
                         nameEntry.simClock);
  expectEqual(made.status, 0, 'the simulator\'s run');
  const foodTone = Math.floor(1193181 / 6000);
  const { page, close } = await openPlayback(linkFor(made.replay));
  try {
    await page.waitFor((tone) => window.pelzak.tones.includes(tone), foodTone, timeoutMs);
    await page.evaluate(() => {
      window.pelzakPlayer.setRate(8);
      window.pelzak.tones.length = 0;
    });
    await untilEnded(page);
    expectEqual((await page.evaluate(() => window.pelzak.tones)).join(' '), '', 'the tones at 8×');
    expectScreen(await readCanvas(page), made.screen, 'the last screen');
  } finally {
    await close();
  }
});

test('Share gives a link under 16 KB for a ten-minute run, which plays the same run', async () => {
  const script = fs.readFileSync(path.join(repo, 'tests/golden/runs/ten_minute_game.txt'), 'latin1').split('\n');
  const settings = fs.readFileSync(path.join(repo, 'tests/golden/runs/ten_minute_game.ini'), 'latin1');
  const made = simRecord(settings, script);
  expectEqual(made.status, 0, 'the ten-minute run');
  const { page, close } = await openPlayback(linkFor(made.replay));
  try {
    const link = await page.evaluate(() => window.pelzakReplays.shareReplay());
    expect(link !== null && link.length < 16384, `the link's length: ${link && link.length}`);
    const fragment = link.slice(link.indexOf('#r=') + 3);
    expect(/^[A-Za-z0-9_-]+$/.test(fragment), 'base64url without padding');
    expectEqual(zlib.inflateRawSync(Buffer.from(fragment, 'base64url')).toString('latin1'), made.replay,
                'the link\'s replay');
  } finally {
    await close();
  }
});

test('a run too long for a link says so and offers the file instead', async () => {
  const script = childProcess.execFileSync('bash', [path.join(repo, 'tools/make-long-game'),
                                                    path.dirname(driverFile), '60']).toString('latin1');
  const settings = fs.readFileSync(path.join(repo, 'tests/golden/runs/ten_minute_game.ini'), 'latin1');
  const made = simRecord(settings, script.split('\n'));
  expectEqual(made.status, 0, 'the 60-minute run');
  const { page, close } = await openPlayback(linkFor(made.replay));
  try {
    expectEqual(await page.evaluate(() => window.pelzakReplays.shareReplay()), null, 'the link given');
    const said = await page.evaluate(() => ({ message: window.pelzak.replay.message,
                                              length: window.pelzak.replay.linkLength }));
    expect(said.length > 16384, `the link would be ${said.length} characters`);
    expect(/plik|file/.test(said.message || ''), `said: ${said.message}`);
  } finally {
    await close();
  }
});

const refusals = [
  { name: 'a stray character', fragment: 'AB$C', words: /uszkodzony|damaged/ },
  { name: 'no deflate data', fragment: Buffer.from('plain text, not deflated').toString('base64url'),
    words: /uszkodzony|damaged/ },
  { name: 'deflate cut short', fragment: zlib.deflateRawSync(Buffer.from('pelzak-replay 1\n'.repeat(50)))
    .subarray(0, 10).toString('base64url'), words: /uszkodzony|damaged/ },
  { name: 'a foreign file', fragment: zlib.deflateRawSync(Buffer.from('<html>hello</html>')).toString('base64url'),
    words: /nie jest|not a Pelzak/ },
  { name: 'another version\'s replay',
    fragment: zlib.deflateRawSync(Buffer.from('pelzak-replay 1\nprogram pelzak 9.9\nmouse yes\nsettings none\nend 0\n'))
      .toString('base64url'), words: /odtworzy|cannot be played/ },
];
test(`a link that carries no replay says so and loses nothing: ${refusals.map((c) => c.name).join('; ')}`,
     async () => {
  const mine = settingsFile('Nie', 9, 2, 'Ola', 7);
  for (const c of refusals) {
    const { page, close } = await openPlayback(run.server.url + '#r=' + c.fragment, [presetStore(mine)]);
    try {
      const said = await page.evaluate(() => window.pelzak.replay.refused);
      expect(c.words.test(said || ''), `${c.name}: said ${JSON.stringify(said)}`);
      expectEqual(await readStore(page), mine, `${c.name}: the stored file`);
      // The way back plays the game as it was.
      await page.clickElement('#back');
      await waitAcross(page, () => window.pelzak && window.pelzak.idle && window.pelzak.idleRests > 0);
      expectEqual(await page.evaluate(() => window.location.hash), '', `${c.name}: the address after the way back`);
      expectScreen(await readCanvas(page), runSim(mine, []).screen, `${c.name}: the game after the way back`);
    } finally {
      await close();
    }
  }
});

test('a file opened in the page plays; a foreign one is refused in words', async () => {
  const made = simRecord(defaultSettings, simRun);
  const { page, close } = await openPage();
  try {
    await page.evaluate(() => window.pelzakReplays.openReplay(new File(['GIF89a...'], 'x.pzr')));
    const note = await page.evaluate(() => window.pelzak.replay.message);
    expect(/nie jest|not a Pelzak/.test(note || ''), `a foreign file: ${note}`);
    await page.evaluate((text) => {
      const bytes = Uint8Array.from(text, (ch) => ch.charCodeAt(0));
      setTimeout(() => window.pelzakReplays.openReplay(new File([bytes], 'run.pzr')));
    }, made.replay);
    await waitAcross(page, () => window.pelzak.replay && window.pelzak.replay.playing && window.pelzak.frames > 0);
    await page.evaluate(() => window.pelzakPlayer.setRate(0));
    await untilEnded(page);
    expectScreen(await readCanvas(page), made.screen, 'the opened file\'s last screen');
  } finally {
    await close();
  }
});

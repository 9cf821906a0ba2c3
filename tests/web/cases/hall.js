'use strict';
// The page against a hall of fame (pelzak-hall on this machine, its address given as ?hall=):
// the run takes the hall's token's time of day, a new best is offered in a dialog and sent only
// on a yes, and a hall that is down changes nothing in the game: cases of the page test
// (tests/web/page_test.js).

const childProcess = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const {
  driverFile, expect, expectEqual, nameEntry, openPage, presetStore, press, run, settingsFile, simProgram,
  test, timeoutMs,
} = require('../page_lib');

const hallProgram = path.join(path.dirname(simProgram), 'pelzak-hall');
const testKey = '00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff';

// pelzak-hall on a free port with a database of its own, ready once it names its port.
function startHall() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pelzak-web-hall-'));
  fs.writeFileSync(path.join(dir, 'hall.key'), testKey + '\n', { mode: 0o600 });
  const hall = childProcess.spawn(hallProgram, [
    '--listen', '127.0.0.1:0', '--db', 'sqlite:' + path.join(dir, 'hall.db'),
    '--key', path.join(dir, 'hall.key'), '--simulator', simProgram], { cwd: dir });
  let log = '';
  hall.stderr.on('data', (d) => { log += d; });
  const stop = () => {
    hall.kill('SIGTERM');
    fs.rmSync(dir, { recursive: true, force: true });
  };
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => { stop(); reject(new Error(`the hall did not start: ${log}`)); },
                             timeoutMs);
    hall.stdout.on('data', (d) => {
      out += d;
      const named = /listening on 127\.0\.0\.1:(\d+)/.exec(out);
      if (!named) return;
      clearTimeout(timer);
      resolve({ url: `http://127.0.0.1:${named[1]}`, log: () => log, stop });
    });
    hall.on('exit', (status) => {
      clearTimeout(timer);
      reject(new Error(`the hall ended (${status}): ${log}`));
    });
  });
}

// An address on this machine where nothing listens any more.
function closedPortUrl() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(`http://127.0.0.1:${port}`));
    });
  });
}

async function listed(hall) {
  const answer = await fetch(hall.url + '/api/hall');
  return (await answer.json()).runs;
}

// The replay's summary by pelzak-sim: its start_clock in hundredths and its duration.
function summary(replay) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pelzak-web-hall-run-'));
  try {
    fs.copyFileSync(driverFile, path.join(dir, 'EGAVGA.BGI'));
    fs.writeFileSync(path.join(dir, 'best.pzr'), Buffer.from(replay, 'latin1'));
    const done = childProcess.spawnSync(simProgram, ['--replay', 'best.pzr', '--summary', '--json'],
                                        { cwd: dir });
    expectEqual(done.status, 0, `pelzak-sim --replay --summary (${done.stderr})`);
    const s = JSON.parse(done.stdout.toString());
    const [h, m, rest] = s.start_clock.split(':');
    return { startCs: (Number(h) * 3600 + Number(m) * 60) * 100 + Math.round(Number(rest) * 100),
             clock: s.start_clock, durationMs: s.duration_ms };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// A best score below any game's: whatever the food's places (the time of day seeds them), the
// game ends in a new best.
const belowAny = settingsFile('Tak', 1, 1, '', -1);

// A page on the hall, its game played to a new best under the name Ala, and the program ended;
// the token's state is waited for before the game starts.
async function playNewBest(hallUrl, tokenState) {
  const opened = await openPage({ url: `${run.server.url}?hall=${encodeURIComponent(hallUrl)}`,
                                  initScripts: [presetStore(belowAny), nameEntry.clock] });
  const { page } = opened;
  await page.waitFor((want) => window.pelzak.hall && window.pelzak.hall.token === want,
                     tokenState, timeoutMs)
    .catch(async (e) => {
      throw new Error(`${e.message}: the token ${await page.evaluate(() => JSON.stringify(window.pelzak.hall))}`);
    });
  await press(page, ['Enter']);  // the game, up to the name entry's wait
  await press(page, ['A', 'l', 'a', 'Enter', 'Escape']);
  await page.waitFor(() => window.pelzak.ended && window.pelzak.hall.offered, null, timeoutMs)
    .catch(async (e) => {
      throw new Error(`${e.message}: ${await page.evaluate(() => JSON.stringify({ ended: window.pelzak.ended, status: window.pelzak.status, hall: window.pelzak.hall, best: window.localStorage.getItem('pelzak/best.pzr') !== null }))}`);
    });
  const best = await page.evaluate(() => window.localStorage.getItem('pelzak/best.pzr'));
  return { ...opened, best };
}

const answered = (page) => page.waitFor(() => window.pelzak.hall.answer !== null, null, 90000);
const dialogText = (page) => page.evaluate(() => document.getElementById('hall-text').textContent);

test('a new best on the hall\'s token: offered, sent on yes with the best score\'s name, accepted and listed',
     async () => {
  const hall = await startHall();
  let opened = null;
  try {
    opened = await playNewBest(hall.url, 'arrived');
    const { page, best } = opened;
    const token = await page.evaluate(() => window.pelzak.hall.taken);
    expect(/^pz1\./.test(token || ''), `the run took the hall's token: ${token}`);
    expectEqual(await page.evaluate(() => window.localStorage.getItem('pelzak/best.token')), token,
                'the token kept beside best.pzr');
    // The run's time of day is the token's from the run's start.
    const s = summary(best);
    const tokenCs = Number(token.split('.')[2]);
    expect(s.startCs >= tokenCs && (s.startCs - tokenCs) * 10 <= s.durationMs,
           `the run's first time of day ${s.clock} follows the token's ${tokenCs} within the run`);
    expectEqual((await listed(hall)).length, 0, 'runs listed before the yes');
    await page.clickElement('#hall-yes');
    await answered(page);
    const answer = await page.evaluate(() => window.pelzak.hall.answer);
    expectEqual(answer.status, 201, `the hall's answer ${JSON.stringify(answer.body)} ${hall.log()}`);
    expect(/place 1|miejsce 1/.test(await dialogText(page)), `the dialog says the place: ${await dialogText(page)}`);
    const runs = await listed(hall);
    expectEqual(runs.length, 1, 'runs listed');
    expectEqual(runs[0].name, 'Ala', 'the listed name');
  } finally {
    if (opened) await opened.close();
    hall.stop();
  }
});

test('no to the offer sends nothing', async () => {
  const hall = await startHall();
  let opened = null;
  try {
    opened = await playNewBest(hall.url, 'arrived');
    await opened.page.clickElement('#hall-no');
    await opened.page.waitFor(() => window.pelzak.hall.answer === 'declined', null, timeoutMs);
    expectEqual((await listed(hall)).length, 0, 'runs listed after the no');
    expect(!/POST \/api\/runs/.test(hall.log()), `nothing was sent: ${hall.log()}`);
  } finally {
    if (opened) await opened.close();
    hall.stop();
  }
});

test('a hall that is down: the game plays on the page\'s own time, and sending says it cannot reach it',
     async () => {
  const down = await closedPortUrl();
  const opened = await playNewBest(down, 'unreachable');
  try {
    const { page, best } = opened;
    expectEqual(await page.evaluate(() => window.pelzak.hall.taken), null, 'no token taken');
    const own = await page.evaluate(() => {
      const d = new Date(Date.now());
      const two = (n) => String(n).padStart(2, '0');
      return `${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}.${two(Math.floor(d.getMilliseconds() / 10))}`;
    });
    expectEqual(summary(best).clock, own, 'the run\'s time of day, the page\'s own');
    await page.clickElement('#hall-yes');
    await answered(page);
    expectEqual((await page.evaluate(() => window.pelzak.hall.answer)).status, 0, 'no answer came');
    expect(/cannot|nie mo/.test(await dialogText(page)), `the dialog says so: ${await dialogText(page)}`);
    expectEqual(await page.evaluate(() => window.localStorage.getItem('pelzak/best.pzr')), best,
                'best.pzr kept');
  } finally {
    await opened.close();
  }
});

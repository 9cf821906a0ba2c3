'use strict';
// Replays in the page, in headless Chromium and headless Firefox ESR: the length of the link
// that "Share" gives for a ten-minute run, and the time a seek to the end of a 60-minute run
// takes (the run played from its start at full speed up to the point sought, then shown),
// beside the 60 minutes that playing it at 1× takes.
//
//   node bench/web_replay_bench.js [--page DIR] [--build DIR] [--rounds R] [--engine chromium|firefox|both]
//
// DIR defaults: build-web/page (tools/build-web) and build (pelzak-sim, pelzak-long-game,
// EGAVGA.BGI). The ten-minute run is tests/golden/runs/ten_minute_game.txt, the 60-minute one
// made by tools/make-long-game; both recorded by pelzak-sim --record. Each seek is timed from
// the call to the moment the player's clock stands at the end, in a new page each round; the
// figure is the median of R rounds, with the least and the most.
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const repo = path.resolve(__dirname, '..');
const { launch } = require(path.join(repo, 'tests', 'web', 'browsers'));
const { serve } = require(path.join(repo, 'tests', 'web', 'local_page'));

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const pageDir = path.resolve(option('--page', path.join(repo, 'build-web', 'page')));
const build = path.resolve(option('--build', path.join(repo, 'build')));
const rounds = Number(option('--rounds', '3'));
const engineChoice = option('--engine', 'both');
const paths = { chromium: process.env.CHROMIUM || '/usr/bin/chromium',
                firefox: process.env.FIREFOX || '/usr/bin/firefox-esr' };
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// pelzak-sim's replay of a script played on a settings file.
function record(script, settings) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pelzak-replay-bench-'));
  try {
    fs.copyFileSync(path.join(build, 'EGAVGA.BGI'), path.join(dir, 'EGAVGA.BGI'));
    fs.writeFileSync(path.join(dir, 'pelzak.ini'), settings);
    fs.writeFileSync(path.join(dir, 's.txt'), script);
    const sim = path.join(build, 'src', 'platform', 'sim', 'pelzak-sim');
    const done = childProcess.spawnSync(sim, ['--script', 's.txt', '--record', 'r.pzr', '--clock', '12:00:00.00'],
                                        { cwd: dir });
    if (done.status !== 0) throw new Error(`pelzak-sim: status ${done.status} ${done.stderr}`);
    return fs.readFileSync(path.join(dir, 'r.pzr'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function sixtyMinuteScript() {
  return childProcess.execFileSync('bash', [path.join(repo, 'tools', 'make-long-game'), build, '60'],
                                   { cwd: repo, maxBuffer: 1 << 26 });
}

const fragmentOf = (bytes) => '#r=' + zlib.deflateRawSync(bytes).toString('base64url');

async function openPlayback(engine, url) {
  const context = await engine.newContext({});
  const page = await context.newPage();
  await page.goto(url);
  await page.waitFor(() => window.pelzak.frames > 0 && window.pelzakPlayer, null, 60000);
  return { page, context };
}

async function main() {
  const ten = record(fs.readFileSync(path.join(repo, 'tests/golden/runs/ten_minute_game.txt')),
                     fs.readFileSync(path.join(repo, 'tests/golden/runs/ten_minute_game.ini')));
  const sixty = record(sixtyMinuteScript(),
                       fs.readFileSync(path.join(repo, 'tests/golden/runs/ten_minute_game.ini')));
  const server = await serve(pageDir);
  const names = engineChoice === 'both' ? ['chromium', 'firefox'] : [engineChoice];
  console.log(`ten-minute replay: ${ten.length} bytes; 60-minute replay: ${sixty.length} bytes`);
  try {
    for (const name of names) {
      const engine = await launch(name, paths[name]);
      try {
        // The link as the page's own Share makes it (CompressionStream's level).
        const { page, context } = await openPlayback(engine, server.url + fragmentOf(ten));
        const link = await page.evaluate(() => window.pelzakReplays.shareReplay());
        const linkLength = await page.evaluate(() => window.pelzak.replay.linkLength);
        await context.close();
        console.log(`${engine.version}: ten-minute run's link ${linkLength} characters ` +
                    `(${link === null ? 'refused' : 'given'}; limit 16384)`);

        const times = [];
        let endMs = 0;
        for (let r = 0; r < rounds; r++) {
          const opened = await openPlayback(engine, server.url + fragmentOf(sixty));
          const took = await opened.page.evaluate(async () => {
            const end = Number(document.getElementById('player-seek').max);
            const start = performance.now();
            window.pelzakPlayer.seek(end);
            while (!(window.pelzak.player && window.pelzak.player.hostStopped &&
                     window.pelzak.player.clockMs >= end - 1)) {
              await new Promise((resolve) => setTimeout(resolve, 20));
            }
            return { ms: performance.now() - start, end };
          });
          endMs = took.end;
          times.push(took.ms);
          await opened.context.close();
        }
        console.log(`${engine.version}: seek to the end of the 60-minute run (${(endMs / 60000).toFixed(1)} ` +
                    `min at 1x): median ${(median(times) / 1000).toFixed(2)} s ` +
                    `(min ${(Math.min(...times) / 1000).toFixed(2)}, max ${(Math.max(...times) / 1000).toFixed(2)}), ` +
                    `${rounds} rounds`);
      } finally {
        await engine.close();
      }
    }
  } finally {
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});

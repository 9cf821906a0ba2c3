'use strict';
// The speaker: cases of the page test (tests/web/page_test.js).

const {
  audioTap, expect, expectEqual, expectNear, nameEntry, only,
  openPage, presetStore, press, readTap, run, runSim,
  settingsFile, tapTones, test, timeoutMs,
} = require('../page_lib');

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

// How far a tone's length as the page makes it may stray from the simulator's: the web host's
// waits end within a few milliseconds of their time. Where the stream puts each change is the
// worklet's own schedule, rendered offline below and sample for sample beside the window's
// synthesizer in speaker_worklet_test.js; played in real time, beside other browsers' load, it
// keeps only the tones, their order and their pitches.
const toneMsTolerance = 12;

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

test('the speaker through the page\'s synthesizer: a game\'s tones made at the simulator\'s pitches and ' +
     'lengths, each heard at its pitch in order, silence between and after them, none lost while the ' +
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
      want.forEach((w, i) => {
        expectNear(got[i].hz, w.hz, w.hz * 0.005, `${what}: tone ${i}'s frequency as heard`);
        expectNear(made[i].ms, w.ms, toneMsTolerance, `${what}: tone ${i}'s length in ms as made`);
        if (i > 0) expect(got[i].start > got[i - 1].start, `${what}: tone ${i} heard after tone ${i - 1}`);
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

'use strict';
// The page's speaker worklet (web/speaker-worklet.js) with the built synthesizer
// (speaker-synth.wasm), outside a browser: the worklet's file runs in a context that gives it
// what an AudioWorkletGlobalScope would, and the test hands it changes at chosen quanta and reads
// every sample it renders, beside the samples of the window's synthesizer (speaker_samples, the
// platform's SpeakerSynth built for this machine).
//
//   node tests/web/speaker_worklet_test.js --page DIR --samples PROGRAM
//   (DIR: the built page, tools/build-web; PROGRAM: tests/support's speaker_samples in a build)

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const vm = require('vm');
const { tapTones } = require('./audio_tap');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const pageDir = path.resolve(option('--page', path.join(__dirname, '..', '..', 'build-web', 'page')));
const workletFile = path.join(__dirname, '..', '..', 'web', 'speaker-worklet.js');
const samplesProgram = path.resolve(option('--samples', path.join(__dirname, '..', '..', 'build', 'tests', 'support',
                                                                  'speaker_samples')));
const rate = 48000;
const volume = 0.15;

// A processor of the worklet's file, and what drives it: deliver(change) as the port would,
// quantum() renders the next 128 frames.
function newProcessor() {
  let processor = null;
  const scope = {
    sampleRate: rate,
    currentFrame: 0,
    WebAssembly,
    AudioWorkletProcessor: class { constructor() { this.port = { onmessage: null }; } },
    registerProcessor: (name, Processor) => { scope.registered = { name, Processor }; },
  };
  vm.runInNewContext(fs.readFileSync(workletFile, 'utf8'), scope, { filename: workletFile });
  const synth = fs.readFileSync(path.join(pageDir, 'speaker-synth.wasm'));
  processor = new scope.registered.Processor({ processorOptions: { synth: new Uint8Array(synth).buffer, volume } });
  return {
    name: scope.registered.name,
    deliver: (change) => processor.port.onmessage({ data: change }),
    quantum() {
      const out = new Float32Array(128);
      expect(processor.process([], [[out]]) === true, 'the processor stays alive');
      scope.currentFrame += out.length;
      return out;
    },
    get frame() { return scope.currentFrame; },
  };
}

// Renders up to the frame end; each message { at, timeMs, on, divisor } arrives before the first
// quantum that starts at or after its frame at.
function play(messages, end) {
  const p = newProcessor();
  const samples = new Float32Array(end);
  let next = 0;
  while (p.frame < end) {
    while (next < messages.length && messages[next].at <= p.frame) {
      const { timeMs, on, divisor } = messages[next++];
      p.deliver({ timeMs, on, divisor });
    }
    const first = p.frame;
    const out = p.quantum();
    samples.set(out.subarray(0, Math.min(out.length, end - first)), first);
  }
  return samples;
}

// The tones in samples, as the page test's tap finds them in what the page played.
const tones = (samples) => tapTones({ quanta: [{ frame: 0, samples }], rate });

class Failure extends Error {}
function expect(condition, message) {
  if (!condition) throw new Failure(message);
}
function expectNear(got, want, tolerance, what) {
  expect(Math.abs(got - want) <= tolerance, `${what}: got ${got}, want ${want} ± ${tolerance}`);
}

const divisor6000 = Math.floor(1193181 / 6000);  // the game's high tone
const divisor4000 = Math.floor(1193181 / 4000);
const ramp = 24;  // the synthesizer's fade out, in frames

const cases = [];
function test(name, run) {
  cases.push({ name, run });
}

// Each case: the changes [arrival frame, time made in ms, on, divisor], and the tones that must
// sound, [first frame, frames until the fade out, divisor]; nothing else may sound.
const scheduleCases = [
  // On at 10 ms, arriving at frame 1000: it sounds from the next quantum on (1024). The off, made
  // 50 ms later, arrives before its frame.
  { name: 'a tone out of silence: in the quantum after it arrives, at its pitch, as long as it was made',
    changes: [[1000, 10, true, divisor6000], [3000, 60, false, 0]], end: 9600,
    tones: [[1024, 2400, divisor6000]] },
  // High 50 ms, pause 50 ms, low 100 ms. The first change is made just after a quantum began and
  // waits for the next; the others arrive at other points of their quanta, each played at its own
  // frame all the same (a change at a quantum's start alone would move each edge by up to 127).
  { name: 'the game-over jingle: both tones at their pitches and lengths, the pause between them kept',
    changes: [[385, 2000, true, divisor6000], [2805, 2050, false, 0], [5235, 2100, true, divisor4000],
              [10085, 2200, false, 0]], end: 24000,
    tones: [[512, 2400, divisor6000], [5312, 4800, divisor4000]] },
  // The off is 600 frames late: the tone is that much longer (to the quantum the off came in), and
  // the next tone starts that much later than made, keeping its own length.
  { name: 'a change that comes too late for its frame sounds at once, and the run\'s later changes follow it',
    changes: [[0, 0, true, divisor6000], [3000, 50, false, 0], [4900, 100, true, divisor6000],
              [6000, 150, false, 0]], end: 12000,
    tones: [[0, 3072, divisor6000], [4800 + 672, 2400, divisor6000]] },
  // The second tone was made 3 s after the first ended, but arrives only at frame 200000 (the page
  // was busy): it sounds then, not at the frame its time would give.
  { name: 'a tone a second or more after the last change starts a new run, again as soon as it arrives',
    changes: [[0, 0, true, divisor6000], [2000, 50, false, 0], [200000, 3050, true, divisor6000],
              [201000, 3100, false, 0]], end: 210000,
    tones: [[0, 2400, divisor6000], [200064, 2400, divisor6000]] },
  // The run's first change came in late (the thread stalled, say): the next tone's time puts it
  // 100 ms after its arrival, in the silence, so it sounds at once; its off, already waiting when
  // it arrives, keeps its length.
  { name: 'a tone far ahead of the stream out of silence begins the run again',
    changes: [[0, 0, true, divisor6000], [1000, 20, false, 0], [4000, 180, true, divisor6000],
              [4000, 230, false, 0]], end: 24000,
    tones: [[0, 1024, divisor6000], [4096, 2400, divisor6000]] },
  // Changes that arrive together (kept while the sound was asleep, say) play as they were made.
  { name: 'the changes of a batch keep their spacing',
    changes: [[0, 0, true, divisor6000], [0, 50, false, 0], [0, 100, true, divisor4000], [0, 200, false, 0]],
    end: 12000, tones: [[0, 2400, divisor6000], [4800, 4800, divisor4000]] },
  // A batch that spans a pause of a second or more keeps the pause too.
  { name: 'a batch with a long pause in it keeps the pause',
    changes: [[0, 0, true, divisor6000], [0, 50, false, 0], [0, 1100, true, divisor4000], [0, 1150, false, 0]],
    end: 60000, tones: [[0, 2400, divisor6000], [52800, 2400, divisor4000]] },
];

test('each change sounds at its frame: the first of a run as soon as it arrives, the rest spaced as made', () => {
  for (const { name, changes, end, tones: want } of scheduleCases) {
    const found = tones(play(changes.map(([at, timeMs, on, divisor]) => ({ at, timeMs, on, divisor })), end));
    expect(found.length === want.length, `${name}: the tones ${JSON.stringify(found)}`);
    want.forEach(([start, frames, divisor], i) => {
      expect(found[i].start === start, `${name}: tone ${i} starts at frame ${found[i].start}, not ${start}`);
      expectNear(found[i].frames, frames + ramp / 2, ramp / 2, `${name}: tone ${i}'s length in frames, with the fade out`);
      expectNear(found[i].hz, 1193181 / divisor, 30, `${name}: tone ${i}'s frequency`);
      expectNear(found[i].peak, volume, 0.001, `${name}: tone ${i}'s loudness`);
    });
  }
});

test('a burst of more changes than the synthesizer takes in one quantum: every one is played, the last one holds', () => {
  const messages = [];
  for (let i = 0; i < 201; i++) {
    messages.push({ at: 0, timeMs: i * 0.001, on: i % 2 === 0, divisor: divisor6000 });
  }
  const samples = play(messages, 4800);
  const last = tones(samples).pop();
  expect(last.start <= 3 * 128, `the last change's tone within the first quanta: ${last.start}`);
  expect(last.start + last.frames === 4800, `it holds to the end: ${JSON.stringify(last)}`);
  expectNear(last.hz, 1193181 / divisor6000, 30, 'its frequency');
});

// The window's synthesizer's samples for changes at the given frames, at the worklet's loudness.
function windowSamples(changes, count) {
  const input = changes.map(({ frame, on, divisor }) => `${frame} ${on ? 1 : 0} ${divisor}\n`).join('');
  const run = childProcess.spawnSync(samplesProgram, [String(count)], { input, maxBuffer: 1 << 26 });
  if (run.error) throw run.error;
  expect(run.status === 0, `speaker_samples: ${run.stderr}`);
  const [fullScale, ...samples] = run.stdout.toString().trim().split('\n').map(Number);
  const scale = volume / fullScale;
  return Float32Array.from(samples, (n) => n * scale);
}

// Forty tones of scattered lengths, pauses and pitches in one run, each change handed over a
// quantum before its frame.
function scatteredTones() {
  const divisors = [divisor6000, divisor4000, 1193, 2711, 60, 5966, 0];
  const rows = [];
  let ms = 0;
  let seed = 7;
  const next = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
  for (let i = 0; i < 40; i++) {
    const divisor = divisors[next(divisors.length)];
    rows.push([ms, true, divisor], [ms + 3 + next(88) + next(10) / 7, false, 0]);
    ms = rows[rows.length - 1][0] + 2 + next(59) + next(10) / 3;
  }
  return rows.map(([timeMs, on, divisor]) => {
    const frame = 512 + Math.round(timeMs * rate / 1000);
    return [timeMs === 0 ? 385 : frame - 128, timeMs, on, divisor, frame];
  });
}

// Each change: [arrival frame, time made in ms, on, divisor, the frame at which it must sound].
const sameAsWindow = [
  { name: 'the game-over jingle, each change arriving in the middle of a quantum', changes: [
    [385, 0, true, divisor6000, 512], [2800, 50, false, 0, 2912],
    [5000, 100, true, divisor4000, 5312], [10000, 200, false, 0, 10112]] },
  { name: 'a tone again in its fade out, a new pitch without a pause, the longest divisor (0)', changes: [
    [0, 0, true, divisor6000, 0], [0, 10, false, 0, 480], [0, 10.2, true, 1000, 490],
    [0, 30, true, divisor4000, 1440], [0, 60, true, 0, 2880], [0, 160, false, 0, 7680]] },
  { name: 'changes on the first and the last frame of a quantum, after an off in silence', changes: [
    [0, 0, false, 0, 0], [0, 1024 / 48, true, divisor6000, 1024], [0, 1151 / 48, false, 0, 1151],
    [0, 1280 / 48, true, divisor4000, 1280], [0, 2047 / 48, false, 0, 2047]] },
  { name: 'an off too late for its frame, sounding at the next quantum, and the tone after it moved as much',
    changes: [[0, 0, true, divisor6000, 0], [3000, 50, false, 0, 3072], [3500, 100, true, divisor4000, 5472],
              [7000, 150, false, 0, 7872]] },
  { name: 'forty tones of scattered lengths, pauses and pitches', changes: scatteredTones() },
];

test('the worklet\'s samples are the window\'s synthesizer\'s, sample for sample, at the page\'s loudness', () => {
  for (const { name, changes } of sameAsWindow) {
    const count = changes[changes.length - 1][4] + 2000;
    const got = play(changes.map(([at, timeMs, on, divisor]) => ({ at, timeMs, on, divisor })), count);
    const want = windowSamples(changes.map(([, , on, divisor, frame]) => ({ frame, on, divisor })), count);
    const differs = got.findIndex((s, i) => s !== want[i]);
    expect(differs < 0, `${name}: sample ${differs} is ${got[differs]}, the window's ${want[differs]}`);
    expect(want.some((s) => s !== 0), `${name}: the window's synthesizer sounds`);
  }
});

test('the processor\'s name, and silence before any change', () => {
  const p = newProcessor();
  expect(p.name === 'pelzak-speaker', `registered as ${p.name}`);
  for (let i = 0; i < 10; i++) expect(p.quantum().every((s) => s === 0), 'silence');
});

function main() {
  if (!fs.existsSync(samplesProgram)) {
    console.log(`speaker worklet test: no ${samplesProgram} (a build's tests/support/speaker_samples)`);
    process.exit(1);
  }
  if (!fs.existsSync(path.join(pageDir, 'speaker-synth.wasm'))) {
    console.log(`speaker worklet test skipped: no speaker-synth.wasm in ${pageDir} (tools/build-web builds it)`);
    process.exit(77);
  }
  let failed = 0;
  for (const c of cases) {
    try {
      c.run();
      console.log(`ok - ${c.name}`);
    } catch (e) {
      failed++;
      console.log(`not ok - ${c.name}\n    ${e instanceof Failure ? e.message : e.stack}`);
    }
  }
  console.log(`${cases.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main();

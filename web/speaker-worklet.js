// The PC speaker on the page's audio thread: the platform's synthesizer (speaker-synth.wasm,
// whose bytes the page hands over) renders every quantum, and the page's speaker changes come
// through the port, each with the time at which the program made it.
'use strict';

// Web Audio's quantum, and the synthesizer's buffer.
const quantumFrames = 128;
// A change made this long or more after the one before it begins a new run, which sounds as soon
// as it can (unless it came together with that one: a batch keeps its spacing).
const newRunMs = 1000;
// A tone that would start this far ahead of the stream, out of silence, begins the run again:
// the run's first change came late (the audio thread stalled, say), or the two clocks drifted
// apart over a long run. The pause before it is shortened, never a tone.
const mostAheadMs = 40;

// When each change sounds, on the stream's frames. The first of a run sounds in the first
// quantum rendered after it arrives, the soonest it can; each later one as long after that as
// the program made it after the first, so that tones keep their lengths and the pauses theirs.
// A change that arrives too late for its frame sounds at once, and the rest of the run follows
// it by as much.
class SpeakerSchedule {
  constructor(rate) {
    this.rate = rate;
    this.arrived = [];  // { timeMs, on, divisor } from the port, not yet given a frame
    this.due = [];      // { frame, on, divisor }, in order
    this.run = null;    // { frame, timeMs }: where the run's times meet the stream's frames
    this.lastMs = -Infinity;
  }

  arrive(change) {
    this.arrived.push(change);
  }

  // The changes before the frame end, taken out; the new arrivals sound from first on. silent:
  // the speaker is silent before first. Changes that arrive together (kept while the context
  // slept or the worklet loaded) keep their spacing whatever it is.
  take(first, end, silent) {
    this.arrived.forEach((c, i) => {
      if (this.run === null || (i === 0 && c.timeMs - this.lastMs >= newRunMs)) {
        this.run = { frame: first, timeMs: c.timeMs };
      }
      let frame = this.run.frame + Math.round((c.timeMs - this.run.timeMs) * this.rate / 1000);
      if (frame < first) {
        this.run.frame += first - frame;
        frame = first;
      } else if (silent && this.due.length === 0 && frame - first > mostAheadMs * this.rate / 1000) {
        this.run = { frame: first, timeMs: c.timeMs };
        frame = first;
      }
      this.lastMs = c.timeMs;
      this.due.push({ frame, on: c.on, divisor: c.divisor });
    });
    this.arrived.length = 0;
    let n = 0;
    while (n < this.due.length && this.due[n].frame < end) n++;
    return this.due.splice(0, n);
  }

  // Changes left for later (the synthesizer took no more this quantum) go back first in line.
  putBack(changes) {
    this.due.unshift(...changes);
  }
}

// The synthesizer's instance and its buffer.
function synthesizer(bytes) {
  const exports = new WebAssembly.Instance(new WebAssembly.Module(bytes), {}).exports;
  if (exports._initialize) exports._initialize();
  return {
    exports,
    samples: new Int16Array(exports.memory.buffer, exports.pelzak_synth_samples(), quantumFrames),
    fullScale: exports.pelzak_synth_full_scale(),
  };
}

class SpeakerProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const { synth, volume } = options.processorOptions;
    this.synth = synthesizer(synth);
    this.scale = volume / this.synth.fullScale;
    this.schedule = new SpeakerSchedule(sampleRate);
    this.silent = true;
    this.port.onmessage = (e) => this.schedule.arrive(e.data);
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    const first = currentFrame;
    const changes = this.schedule.take(first, first + out.length, this.silent);
    if (changes.length === 0 && this.silent) {
      out.fill(0);
      return true;
    }
    const { exports, samples } = this.synth;
    let given = 0;
    while (given < changes.length) {
      const c = changes[given];
      if (!exports.pelzak_synth_change(Math.max(c.frame, first), c.on ? 1 : 0, c.divisor)) break;
      given++;
    }
    if (given < changes.length) this.schedule.putBack(changes.slice(given));
    this.silent = exports.pelzak_synth_render(first, out.length) !== 0;
    for (let i = 0; i < out.length; i++) out[i] = samples[i] * this.scale;
    return true;
  }
}
registerProcessor('pelzak-speaker', SpeakerProcessor);

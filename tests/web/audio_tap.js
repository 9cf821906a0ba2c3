'use strict';
// What the page plays, as the page's test hears it: an init script that puts a tap between the
// page's audio and the device, and reads it back.
//
// The tap is a bus in front of each AudioContext's destination, with a recording worklet on it:
// every quantum with sound comes back to the page as { frame, samples }. Beside it the script
// keeps each speaker call that the program made (its time and arguments), and the context's
// output timestamps, which give the stream's clock against the page's. Pages of any build have
// the same tap, since it needs nothing from the page but the AudioContext it makes.

function audioTap() {
  const Native = window.AudioContext;
  const tap = { quanta: [], unheard: [], calls: [], stamps: [], rate: null };
  window.pelzakTap = tap;
  // The program's speaker calls, as the page hands them on.
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      const page = m && m.pelzakPage;
      if (!page || page.tapped) return;
      const speaker = page.speaker;
      page.speaker = (on, divisor) => {
        tap.calls.push({ ms: performance.now(), on, divisor });
        return speaker(on, divisor);
      };
      page.tapped = true;
    },
  });
  if (!Native) return;
  // Frames that the engine never gave the recorder, or gave it with no input at all, are sent as
  // unheard [from, to) ranges: what they held is not known, which is not the same as silence.
  // Each call is the quantum after the one before: now and then, under load, Chromium numbers
  // two quanta alike (currentFrame) and the one after them two ahead, and the recorder numbers
  // the second as the next.
  const recorder = `registerProcessor('pelzak-test-tap', class extends AudioWorkletProcessor {
    process(inputs) {
      const input = inputs[0] && inputs[0][0];
      const next = this.next ?? currentFrame;
      const frame = Math.max(currentFrame, next);
      if (frame > next) this.lost(next, frame);
      this.next = frame + 128;
      if (!input) {
        this.lost(frame, this.next);
        return true;
      }
      if (this.lostFrom !== undefined) {
        this.port.postMessage({ unheard: [this.lostFrom, this.lostTo] });
        this.lostFrom = undefined;
      }
      if (input.some((s) => s !== 0)) {
        this.port.postMessage({ frame, samples: input.slice() });
      }
      return true;
    }
    lost(from, to) {
      if (this.lostFrom === undefined) this.lostFrom = from;
      this.lostTo = to;
    }
  });`;
  const url = URL.createObjectURL(new Blob([recorder], { type: 'text/javascript' }));
  window.AudioContext = class extends Native {
    constructor(...args) {
      super(...args);
      const bus = new GainNode(this);
      bus.connect(super.destination);
      Object.defineProperty(this, 'destination', { value: bus });
      tap.rate = this.sampleRate;
      this.audioWorklet.addModule(url).then(() => {
        const node = new AudioWorkletNode(this, 'pelzak-test-tap');
        node.port.onmessage = (e) => {
          if (e.data.unheard) {
            tap.unheard.push(e.data.unheard);
            return;
          }
          tap.quanta.push(e.data);
          tap.stamps.push(this.getOutputTimestamp());
        };
        bus.connect(node).connect(super.destination);
      });
    }
  };
}

// The tap's record, from the page: the calls, the sound's quanta, the frames not heard, and the
// clock: the stream's seconds per second of performance.now, from the first and the last output
// timestamp. Waits first until the last speaker call is a while past, so that its sound has come
// back.
function readTap(page) {
  return page.evaluate(async () => {
    const tap = window.pelzakTap;
    const last = tap.calls.length === 0 ? 0 : tap.calls[tap.calls.length - 1].ms;
    while (performance.now() < last + 500) await new Promise((resolve) => setTimeout(resolve, 50));
    const quanta = tap.quanta.map((q) => ({ frame: q.frame, samples: Array.from(q.samples) }));
    const [first, end] = [tap.stamps[0], tap.stamps[tap.stamps.length - 1]];
    const clock = tap.stamps.length < 2 ? 1 : (end.contextTime - first.contextTime) * 1000 /
                                              (end.performanceTime - first.performanceTime);
    return { calls: tap.calls, quanta, unheard: tap.unheard, rate: tap.rate, clock };
  });
}

// How many of the frames from..to (not including to) lie in the unheard ranges.
function unheardIn(unheard, from, to) {
  return unheard.reduce((n, [a, b]) => n + Math.max(0, Math.min(b, to) - Math.max(a, from)), 0);
}

// The tones in a tap's quanta: runs of sound that a ramp's worth of heard silence ends (24
// frames), each with its first frame, its length in frames (up to its last sound, ramp and all),
// its frequency from the wave's sign changes over the frames heard, and its peak. Frames the tap
// never heard (unheard) neither end a tone nor count as its silence.
function tapTones({ quanta, rate, unheard = [] }) {
  const found = [];
  let tone = null;
  for (const q of quanta) {
    q.samples.forEach((s, i) => {
      if (s === 0) return;
      const frame = q.frame + i;
      const lost = tone === null ? 0 : unheardIn(unheard, tone.last + 1, frame);
      if (tone === null || frame - tone.last - lost > 24) {
        tone = { start: frame, last: frame, changes: 0, sign: Math.sign(s), lost: 0, peak: 0 };
        found.push(tone);
      } else if (lost > 0) {
        tone.lost += lost;
        tone.sign = Math.sign(s);  // no sign change is known across the frames not heard
      }
      tone.last = frame;
      tone.peak = Math.max(tone.peak, Math.abs(s));
      if (Math.sign(s) !== tone.sign) {
        tone.changes++;
        tone.sign = Math.sign(s);
      }
    });
  }
  return found.map((t) => {
    const frames = t.last + 1 - t.start;
    return { start: t.start, frames, ms: frames * 1000 / rate,
             hz: t.changes / 2 / ((frames - t.lost) / rate), peak: t.peak };
  });
}

module.exports = { audioTap, readTap, tapTones };

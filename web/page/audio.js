// The speaker: the platform's synthesizer in an audio worklet (speaker-worklet.js), which gets
// each change with the time the program made it. Browsers allow sound only after a key, a click
// or a tap; the changes made from then on while the context waits to run or the worklet loads
// are kept for it, and play in order as made. After a few seconds without input or sound while
// the program waits for input, the sound sleeps (its thread then costs nothing); the next key or
// click wakes it, before any tone that it leads to can start.
import { state } from './state.js';
import { programNowMs } from './pause.js';

const volume = 0.15;
const quietBeforeSleepMs = 3000;
let audio = null;
let lastActivityMs = 0;  // the last input or speaker change
let quietTimer = null;
let loudness = 1;  // the sound keys' share of the speaker's volume (host_keys.js)

// The changes' times run on the program's clock, which stands still while the page is paused.
function sendSpeaker(timeMs) {
  if (audio === null || audio.failed) return;
  const { on, divisor } = state.speaker;
  if (audio.node === null) audio.waiting.push({ timeMs, on, divisor });
  else audio.node.port.postMessage({ timeMs, on, divisor });
}

// Resumes the context after its sleep, or after the browser held it back for want of a key.
function wakeAudio() {
  if (audio === null || (!audio.asleep && audio.context.state !== 'suspended')) return;
  audio.asleep = false;
  audio.context.resume().catch(() => {});
}

function sleepWhenQuiet() {
  if (quietTimer !== null || audio === null) return;
  quietTimer = setTimeout(() => {
    quietTimer = null;
    if (!state.idle || state.speaker.on || audio.asleep) return;  // a later rest asks again
    if (performance.now() - lastActivityMs < quietBeforeSleepMs) {
      sleepWhenQuiet();
      return;
    }
    audio.asleep = true;
    audio.context.suspend().catch(() => {});
  }, Math.max(0, lastActivityMs + quietBeforeSleepMs - performance.now()));
}

function startAudio() {
  if (state.ended) return;
  lastActivityMs = performance.now();
  if (audio !== null) {
    wakeAudio();
    sleepWhenQuiet();  // input that the waiting program ignores leaves it waiting
    return;
  }
  const AudioContext = window.AudioContext || window.webkitAudioContext;
  if (!AudioContext) return;
  // The synthesizer's rate; the browser converts it to the device's.
  const context = new AudioContext({ sampleRate: 48000, latencyHint: 'interactive' });
  audio = { context, node: null, waiting: [], asleep: false, failed: false };
  sleepWhenQuiet();
  state.audio = context.state;
  context.addEventListener('statechange', () => { state.audio = context.state; });
  if (!context.audioWorklet) {  // a page not from a secure origin: no sound
    audio.failed = true;
    return;
  }
  const bytes = fetch('speaker-synth.wasm').then((r) => {
    if (!r.ok) throw new Error(`speaker-synth.wasm: ${r.status}`);
    return r.arrayBuffer();
  });
  Promise.all([bytes, context.audioWorklet.addModule('speaker-worklet.js')]).then(([synth]) => {
    const node = new AudioWorkletNode(context, 'pelzak-speaker', {
      numberOfInputs: 0, outputChannelCount: [1], processorOptions: { synth, volume },
    });
    const gain = context.createGain();
    gain.gain.value = loudness;
    node.connect(gain).connect(context.destination);
    audio.node = node;
    audio.gain = gain;
    state.audioNode = node;
    for (const change of audio.waiting) node.port.postMessage(change);
    audio.waiting = [];
  }).catch((e) => {
    audio.failed = true;
    audio.waiting = [];
    state.audio = 'failed: ' + e;
  });
}

// The sound keys' loudness, 0 (silent) to 1 (the page's full volume), from now on.
export function setLoudness(share) {
  loudness = share;
  state.loudness = share;
  if (audio !== null && audio.gain) audio.gain.gain.value = share;
}

// Input that the browser may not see as a gesture (a game pad's press): the sound starts where
// it lets it.
export function soundGesture() {
  startAudio();
}

export function setUpAudio() {
  for (const type of ['keydown', 'mousedown', 'touchstart', 'touchend']) {
    document.addEventListener(type, startAudio, { capture: true });
  }
}

export function speaker(on, divisor) {
  lastActivityMs = performance.now();
  state.speaker = { on, divisor: on ? divisor : 0 };
  if (on) {
    state.tones.push(divisor);
    if (state.tones.length > 100) state.tones.shift();
    wakeAudio();  // a tone with no input before it
  }
  sendSpeaker(programNowMs());
}

export function resting(on) {
  state.idle = on;
  if (on) {
    state.idleRests++;
    sleepWhenQuiet();
  }
}

// Silent while the page is paused (its stream's time stands still with the program's clock),
// and sounding again, unless asleep, when it goes on.
export function silence(on) {
  if (audio === null) return;
  if (on) audio.context.suspend().catch(() => {});
  else if (!audio.asleep) audio.context.resume().catch(() => {});
}

// The program has ended: silent for good.
export function endSound() {
  speaker(false, 0);
  if (audio !== null) audio.context.suspend().catch(() => {});
}

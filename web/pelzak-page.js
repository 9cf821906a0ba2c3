// The page around the program: the canvas at a whole scale, the speaker on Web Audio, the
// settings kept in localStorage, the end of the program, and what a test may read
// (window.pelzak).
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const storePrefix = 'pelzak/';
  const volume = 0.15;

  // What the page has done, for tests and measurements.
  const state = {
    frames: 0,
    firstFrameMs: null,   // the first picture reached the canvas
    firstShownMs: null,   // the browser showed it (the animation frame after)
    speaker: { on: false, divisor: 0 },
    tones: [],            // the divisors of the last speaker-on changes, newest last
    idle: false,          // the program waits for input
    idleRests: 0,         // how often it began to wait
    audio: 'none',        // 'none' until the first key or click, then the context's state
    toneHz: null,         // the oscillator's last frequency, once the sound has started
    ended: false,
    status: null,
  };
  window.pelzak = state;

  // ---- The canvas, scaled by the largest whole factor of device pixels that fits.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const factor = Math.max(1, Math.floor(Math.min(window.innerWidth * ratio / 640,
                                                   window.innerHeight * ratio / 480)));
    canvas.style.width = (640 * factor / ratio) + 'px';
    canvas.style.height = (480 * factor / ratio) + 'px';
  }
  window.addEventListener('resize', fitCanvas);
  fitCanvas();

  // The game's keys are the game's: the canvas keeps the focus.
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('mousedown', () => canvas.focus());
  window.addEventListener('focus', () => canvas.focus());
  canvas.focus();

  let image = null;
  function present(heap, pointer, x, y, w, h) {
    if (image === null || image.data.buffer !== heap.buffer || image.pointer !== pointer) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, 640 * 480 * 4), 640, 480);
      image.pointer = pointer;
    }
    context.putImageData(image, 0, 0, x, y, w, h);
    state.frames++;
    if (state.firstFrameMs === null) {
      state.firstFrameMs = performance.now();
      requestAnimationFrame(() => { state.firstShownMs = performance.now(); });
    }
  }

  // ---- The speaker: browsers allow sound only after a key or a click.
  let audio = null;
  function applySpeaker() {
    if (audio === null) return;
    const now = audio.context.currentTime;
    const { on, divisor } = state.speaker;
    if (on) {
      state.toneHz = 1193181 / Math.max(1, divisor);
      audio.oscillator.frequency.setValueAtTime(state.toneHz, now);
    }
    audio.gain.gain.setValueAtTime(on ? volume : 0, now);
  }
  function startAudio() {
    if (audio !== null) {
      if (audio.context.state === 'suspended') audio.context.resume();
      return;
    }
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    const audioContext = new AudioContext();
    const oscillator = audioContext.createOscillator();
    oscillator.type = 'square';
    const gain = audioContext.createGain();
    gain.gain.value = 0;
    oscillator.connect(gain).connect(audioContext.destination);
    oscillator.start();
    audio = { context: audioContext, oscillator, gain };
    state.audio = audioContext.state;
    audioContext.addEventListener('statechange', () => { state.audio = audioContext.state; });
    applySpeaker();
  }
  for (const type of ['keydown', 'mousedown', 'touchstart']) {
    document.addEventListener(type, startAudio, { capture: true });
  }
  function speaker(on, divisor) {
    state.speaker = { on, divisor: on ? divisor : 0 };
    if (on) {
      state.tones.push(divisor);
      if (state.tones.length > 100) state.tones.shift();
    }
    applySpeaker();
  }
  function resting(on) {
    state.idle = on;
    if (on) state.idleRests++;
  }

  // ---- The store: localStorage, one item per file.
  function storeGet(name) {
    try {
      return window.localStorage.getItem(storePrefix + name);
    } catch (e) {
      return null;
    }
  }
  function storePut(name, bytes) {
    try {
      window.localStorage.setItem(storePrefix + name, bytes);
      return 0;
    } catch (e) {
      return e && (e.name === 'QuotaExceededError' || e.code === 22) ? 1 : 2;
    }
  }

  // A zero rest: a message to the page runs before any timer would.
  const channel = new MessageChannel();
  const waiting = [];
  channel.port1.onmessage = () => { const run = waiting.shift(); if (run) run(); };
  function soon(run) {
    waiting.push(run);
    channel.port2.postMessage(0);
  }

  // ---- The end of the program: the text screen and the exit status instead of the canvas.
  function end(text, status) {
    state.ended = true;
    state.status = status;
    speaker(false, 0);
    document.getElementById('end-text').textContent = text;
    const line = document.getElementById('end-status');
    line.textContent = status === null ? 'Program przerwany.'
                                       : 'Koniec programu, kod wyj\u015bcia ' + status + '.';
    line.dataset.status = status === null ? '' : String(status);
    document.body.classList.add('ended');
    const restart = document.getElementById('restart');
    restart.addEventListener('click', () => window.location.reload());
    restart.focus();
  }

  window.Module = {
    pelzakPage: { present, speaker, resting, storeGet, storePut, soon, end },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => end('pelzak: ' + what + '\n', null),
  };
})();

// The page around the program: the picture fitted to the viewport, full screen, touch and typed
// text passed on to the web host, the speaker on Web Audio, the settings kept in localStorage,
// one running game per browser profile, the end of the program, the offline copy, and what a
// test may read (window.pelzak).
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const typing = document.getElementById('typing');
  const controls = document.getElementById('controls');
  const paused = document.getElementById('paused');
  const storePrefix = 'pelzak/';
  const lockName = 'pelzak-game';
  const volume = 0.15;

  // The program's 640 × 480 picture; the canvas shows it scaled.
  const picture = document.createElement('canvas');
  picture.width = 640;
  picture.height = 480;
  const pictureContext = picture.getContext('2d', { alpha: false });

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
    audioNode: null,      // the speaker's node, once its worklet runs
    ended: false,
    status: null,
    elsewhere: false,     // the game runs in another tab
    fit: null,            // how the picture is shown: { factor, whole, backing, ratio } and for
                          // which viewport (width, height)
    touch: false,         // the on-screen buttons are shown
    picture,              // the program's picture, unscaled
    worker: null,         // the offline copy's state: 'registered', 'ready' or an error
    paused: false,        // the program's clock stands still (the page is or was hidden)
    fullscreenSwitches: 0,  // how often the button or a key asked to switch full screen
    kept: 0,              // how often the program kept what a close would keep, while hidden
  };
  let running = false;  // the program runs: its calls may be made
  window.pelzak = state;

  // ---- The page's own texts in the player's language: Polish where the browser puts Polish
  // first, English otherwise. The program's own screens are Polish whatever the language.
  const firstLanguage = (navigator.languages && navigator.languages[0]) || navigator.language || '';
  const language = /^pl(-|$)/i.test(firstLanguage) ? 'pl' : 'en';
  const texts = {
    pl: {
      name: 'Imi\u0119', keyboard: 'Klawiatura', fullscreen: 'Pe\u0142ny ekran (F11)', paused: 'pauza',
      restart: 'Uruchom ponownie', elsewhere: 'Pelzak dzia\u0142a ju\u017c w innej karcie tej przegl\u0105darki.',
      takeOver: 'Graj w tej karcie', otherTab: 'Gra dzia\u0142a teraz w innej karcie.',
      aborted: 'Program przerwany.', ended: (status) => `Koniec programu, kod wyj\u015bcia ${status}.`,
    },
    en: {
      name: 'Name', keyboard: 'Keyboard', fullscreen: 'Full screen (F11)', paused: 'paused',
      restart: 'Start again', elsewhere: 'Pelzak is already running in another tab of this browser.',
      takeOver: 'Play in this tab', otherTab: 'The game now runs in another tab.',
      aborted: 'The program was stopped.', ended: (status) => `The program ended with exit status ${status}.`,
    },
  }[language];
  document.documentElement.lang = language;
  for (const e of document.querySelectorAll('[data-text]')) e.textContent = texts[e.dataset.text];
  for (const e of document.querySelectorAll('[data-title]')) e.title = texts[e.dataset.title];
  for (const e of document.querySelectorAll('[data-label]')) e.setAttribute('aria-label', texts[e.dataset.label]);
  state.language = language;

  // ---- Fitting the viewport, by the platform's rule for the page (the program's
  // pelzak_page_fit): a whole factor of device pixels where one fills the room closely enough;
  // otherwise sharp bilinear: the picture is scaled up by the next whole factor without
  // smoothing into the canvas, and the browser scales that canvas down smoothly, so that every
  // picture pixel keeps its edges and no row is doubled where its neighbour is not.
  // The controls' column (its width) or row (its height), in CSS pixels, as their buttons need
  // it: the touch buttons' labels make the column wider than the row is high. The other length
  // is what the buttons need along it, which the viewport must hold.
  function barSize(column) {
    controls.classList.toggle('column', column);
    Object.assign(controls.style, { width: '', height: '' });
    const box = controls.getBoundingClientRect();
    return column ? { across: Math.ceil(box.width), along: box.height }
                  : { across: Math.ceil(box.height), along: box.width };
  }

  // A touch screen shows the on-screen buttons: one the browser reports, or the first touch.
  function useTouch() {
    if (state.touch) return;
    state.touch = true;
    document.body.classList.add('touch');
    fit();  // the buttons shown need room of their own
  }
  if (navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches) useTouch();

  // The picture in a room of device pixels: the exact factor at which it fits, the factor it is
  // shown at, whether that is whole, and its place and size in the room.
  function pictureFit(width, height) {
    const at = Module._pelzak_page_fit(width, height) / 8;
    const [exact, factor, whole, left, top, deviceW, deviceH] =
      Module.HEAPF64.subarray(at, at + 7);
    return { exact, factor, whole: whole !== 0, left, top, deviceW, deviceH };
  }

  // Once the program is there; it fits the picture as it starts.
  function fit() {
    if (!running) return;
    const ratio = window.devicePixelRatio || 1;
    const w = window.innerWidth;
    const h = window.innerHeight;
    // The controls go beside the picture or under it, whichever leaves the picture larger, where
    // they fit.
    const column = barSize(true);
    const row = barSize(false);
    const besideFits = column.along <= h;
    const underFits = row.along <= w;
    const beside = besideFits && (!underFits ||
        pictureFit(w - column.across, h).exact >= pictureFit(w, h - row.across).exact);
    const roomW = (beside ? w - column.across : w) * ratio;
    const roomH = (beside ? h : h - row.across) * ratio;
    const { factor, whole: useWhole, left, top, deviceW, deviceH } = pictureFit(roomW, roomH);
    const backing = useWhole ? 1 : Math.max(1, Math.ceil(factor));

    if (canvas.width !== 640 * backing) {
      canvas.width = 640 * backing;
      canvas.height = 480 * backing;
    }
    canvas.classList.toggle('smooth', !useWhole);
    Object.assign(canvas.style, {
      width: deviceW / ratio + 'px', height: deviceH / ratio + 'px',
      left: left / ratio + 'px', top: top / ratio + 'px',
    });
    controls.classList.toggle('column', beside);
    controls.style.visibility = 'visible';
    Object.assign(controls.style, beside
      ? { left: roomW / ratio + 'px', top: '0', width: column.across + 'px', height: h + 'px' }
      : { left: '0', top: roomH / ratio + 'px', width: w + 'px', height: row.across + 'px' });
    // What the page says over the picture covers it.
    Object.assign(paused.style, {
      left: left / ratio + 'px', top: top / ratio + 'px',
      width: deviceW / ratio + 'px', height: deviceH / ratio + 'px',
    });
    // Input methods show their candidates near the field: keep it at the picture's corner.
    Object.assign(typing.style, { left: left / ratio + 'px', top: top / ratio + 'px' });
    state.fit = { factor, whole: useWhole, backing, ratio, width: w, height: h };
    showPicture(0, 0, 640, 480);
  }

  function watchPixelRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => { fit(); watchPixelRatio(); }, { once: true });
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  document.addEventListener('fullscreenchange', fit);
  watchPixelRatio();

  // ---- The picture.
  function showPicture(x, y, w, h) {
    const b = state.fit ? state.fit.backing : 1;
    context.imageSmoothingEnabled = false;
    context.drawImage(picture, x, y, w, h, x * b, y * b, w * b, h * b);
  }

  let image = null;
  function present(heap, pointer, x, y, w, h) {
    if (image === null || image.data.buffer !== heap.buffer || image.pointer !== pointer) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, 640 * 480 * 4), 640, 480);
      image.pointer = pointer;
    }
    pictureContext.putImageData(image, 0, 0, x, y, w, h);
    showPicture(x, y, w, h);
    state.frames++;
    if (state.firstFrameMs === null) {
      state.firstFrameMs = performance.now();
      requestAnimationFrame(() => {
        state.firstShownMs = performance.now();
        registerWorker();
      });
    }
  }

  // ---- Full screen: the button, and the window's own keys (F11, Alt+Enter) that the program's
  // host takes by the rule every host follows and passes here.
  const fullscreenButton = document.getElementById('fullscreen');
  fullscreenButton.hidden = !document.fullscreenEnabled;
  function toggleFullscreen() {
    state.fullscreenSwitches++;
    if (!document.fullscreenEnabled) return;
    const done = document.fullscreenElement ? document.exitFullscreen()
                                            : document.documentElement.requestFullscreen();
    done.catch(() => {});
  }
  fullscreenButton.addEventListener('click', () => { toggleFullscreen(); focusGame(); });

  // ---- Into the program. The host takes keys and the mouse from the document itself; these
  // carry what only the page sees: taps, swipes, typed text and the on-screen buttons.
  function hostKey(name) {
    if (running) Module.ccall('pelzak_page_key', null, ['string'], [name]);
  }
  function hostText(text) {
    if (!running) return;
    for (const character of text) Module._pelzak_page_character(character.codePointAt(0));
  }
  function hostClick(clientX, clientY, button) {
    if (!running) return;
    const box = canvas.getBoundingClientRect();
    Module._pelzak_page_click(clientX - box.left, clientY - box.top, button);
  }

  // The keys stay the game's: the field holds the focus, so that text from input methods,
  // compose sequences and on-screen keyboards arrives as well. It holds one character, always
  // selected: typed text replaces the selection, a Backspace has something to delete, and the
  // field shows no caret, whose blinking would wake the browser twice a second.
  const placeholder = '-';
  function resetField() {
    if (typing.value !== placeholder) typing.value = placeholder;
    typing.setSelectionRange(0, placeholder.length);
  }
  function focusGame() {
    if (state.ended || state.elsewhere) return;
    typing.focus({ preventScroll: true });
    resetField();
  }
  typing.addEventListener('focus', resetField);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('mousedown', focusGame);
  window.addEventListener('focus', focusGame);

  // ---- Typed text. A key the host takes from keydown is cancelled there, so the browser makes
  // no text of it; whatever text still comes (an input method's, a dead key's, an on-screen
  // keyboard's, a paste) arrives here and goes in as the characters' keys, one each.
  typing.addEventListener('beforeinput', (e) => {
    if (e.isComposing || e.inputType === 'insertCompositionText') return;
    const keys = { deleteContentBackward: 'Backspace', insertLineBreak: 'Enter',
                   insertParagraph: 'Enter' };
    if (keys[e.inputType]) {
      e.preventDefault();
      hostKey(keys[e.inputType]);
    } else if (e.inputType.startsWith('insert')) {
      const text = e.data !== null ? e.data : (e.dataTransfer ? e.dataTransfer.getData('text/plain') : '');
      e.preventDefault();
      hostText(text);
    }
  });
  typing.addEventListener('compositionend', (e) => {
    hostText(e.data || '');
    resetField();
  });
  typing.addEventListener('input', (e) => {
    if (e.isComposing) return;
    // Text that came without a beforeinput the page could cancel (execCommand, older engines);
    // a composition's text went in at its end.
    if (e.inputType !== 'insertCompositionText') hostText(typing.value.replace(placeholder, ''));
    resetField();
  });

  // ---- Touch: a tap is a left click at its point, a tap of two fingers a right click, a swipe
  // a cursor key in its direction (again for every further stretch of the same swipe).
  const swipeCss = 24;
  const tapCss = 12;
  let gesture = null;
  function touchPoint(t) {
    return { x: t.clientX, y: t.clientY };
  }
  canvas.addEventListener('touchstart', (e) => {
    e.preventDefault();
    focusGame();
    useTouch();
    if (gesture === null) {
      const first = touchPoint(e.changedTouches[0]);
      gesture = { id: e.changedTouches[0].identifier, start: first, from: first, last: first,
                  fingers: 0, swiped: false };
    }
    gesture.fingers = Math.max(gesture.fingers, e.touches.length);
  }, { passive: false });
  canvas.addEventListener('touchmove', (e) => {
    e.preventDefault();
    if (gesture === null) return;
    const t = [...e.touches].find((touch) => touch.identifier === gesture.id);
    if (!t) return;
    gesture.last = touchPoint(t);
    if (gesture.fingers > 1) return;
    const dx = gesture.last.x - gesture.from.x;
    const dy = gesture.last.y - gesture.from.y;
    const across = Math.abs(dx) > Math.abs(dy);
    const steps = Math.floor(Math.max(Math.abs(dx), Math.abs(dy)) / swipeCss);
    if (steps === 0) return;
    const key = across ? (dx > 0 ? 'ArrowRight' : 'ArrowLeft') : (dy > 0 ? 'ArrowDown' : 'ArrowUp');
    for (let i = 0; i < steps; i++) hostKey(key);
    gesture.swiped = true;
    gesture.from = gesture.last;
  }, { passive: false });
  function touchEnd(e) {
    e.preventDefault();
    if (gesture === null || e.touches.length > 0) return;
    const g = gesture;
    gesture = null;
    if (e.type === 'touchcancel' || g.swiped) return;
    const end = [...e.changedTouches].find((touch) => touch.identifier === g.id);
    const last = end ? touchPoint(end) : g.last;
    if (Math.hypot(last.x - g.start.x, last.y - g.start.y) > tapCss) return;
    hostClick(g.start.x, g.start.y, g.fingers > 1 ? 2 : 1);
  }
  canvas.addEventListener('touchend', touchEnd, { passive: false });
  canvas.addEventListener('touchcancel', touchEnd, { passive: false });

  // The on-screen buttons. They keep the focus where it was (a pointerdown that is not
  // cancelled would take it), so the device's keyboard stays open while the name is typed.
  for (const [id, key] of [['key-enter', 'Enter'], ['key-esc', 'Escape']]) {
    const button = document.getElementById(id);
    button.addEventListener('pointerdown', (e) => e.preventDefault());
    button.addEventListener('click', () => hostKey(key));
  }
  document.getElementById('key-text').addEventListener('click', () => {
    // The device's own keyboard opens for a field that asks for text, when focused by a tap.
    typing.inputMode = 'text';
    typing.blur();
    typing.focus({ preventScroll: true });
  });
  typing.addEventListener('blur', () => { typing.inputMode = 'none'; });

  // ---- The speaker: the platform's synthesizer in an audio worklet (speaker-worklet.js), which
  // gets each change with the time the program made it. Browsers allow sound only after a key, a
  // click or a tap; the changes made from then on while the context waits to run or the worklet
  // loads are kept for it, and play in order as made. After a few seconds without input or sound
  // while the program waits for input, the sound sleeps (its thread then costs nothing); the next
  // key or click wakes it, before any tone that it leads to can start.
  const quietBeforeSleepMs = 3000;
  let audio = null;
  let lastActivityMs = 0;  // the last input or speaker change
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
      node.connect(context.destination);
      audio.node = node;
      state.audioNode = node;
      for (const change of audio.waiting) node.port.postMessage(change);
      audio.waiting = [];
    }).catch((e) => {
      audio.failed = true;
      audio.waiting = [];
      state.audio = 'failed: ' + e;
    });
  }
  for (const type of ['keydown', 'mousedown', 'touchstart', 'touchend']) {
    document.addEventListener(type, startAudio, { capture: true });
  }
  let quietTimer = null;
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
  function speaker(on, divisor) {
    lastActivityMs = performance.now();
    state.speaker = { on, divisor: on ? divisor : 0 };
    if (on) {
      state.tones.push(divisor);
      if (state.tones.length > 100) state.tones.shift();
      wakeAudio();  // a tone with no input before it
    }
    sendSpeaker(programNowMs());
  }
  function resting(on) {
    state.idle = on;
    if (on) {
      state.idleRests++;
      sleepWhenQuiet();
    }
  }

  // ---- The pause. While the page is hidden the program's clock stands still, so that its waits,
  // its countdown and a tone go on from the same instant, and the speaker is silent. Back, the
  // page says so over the picture, and the clock stays stopped until the next key, click or tap,
  // which goes on to the program as any other.
  let pausedMs = 0;       // how long the clock has stood still in all
  let pausedAtMs = null;  // since when it stands still
  function programNowMs() {
    return (pausedAtMs === null ? performance.now() : pausedAtMs) - pausedMs;
  }
  function pause(on) {
    if (!running || on === state.paused) return;
    state.paused = on;
    if (on) {
      pausedAtMs = performance.now();
      if (audio !== null) audio.context.suspend().catch(() => {});
    } else {
      pausedMs += performance.now() - pausedAtMs;
      pausedAtMs = null;
      document.body.classList.remove('paused');
      if (audio !== null && !audio.asleep) audio.context.resume().catch(() => {});
    }
    Module._pelzak_page_pause(on ? 1 : 0);
  }
  // Before the program sees the input.
  for (const type of ['keydown', 'mousedown', 'touchstart']) {
    window.addEventListener(type, () => {
      if (state.paused && document.visibilityState === 'visible') pause(false);
    }, { capture: true });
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

  // ---- Closing. A reload, a closed tab or a page left ends the program as a closed window
  // does, within the event, so that what the player was doing (a name being typed, the options
  // shown) is stored before the page goes. A hidden page, which the system may end later without
  // a word, keeps the same at once and goes on. Either runs the program to that point without
  // giving the browser its turn, for at most hurryMs.
  const hurryMs = 500;
  let hurry = null;  // { untilMs, done } while the program runs within a closing event
  function hurried() {
    return hurry !== null && !hurry.done && !state.ended && performance.now() < hurry.untilMs;
  }
  function runNow(ask) {
    if (!running) return;
    hurry = { untilMs: performance.now() + hurryMs, done: false };
    try {
      ask();
      if (Module.pelzakResume) Module.pelzakResume();
    } finally {
      hurry = null;
    }
  }
  function kept() {
    state.kept++;
    if (hurry !== null) hurry.done = true;
  }
  function closeNow() {
    runNow(() => Module._pelzak_page_close());
  }
  window.addEventListener('beforeunload', closeNow);
  window.addEventListener('pagehide', closeNow);
  // A page kept by the browser for its back button comes back ended: it starts again.
  window.addEventListener('pageshow', (e) => {
    if (e.persisted && state.ended) window.location.reload();
  });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      runNow(() => Module._pelzak_page_keep());
      pause(true);
    } else if (state.paused) {
      document.body.classList.add('paused');
    }
  });

  // ---- One running game per browser profile. The tab that runs the game holds a lock until
  // the program ends; another tab offers to take over, and the running one then ends as when
  // its window is closed, which saves what the player was doing, before the new one starts.
  const tabs = 'BroadcastChannel' in window ? new BroadcastChannel(lockName) : null;
  let releaseLock = () => {};
  let endNote = '';
  function runHere() {
    document.body.classList.remove('elsewhere');
    state.elsewhere = false;
    const script = document.createElement('script');
    script.src = 'pelzak.js';
    document.body.appendChild(script);
    return new Promise((resolve) => { releaseLock = resolve; });
  }
  function closeForOtherTab() {
    endNote = texts.otherTab;
    if (running) Module._pelzak_page_close();
  }
  function takeOver() {
    document.getElementById('take-over').disabled = true;
    if (tabs) tabs.postMessage('take-over');
    let started = false;
    const start = () => {
      if (started) return undefined;  // started already, by the other request
      started = true;
      return runHere();
    };
    navigator.locks.request(lockName, start);
    // A tab that cannot answer (frozen, or ended badly) loses the game after a while.
    setTimeout(() => {
      if (!started) navigator.locks.request(lockName, { steal: true }, start);
    }, 3000);
  }
  function claimGame() {
    if (!navigator.locks) {
      runHere();
      return;
    }
    navigator.locks.request(lockName, { ifAvailable: true }, (lock) => {
      if (lock !== null) return runHere();
      state.elsewhere = true;
      document.body.classList.add('elsewhere');
      const button = document.getElementById('take-over');
      button.addEventListener('click', takeOver);
      button.focus();
      return undefined;
    }).catch(() => closeForOtherTab());  // the lock was taken from this tab
  }
  if (tabs) tabs.addEventListener('message', (e) => { if (e.data === 'take-over') closeForOtherTab(); });

  // ---- The end of the program: the text screen and the exit status instead of the canvas.
  function end(text, status) {
    running = false;
    state.ended = true;
    state.status = status;
    speaker(false, 0);
    if (audio !== null) audio.context.suspend().catch(() => {});
    document.getElementById('end-text').textContent = text;
    const line = document.getElementById('end-status');
    line.textContent = (status === null ? texts.aborted : texts.ended(status)) +
                       (endNote ? ' ' + endNote : '');
    line.dataset.status = status === null ? '' : String(status);
    document.body.classList.add('ended');
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    const restart = document.getElementById('restart');
    restart.addEventListener('click', () => window.location.reload());
    restart.focus();
    releaseLock();
  }

  // ---- The offline copy: a service worker keeps the page's files once the game has shown.
  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service-worker.js').then(() => {
      state.worker = 'registered';
      return navigator.serviceWorker.ready;
    }).then(() => { state.worker = 'ready'; }, (e) => { state.worker = String(e); });
  }

  window.Module = {
    pelzakPage: { present, speaker, resting, storeGet, storePut, soon, end, toggleFullscreen,
                  hurried, kept },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => end('pelzak: ' + what + '\n', null),
    onRuntimeInitialized: () => { running = true; fit(); },
  };

  focusGame();
  claimGame();
})();

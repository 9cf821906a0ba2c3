// The page's own sound and screenshot keys, by the rule every host follows (the web host hands
// them here, never to the program): F8 turns the sound off and on, F9 and F10 step its loudness
// by a tenth, F12 offers the picture as a PNG download. A small sign over the page says what
// changed and fades; the sound's setting is kept in the page's storage.
import { state } from './state.js';
import { setLoudness } from './audio.js';

// WindowKeyAction's numbers (platform/window_keys.h).
const toggleMute = 3;
const volumeDown = 4;
const volumeUp = 5;

const storeKey = 'pelzak-sound';
const stepPercent = 10;
const signShownMs = 1000;
const polish = () => state.language === 'pl';

function readSetting() {
  try {
    const kept = JSON.parse(window.localStorage.getItem(storeKey));
    if (kept && Number.isInteger(kept.volume) && kept.volume >= 0 && kept.volume <= 100) {
      return { volume: kept.volume, muted: kept.muted === true };
    }
  } catch {
    // A damaged or unreadable setting: the defaults.
  }
  return { volume: 100, muted: false };
}

let setting = readSetting();

function apply() {
  state.sound = { ...setting };
  setLoudness(setting.muted ? 0 : setting.volume / 100);
}

let sign = null;
let signTimer = null;
function showSign(text) {
  if (sign === null) {
    sign = document.createElement('div');
    sign.id = 'host-sign';
    sign.setAttribute('aria-live', 'polite');
    sign.style.cssText = 'position: fixed; top: 1em; left: 50%; transform: translateX(-50%);' +
      'padding: 0.3em 0.8em; background: rgba(0, 0, 0, 0.75); color: #fff; font: 16px sans-serif;' +
      'border-radius: 0.3em; pointer-events: none; z-index: 10; transition: opacity 0.3s;';
    document.body.appendChild(sign);
  }
  sign.textContent = text;
  sign.style.opacity = '1';
  state.sign = text;
  clearTimeout(signTimer);
  signTimer = setTimeout(() => {
    sign.style.opacity = '0';
    state.sign = null;
  }, signShownMs);
}

function soundSign() {
  if (setting.muted) return polish() ? 'D\u017awi\u0119k wy\u0142\u0105czony' : 'Sound off';
  return (polish() ? 'G\u0142o\u015bno\u015b\u0107 ' : 'Volume ') + setting.volume + ' %';
}

export function hostKey(action) {
  if (action === toggleMute) {
    setting.muted = !setting.muted;
  } else if (action === volumeDown || action === volumeUp) {
    // Steps land on multiples of the step; a step turns the sound back on.
    const from = setting.volume;
    let to = Math.floor(from / stepPercent) * stepPercent;
    if (action === volumeUp || to === from) to += action === volumeUp ? stepPercent : -stepPercent;
    setting = { volume: Math.min(100, Math.max(0, to)), muted: false };
  } else {
    return;
  }
  apply();
  try {
    window.localStorage.setItem(storeKey, JSON.stringify(setting));
  } catch {
    // Not kept where the store is full or closed; the sound changes all the same.
  }
  showSign(soundSign());
}

function two(n) {
  return String(n).padStart(2, '0');
}

// The picture (640 × 480 RGBA, without the pointer) as a PNG download named from the time.
export function screenshot(rgba) {
  const shot = document.createElement('canvas');
  shot.width = 640;
  shot.height = 480;
  shot.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), 640, 480), 0, 0);
  const t = new Date();
  const name = `pelzak-${t.getFullYear()}-${two(t.getMonth() + 1)}-${two(t.getDate())}-` +
    `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}.png`;
  shot.toBlob((blob) => {
    if (blob === null) return;
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    state.screenshot = { name, blob };
    state.screenshots = (state.screenshots || 0) + 1;
    showSign(polish() ? 'Zrzut ekranu: ' + name : 'Screenshot: ' + name);
  }, 'image/png');
}

export function setUpHostKeys() {
  apply();
}

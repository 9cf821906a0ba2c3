// What every part of the page shares: its elements, what a test may read (window.pelzak), and
// whether the program runs.

export const canvas = document.getElementById('screen');
export const typing = document.getElementById('typing');
export const controls = document.getElementById('controls');
export const pausedNote = document.getElementById('paused');

// The program's 640 × 480 picture; the canvas shows it scaled.
export const picture = document.createElement('canvas');
picture.width = 640;
picture.height = 480;

// What the page has done, for tests and measurements.
export const state = {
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
  language: 'pl',       // the page's own texts' language
  pads: null,           // the game pads: { connected, reads (animation frames that read them),
                        // repeatMs (a held direction's next repeat on the program's clock, -1) }
  chooser: null,        // the letter chooser's cursor { row, column } while it is shown
};
window.pelzak = state;

// The program runs: the page may call it (its exports are on window.Module).
export const program = { running: false };

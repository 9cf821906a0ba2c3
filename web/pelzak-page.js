// The page around the program, one module a job (web/page/): the picture fitted to the viewport,
// full screen, touch and typed text passed on to the web host, the speaker on Web Audio, the
// settings kept in localStorage, one running game per browser profile, the close and the pause,
// the end of the program, replays kept, saved, shared and played, the offline copy, and what a
// test may read (window.pelzak). This one wires them and gives the program (pelzak.js,
// pelzak-library.js) what it calls.
// Game pads, and the letter chooser through which they type a name: gamepad.js.
import { program } from './page/state.js';
import { showTexts } from './page/texts.js';
import { fit, watchViewport } from './page/fit.js';
import { present } from './page/picture.js';
import { setUpFullscreenButton, toggleFullscreen } from './page/fullscreen.js';
import { focusGame, setUpTyping } from './page/typing.js';
import { setUpTouch } from './page/touch.js';
import { resting, setUpAudio, speaker } from './page/audio.js';
import { setUpPause } from './page/pause.js';
import { storeGet, storePut } from './page/store.js';
import { soon } from './page/soon.js';
import { hurried, kept, setUpClosing } from './page/closing.js';
import { claimGame, runUnlocked } from './page/tab_lock.js';
import { end } from './page/end.js';
import { choosePlayback, refusedByProgram, replayBytes, setUpReplays } from './page/replays.js';
import { setUpPlayer } from './page/player.js';
import { hostKey, screenshot, setUpHostKeys } from './page/host_keys.js';
import { offerBestRun, runToken, setUpHall } from './page/hall.js';
import { setUpGamepads } from './page/gamepad.js';

showTexts();
watchViewport();
setUpFullscreenButton();
setUpTyping();
setUpTouch();
setUpAudio();
setUpPause();
setUpClosing();
setUpHostKeys();
setUpGamepads();

window.Module = {
  pelzakPage: { present, speaker, resting, storeGet, storePut, soon, toggleFullscreen,
                // The end, then the hall's offer of a new best.
                end: (text, status) => { end(text, status); offerBestRun(status); },
                hurried, kept, replayBytes, refusedByProgram, hostKey, screenshot, runToken },
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onAbort: (what) => end('pelzak: ' + what + '\n', null),
  onRuntimeInitialized: () => { program.running = true; fit(); },
};

setUpReplays();
focusGame();
// A replay plays without the game's lock: it leaves the store as it was.
choosePlayback().then((playback) => {
  if (!playback) {
    setUpHall();
    claimGame();
  } else if (replayBytes() !== null) {
    setUpPlayer();
    runUnlocked();
  }
});

// Full screen: the button, and the window's own keys (F11, Alt+Enter) that the program's host
// takes by the rule every host follows and passes here.
import { state } from './state.js';
import { focusGame } from './typing.js';

export function toggleFullscreen() {
  state.fullscreenSwitches++;
  if (!document.fullscreenEnabled) return;
  const done = document.fullscreenElement ? document.exitFullscreen()
                                          : document.documentElement.requestFullscreen();
  done.catch(() => {});
}

export function setUpFullscreenButton() {
  const button = document.getElementById('fullscreen');
  button.hidden = !document.fullscreenEnabled;
  button.addEventListener('click', () => { toggleFullscreen(); focusGame(); });
}

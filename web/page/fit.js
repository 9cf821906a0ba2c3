// Fitting the viewport, by the platform's rule for the page (the program's pelzak_page_fit): a
// whole factor of device pixels where one fills the room closely enough; otherwise sharp
// bilinear: the picture is scaled up by the next whole factor without smoothing into the
// canvas, and the browser scales that canvas down smoothly, so that every picture pixel keeps
// its edges and no row is doubled where its neighbour is not.
import { canvas, controls, pausedNote, program, state, typing } from './state.js';
import { showPicture } from './picture.js';
import { placeChooser } from './letter_chooser.js';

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

// The picture in a room of device pixels: the exact factor at which it fits, the factor it is
// shown at, whether that is whole, and its place and size in the room.
function pictureFit(width, height) {
  const at = window.Module._pelzak_page_fit(width, height) / 8;
  const [exact, factor, whole, left, top, deviceW, deviceH] =
    window.Module.HEAPF64.subarray(at, at + 7);
  return { exact, factor, whole: whole !== 0, left, top, deviceW, deviceH };
}

// Once the program is there; it fits the picture as it starts.
export function fit() {
  if (!program.running) return;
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
  const box = {
    width: deviceW / ratio + 'px', height: deviceH / ratio + 'px',
    left: left / ratio + 'px', top: top / ratio + 'px',
  };
  Object.assign(canvas.style, box);
  controls.classList.toggle('column', beside);
  controls.style.visibility = 'visible';
  Object.assign(controls.style, beside
    ? { left: roomW / ratio + 'px', top: '0', width: column.across + 'px', height: h + 'px' }
    : { left: '0', top: roomH / ratio + 'px', width: w + 'px', height: row.across + 'px' });
  // What the page says over the picture covers it.
  Object.assign(pausedNote.style, box);
  placeChooser({ left: left / ratio, top: top / ratio, width: deviceW / ratio, height: deviceH / ratio });
  // Input methods show their candidates near the field: keep it at the picture's corner.
  Object.assign(typing.style, { left: box.left, top: box.top });
  state.fit = { factor, whole: useWhole, backing, ratio, width: w, height: h };
  showPicture(0, 0, 640, 480);
}

function watchPixelRatio() {
  const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
  query.addEventListener('change', () => { fit(); watchPixelRatio(); }, { once: true });
}

export function watchViewport() {
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  document.addEventListener('fullscreenchange', fit);
  watchPixelRatio();
}

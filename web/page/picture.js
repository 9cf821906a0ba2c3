// The picture: the program's changed rectangles into the unscaled picture, and from there onto
// the canvas at its backing scale.
import { canvas, picture, state } from './state.js';
import { registerWorker } from './offline.js';

const context = canvas.getContext('2d', { alpha: false });
const pictureContext = picture.getContext('2d', { alpha: false });

export function showPicture(x, y, w, h) {
  const b = state.fit ? state.fit.backing : 1;
  context.imageSmoothingEnabled = false;
  context.drawImage(picture, x, y, w, h, x * b, y * b, w * b, h * b);
}

let image = null;
export function present(heap, pointer, x, y, w, h) {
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

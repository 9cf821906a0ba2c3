// The letter chooser, through which a pad types a name (Y opens it): the host's grid and its
// cursor (pelzak_page_pad_view, pelzak_page_chooser_rows), shown by the page in an element of
// its own over the picture's lower half, where the window draws it. The game's picture and the
// canvas are never drawn into.
import { state } from './state.js';

// The window's measures on the 640 × 480 picture: cells of 24 × 16 with a margin of 8, the
// box centred across and from the picture's middle down.
const cellW = 24;
const cellH = 16;
const margin = 8;
const widestRow = 13;
const boxW = widestRow * cellW + 2 * margin;
const boxTop = 240;

let chooser = null;  // the element, once shown
let cells = [];      // its cells, row by row
let shown = null;    // the cursor shown: 'row column', or null while closed
let place = null;    // the picture's box on the page, in CSS pixels

// The host's rows, a C string of UTF-8 (ccall may hand back a promise while the program rests).
function chooserRows() {
  const heap = window.Module.HEAPU8;
  const start = window.Module._pelzak_page_chooser_rows();
  const end = heap.indexOf(0, start);
  return new TextDecoder().decode(heap.subarray(start, end)).split('\n');
}

function build() {
  const rows = chooserRows();
  const boxH = rows.length * cellH + 2 * margin;
  chooser = document.createElement('div');
  chooser.id = 'chooser';
  chooser.setAttribute('aria-hidden', 'true');
  chooser.style.cssText = 'position: absolute; display: none; box-sizing: border-box;' +
    'pointer-events: none; background: #0000aa; border: 1px solid #ffffff; color: #ffffff;' +
    'font-family: monospace; line-height: 1; z-index: 5;';
  chooser.dataset.height = String(boxH);
  cells = rows.map((row, r) => [...row].map((character, c) => {
    const cell = document.createElement('span');
    cell.textContent = character === ' ' ? '\u2423' : character;
    cell.style.cssText = 'position: absolute; display: flex; align-items: center;' +
      'justify-content: center;' +
      `left: ${(margin + c * cellW) / boxW * 100}%; top: ${(margin + r * cellH) / boxH * 100}%;` +
      `width: ${cellW / boxW * 100}%; height: ${cellH / boxH * 100}%;`;
    chooser.appendChild(cell);
    return cell;
  }));
  document.getElementById('game').appendChild(chooser);
  layOut();
}

function layOut() {
  if (chooser === null || place === null) return;
  const unit = place.width / 640;
  const boxH = Number(chooser.dataset.height);
  Object.assign(chooser.style, {
    left: place.left + (640 - boxW) / 2 * unit + 'px', top: place.top + boxTop * unit + 'px',
    width: boxW * unit + 'px', height: boxH * unit + 'px', fontSize: cellH * unit * 0.75 + 'px',
  });
}

// The picture's place on the page (fit.js).
export function placeChooser(box) {
  place = box;
  layOut();
}

function mark(row, column, on) {
  const cell = cells[row] && cells[row][column];
  if (!cell) return;
  cell.style.background = on ? '#ffff55' : '';
  cell.style.color = on ? '#000000' : '';
}

// The chooser as the host has it: { row, column } while open, else null.
export function showChooser(view) {
  const now = view === null ? null : `${view.row} ${view.column}`;
  if (now === shown) return;
  if (chooser === null) {
    if (view === null) return;
    build();
  }
  if (shown !== null) mark(...shown.split(' ').map(Number), false);
  if (view !== null) mark(view.row, view.column, true);
  chooser.style.display = view === null ? 'none' : 'block';
  shown = now;
  state.chooser = view === null ? null : { row: view.row, column: view.column };
}

// The hall of fame from the page: a hall's address given once as ?hall=URL (kept in the
// browser's storage; ?hall= forgets it), a run token asked for as the page starts (the program
// takes its time of day only where it has come when the program first reads the time), and
// after a run that stored a new best, a dialog outside the canvas that offers to send
// best.pzr. Nothing is sent without the player's yes.
import { state } from './state.js';
import { storeGet, storePut } from './store.js';

const hallItem = 'pelzak-hall';
const tokenLimitMs = 1500;
const sendLimitMs = 60000;
const tokenShape = /^pz1\.[0-9]+\.[0-9]+\.[0-9a-f]{32}\.[0-9a-f]{64}$/;

const words = {
  pl: {
    title: 'Galeria s\u0142aw',
    question: 'Nowy najlepszy wynik! Wys\u0142a\u0107 t\u0119 gr\u0119 do galerii s\u0142aw?',
    name: 'Imi\u0119', yes: 'Tak', no: 'Nie', close: 'Zamknij', sending: 'Wysy\u0142am\u2026',
    accepted: (a) => `Galeria s\u0142aw przyj\u0119\u0142a gr\u0119: miejsce ${a.place} na poziomie ${a.level}, wynik ${a.score}.`,
    refused: 'Galeria s\u0142aw nie przyj\u0119\u0142a gry.',
    unreachable: 'Gry nie wys\u0142ano: galeria s\u0142aw nie mo\u017ce jej teraz przyj\u0105\u0107. Zostaje zapisana jako najlepsza rozgrywka.',
  },
  en: {
    title: 'Hall of fame',
    question: 'A new best score! Send this run to the hall of fame?',
    name: 'Name', yes: 'Yes', no: 'No', close: 'Close', sending: 'Sending\u2026',
    accepted: (a) => `The hall of fame took the run: place ${a.place} on level ${a.level}, score ${a.score}.`,
    refused: 'The hall of fame did not take the run.',
    unreachable: 'The run was not sent: the hall of fame cannot take it now. It stays kept as the best run.',
  },
};

// Code page 852's bytes 0x80 to 0xFF (the settings file's name is in it).
const cp852UpperHalf =
  '\u00c7\u00fc\u00e9\u00e2\u00e4\u016f\u0107\u00e7\u0142\u00eb\u0150\u0151\u00ee\u0179\u00c4\u0106\u00c9\u0139\u013a\u00f4\u00f6\u013d\u013e\u015a\u015b\u00d6\u00dc\u0164\u0165\u0141\u00d7\u010d' +
  '\u00e1\u00ed\u00f3\u00fa\u0104\u0105\u017d\u017e\u0118\u0119\u00ac\u017a\u010c\u015f\u00ab\u00bb\u2591\u2592\u2593\u2502\u2524\u00c1\u00c2\u011a\u015e\u2563\u2551\u2557\u255d\u017b\u017c\u2510' +
  '\u2514\u2534\u252c\u251c\u2500\u253c\u0102\u0103\u255a\u2554\u2569\u2566\u2560\u2550\u256c\u00a4\u0111\u0110\u010e\u00cb\u010f\u0147\u00cd\u00ce\u011b\u2518\u250c\u2588\u2584\u0162\u016e\u2580' +
  '\u00d3\u00df\u00d4\u0143\u0144\u0148\u0160\u0161\u0154\u00da\u0155\u0170\u00fd\u00dd\u0163\u00b4\u00ad\u02dd\u02db\u02c7\u02d8\u00a7\u00f7\u00b8\u00b0\u00a8\u02d9\u0171\u0158\u0159\u25a0\u00a0';

const fromCp852 = (bytes) =>
  Array.from(bytes, (c) => (c.charCodeAt(0) < 0x80 ? c : cp852UpperHalf[c.charCodeAt(0) - 0x80])).join('');

let hall = null;     // the hall's address without a trailing slash, or null
let arrived = null;  // the token, once the hall has given it
let taken = null;    // the token whose time of day the run took
let bestBefore = null;

// A web address of a hall (http:// or https://, no query), or null.
function hallAddress(text) {
  if (typeof text !== 'string') return null;
  try {
    const url = new URL(text.trim());
    if ((url.protocol !== 'http:' && url.protocol !== 'https:') || url.search || url.hash) return null;
    return url.href.replace(/\/+$/, '');
  } catch {
    return null;
  }
}

function chosenHall() {
  const asked = new URLSearchParams(window.location.search);
  try {
    if (asked.has('hall')) {
      const given = hallAddress(asked.get('hall'));
      if (given) window.localStorage.setItem(hallItem, given);
      else window.localStorage.removeItem(hallItem);
    }
    return hallAddress(window.localStorage.getItem(hallItem));
  } catch {
    return asked.has('hall') ? hallAddress(asked.get('hall')) : null;
  }
}

// For a played run (not a replay's playback): asks the hall for a token, within its limit.
export function setUpHall() {
  hall = chosenHall();
  bestBefore = storeGet('best.pzr');
  state.hall = { url: hall, token: hall ? 'asked' : 'none', taken: null, offered: false, answer: null };
  if (!hall) return;
  const stop = new AbortController();
  const timer = setTimeout(() => stop.abort(), tokenLimitMs);
  fetch(hall + '/api/tokens', { method: 'POST', signal: stop.signal })
    .then((response) => (response.status === 201 ? response.json() : null))
    .then((answer) => {
      if (answer && typeof answer.token === 'string' && tokenShape.test(answer.token)) {
        arrived = answer.token;
        if (state.hall.token === 'asked') state.hall.token = 'arrived';
      } else if (state.hall.token === 'asked') {
        state.hall.token = 'refused';
      }
    })
    .catch(() => { if (state.hall.token === 'asked') state.hall.token = 'unreachable'; })
    .finally(() => clearTimeout(timer));
}

// Asked once by the program, where it first reads the time of day.
export function runToken() {
  taken = arrived;
  if (state.hall) {
    state.hall.taken = taken;
    state.hall.token = taken ? 'taken' : 'late';
  }
  return taken;
}

// The best score's name in the settings file: its eighth line, in code page 852.
function bestName() {
  const lines = (storeGet('pelzak.ini') || '').split('\n');
  return fromCp852((lines[7] || '').replace(/\r$/, '')).trim();
}

function dialog(say) {
  const box = document.createElement('dialog');
  box.id = 'hall-dialog';
  box.setAttribute('aria-labelledby', 'hall-title');
  Object.assign(box.style, { font: 'inherit', background: '#000', color: '#aaa', border: '1px solid #aaa' });
  const title = document.createElement('h2');
  title.id = 'hall-title';
  title.textContent = say.title;
  const text = document.createElement('p');
  text.id = 'hall-text';
  const detail = document.createElement('p');
  detail.id = 'hall-detail';
  const buttons = document.createElement('p');
  const button = (id, label) => {
    const b = document.createElement('button');
    b.id = id;
    b.type = 'button';
    b.textContent = label;
    b.style.font = 'inherit';
    buttons.append(b, ' ');
    return b;
  };
  box.append(title, text, detail, buttons);
  document.body.append(box);
  return { box, text, detail, yes: button('hall-yes', say.yes), no: button('hall-no', say.no) };
}

async function send(replay, name) {
  const query = new URLSearchParams({ name });
  if (taken) query.set('token', taken);
  const stop = new AbortController();
  const timer = setTimeout(() => stop.abort(), sendLimitMs);
  try {
    const response = await fetch(`${hall}/api/runs?${query}`, {
      method: 'POST', signal: stop.signal,
      headers: { 'Content-Type': 'application/x-pelzak-replay' },
      body: Uint8Array.from(replay, (c) => c.charCodeAt(0)),
    });
    let body = null;
    try { body = await response.json(); } catch { /* not the hall's answer */ }
    return { status: response.status, body };
  } catch {
    return { status: 0, body: null };
  } finally {
    clearTimeout(timer);
  }
}

// After the program's end: a run that stored a new best is offered to the hall.
export function offerBestRun(status) {
  if (!hall || status !== 0) return;
  const best = storeGet('best.pzr');
  if (best === null || best === bestBefore) return;
  // The token stays beside the best run, as the window keeps it.
  if (taken) {
    storePut('best.token', taken);
  } else {
    try { window.localStorage.removeItem('pelzak/best.token'); } catch { /* no store */ }
  }
  const say = words[state.language === 'pl' ? 'pl' : 'en'];
  const name = bestName();
  const shown = dialog(say);
  shown.text.textContent = say.question;
  shown.detail.textContent = `${hall} \u00b7 ${say.name}: ${name}`;
  state.hall.offered = true;
  const done = () => {
    shown.no.remove();
    shown.yes.textContent = say.close;
    shown.yes.onclick = () => shown.box.close();
    shown.yes.disabled = false;
    shown.yes.focus();
  };
  shown.no.onclick = () => {
    state.hall.answer = 'declined';
    shown.box.close();
  };
  shown.yes.onclick = async () => {
    shown.yes.disabled = true;
    shown.no.disabled = true;
    shown.text.textContent = say.sending;
    const answer = await send(best, name);
    const body = answer.body && typeof answer.body === 'object' ? answer.body : {};
    if (answer.status === 201 && body.accepted === true) {
      shown.text.textContent = say.accepted(body);
      shown.detail.textContent = '';
    } else if (answer.status >= 400 && answer.status < 500 && body.accepted === false) {
      shown.text.textContent = say.refused;
      shown.detail.textContent = typeof body.message === 'string' ? body.message : '';
    } else {
      shown.text.textContent = say.unreachable;
      shown.detail.textContent = '';
    }
    state.hall.answer = { status: answer.status, body: answer.body };
    done();
  };
  shown.box.showModal();
  shown.yes.focus();
}

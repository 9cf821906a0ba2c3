'use strict';
// The page's link decoder (web/page/replay_link.js) in Node.js, without a browser: a bounded
// property test in place of a fuzzer, as the decoder is JavaScript. Seeded random texts and
// bytes, many thousand of each, against what base64url without padding allows; every text is
// decoded or refused, never thrown on; an address is refused unread past its length limit, and
// no inflation runs past the replay's limit.
//
//   node tests/web/replay_link_test.js [--rounds N] [--seed S]

const path = require('path');
const { pathToFileURL } = require('url');
const zlib = require('zlib');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 ? Number(process.argv[i + 1]) : fallback;
}
const rounds = option('--rounds', 4000);
let seed = option('--seed', 27) >>> 0;

// xorshift32: the same cases every run.
function random() {
  seed ^= seed << 13;
  seed ^= seed >>> 17;
  seed ^= seed << 5;
  return (seed >>> 0) / 4294967296;
}
const below = (n) => Math.floor(random() * n);
const randomBytes = (n) => Uint8Array.from({ length: n }, () => below(256));

// What base64url without padding is: its alphabet only, a length an encoding gives, and no bits
// set past the last byte.
function isBase64url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return false;
  return Buffer.from(Buffer.from(text, 'base64url').toString('base64url')).equals(Buffer.from(text));
}

let failures = 0;
function check(condition, what) {
  if (!condition) {
    failures++;
    if (failures <= 10) console.log(`not ok - ${what}`);
  }
}

async function main() {
  const link = await import(pathToFileURL(path.join(__dirname, '..', '..', 'web', 'page', 'replay_link.js')));

  // Bytes there and back, against Node's own encoding.
  for (let i = 0; i < rounds; i++) {
    const bytes = randomBytes(below(64));
    const text = link.toBase64url(bytes);
    check(text === Buffer.from(bytes).toString('base64url'), `encoding of ${bytes.length} bytes`);
    const back = link.fromBase64url(text);
    check(back !== null && Buffer.from(back).equals(Buffer.from(bytes)), `round trip of ${text}`);
  }

  // Texts of the alphabet, of characters near it, and of any code unit: taken exactly when they
  // are base64url, with Node's bytes.
  const near = 'ABCXYZabcxyz0189-_+/=. \n%#\u00e9\u0000';
  for (let i = 0; i < rounds; i++) {
    const pool = i % 3 === 0 ? near : i % 3 === 1 ? 'AQgw-_' : null;
    const length = below(24);
    const text = pool === null ? String.fromCharCode(...Array.from({ length }, () => below(0x10000)))
                               : Array.from({ length }, () => pool[below(pool.length)]).join('');
    const got = link.fromBase64url(text);
    const want = isBase64url(text);
    check((got !== null) === want, `${JSON.stringify(text)}: taken ${got !== null}, base64url ${want}`);
    if (got !== null && want) check(Buffer.from(got).equals(Buffer.from(text, 'base64url')), `bytes of ${text}`);
  }

  // Whole fragments: a replay there and back; damaged ones refused with a reason, never thrown.
  const replay = Buffer.from('pelzak-replay 1\nprogram pelzak 1.0\nmouse yes\nsettings none\nend 0\n');
  const fragment = (await link.encodeFragment(replay)).slice(link.linkPrefix.length);
  const whole = await link.decodeFragment(fragment);
  check(whole.bytes && Buffer.from(whole.bytes).equals(replay), 'a replay\'s fragment there and back');
  for (let i = 0; i < rounds / 8; i++) {
    const chars = [...fragment];
    const at = below(chars.length);
    const change = below(3);
    if (change === 0) chars.splice(at, 1);
    else if (change === 1) chars[at] = '-_AZaz09$'[below(9)];
    else chars.length = at;
    const text = chars.join('');
    let outcome;
    try {
      outcome = await link.decodeFragment(text);
    } catch (e) {
      outcome = { threw: String(e) };
    }
    check(!outcome.threw, `${text}: ${outcome.threw}`);
    check(outcome.bytes !== undefined || ['text', 'deflate', 'large', 'long'].includes(outcome.error),
          `${text}: ${JSON.stringify(outcome.error)}`);
  }

  // The limits: a text longer than any link is refused unread; a small text that inflates past a
  // replay's size stops there.
  check((await link.decodeFragment('A'.repeat(link.maxFragmentChars + 1))).error === 'long', 'a text too long');
  const bomb = zlib.deflateRawSync(Buffer.alloc(link.maxReplayBytes + 1), { level: 9 }).toString('base64url');
  check(bomb.length < 8192 && (await link.decodeFragment(bomb)).error === 'large', 'bytes that inflate too far');
  check((await link.decodeFragment('')).error === 'text', 'an empty fragment');

  console.log(failures === 0 ? `ok - the link decoder, ${rounds} rounds` : `${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((e) => {
  console.log(`not ok - ${e.stack}`);
  process.exit(1);
});

// A replay in an address: "#r=" and the replay's bytes compressed with raw deflate, in base64url
// without padding (docs/REPLAY.md). Its text is checked before anything is inflated, and the
// inflated bytes are bounded, so that no address can make the page hold more than a replay.

export const linkPrefix = '#r=';
// The longest fragment text taken; a longer one is refused unread.
export const maxFragmentChars = 1 << 20;
// The most bytes a replay may inflate to: its settings line holds at most 1 MiB as hex.
export const maxReplayBytes = 3 << 20;
// The longest address "Share" gives; a longer run is offered as a file.
export const maxLinkChars = 16384;

const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
const values = new Map([...alphabet].map((c, i) => [c, i]));

export function toBase64url(bytes) {
  let out = '';
  for (let i = 0; i < bytes.length; i += 3) {
    const n = (bytes[i] << 16) | ((bytes[i + 1] ?? 0) << 8) | (bytes[i + 2] ?? 0);
    const chars = Math.min(4, Math.ceil((bytes.length - i) * 4 / 3));
    for (let k = 0; k < chars; k++) out += alphabet[(n >> (18 - 6 * k)) & 63];
  }
  return out;
}

// The bytes, or null for text that is not base64url without padding (a stray character, a
// length no encoding gives, bits left over that are not zero).
export function fromBase64url(text) {
  if (text.length % 4 === 1) return null;
  const bytes = new Uint8Array(Math.floor(text.length * 3 / 4));
  let bits = 0;
  let held = 0;
  let at = 0;
  for (const c of text) {
    const v = values.get(c);
    if (v === undefined) return null;
    bits = (bits << 6) | v;
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes[at++] = (bits >> held) & 0xff;
      bits &= (1 << held) - 1;
    }
  }
  return bits === 0 ? bytes : null;
}

async function run(stream, bytes, limit) {
  const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > limit) {
      reader.cancel().catch(() => {});
      throw new RangeError('too large');
    }
    parts.push(value);
  }
  const out = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}

// The fragment's text after "#r=" as the bytes of a replay: { bytes } or { error } with one of
// 'long' (over maxFragmentChars), 'text' (not base64url), 'deflate' (not raw deflate data, or cut
// short), 'large' (inflates past maxReplayBytes).
export async function decodeFragment(text) {
  if (text.length > maxFragmentChars) return { error: 'long' };
  const packed = fromBase64url(text);
  if (packed === null || packed.length === 0) return { error: 'text' };
  try {
    return { bytes: await run(new DecompressionStream('deflate-raw'), packed, maxReplayBytes) };
  } catch (e) {
    return { error: e instanceof RangeError ? 'large' : 'deflate' };
  }
}

// The fragment that carries these bytes, "#r=..." whole.
export async function encodeFragment(bytes) {
  const packed = await run(new CompressionStream('deflate-raw'), bytes, Infinity);
  return linkPrefix + toBase64url(packed);
}

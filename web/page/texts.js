// texts.js -- the editor's texts: the page's strings checked and turned into the glyph map's bytes
// by the kit's own code in the engine, and the share link's fragment that carries them compressed.

// The text areas by id (the kit file's stem), with the asset each replaces.
export const text_fields = {
  'big-text': { asset: 'scrolltext.txt', what: "the big scroller's text" },
  'bar-text': { asset: 'scrolltext2.txt', what: "the bar's text" },
};

// A link's packed texts and what they may unpack to: two texts at most of a kit text file's
// million characters, with room for JSON escapes.
export const largest_text = 1024 * 1024;
const largest_code = 1024 * 1024;
const largest_unpacked = 4 * largest_text;

// The engine's lines for its last check: errors, then warnings starting "warning: ".
export function kit_lines(engine) {
  const at = engine._web_kit_problems();
  return new TextDecoder().decode(engine.HEAPU8.subarray(at, engine.HEAPU8.indexOf(0, at))).trimEnd();
}

// The text as its kit file holds it: UTF-8 with CR LF line ends, as the intro's own texts have them.
export const kit_text = (text) => new TextEncoder().encode(text.replace(/\r\n?|\n/g, '\r\n'));

// A text area's string under the kit's rules for its file, as copperline-kit check reads it: the
// glyph map's bytes set for the next show when it passes (a character without a cell in the font
// becomes a space, said in a warning). Returns whether it was set and the kit's lines.
export function check_text(engine, id, text) {
  const utf8 = kit_text(text);
  const name = `${id}.txt`;
  const fits = engine.ccall('web_kit_check_size', 'number', ['string', 'string', 'number'], [id, name, utf8.length]);
  const set = fits && with_bytes(engine, utf8, (at, size) => engine.ccall('web_kit_check_text', 'number',
    ['string', 'string', 'number', 'number'], [id, name, at, size]));
  return { set: set === 1, lines: kit_lines(engine) };
}

// The text bytes as the page shows them: Latin-1, CR LF as one line end.
export function text_from_bytes(bytes) {
  let text = '';
  for (const byte of bytes)
    text += String.fromCharCode(byte);
  return text.replace(/\r\n/g, '\n');
}

// Bytes into the engine's memory for one call; freed after it.
export function with_bytes(engine, bytes, use) {
  const at = engine._malloc(Math.max(bytes.length, 1));
  if (!at)
    throw new Error('the page is out of memory');
  try {
    engine.HEAPU8.set(bytes, at);
    return use(at, bytes.length);
  } finally {
    engine._free(at);
  }
}

export function set_asset(engine, name, bytes) {
  return with_bytes(engine, bytes, (at, size) => engine.ccall('web_set_asset', 'number',
    ['string', 'number', 'number'], [name, at, size]));
}

export function builtin_text(engine, id) {
  const name = text_fields[id].asset;
  const size = engine.ccall('web_builtin_asset_size', 'number', ['string'], [name]);
  const at = engine.ccall('web_builtin_asset', 'number', ['string'], [name]);
  return text_from_bytes(engine.HEAPU8.subarray(at, at + size));
}

// texts: { 'big-text': string, 'bar-text': string }, either left out for the built-in one. Throws
// with the kit's lines when one is refused.
export function set_texts(engine, texts) {
  for (const id of Object.keys(text_fields))
    if (typeof texts[id] === 'string') {
      const { set, lines } = check_text(engine, id, texts[id]);
      if (!set)
        throw new Error(lines);
    }
}

function base64url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function from_base64url(code) {
  if (!/^[A-Za-z0-9_-]*$/.test(code))
    throw new Error('the #intro= code holds characters that base64url does not use');
  const binary = atob(code.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

export async function pack_texts(texts) {
  const json = new TextEncoder().encode(JSON.stringify(texts));
  const packed = new Blob([json]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return base64url(new Uint8Array(await new Response(packed).arrayBuffer()));
}

// Reads a stream whole, refusing it as soon as it passes limit bytes: a link may be made to unpack
// to far more than it holds.
async function read_bounded(stream, limit) {
  const reader = stream.getReader();
  const chunks = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done)
      break;
    length += value.length;
    if (length > limit) {
      reader.cancel();
      throw new Error(`its texts unpack to more than ${limit} bytes`);
    }
    chunks.push(value);
  }
  const whole = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    whole.set(chunk, at);
    at += chunk.length;
  }
  return whole;
}

// The texts a link's #intro= code carries; throws with the reason when it is not one the page made.
export async function unpack_texts(code) {
  if (code.length > largest_code)
    throw new Error(`the #intro= code is longer than ${largest_code} characters`);
  const packed = from_base64url(code);
  let json;
  try {
    const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    json = new TextDecoder('utf-8', { fatal: true }).decode(await read_bounded(stream, largest_unpacked));
  } catch (error) {
    throw new Error(`the #intro= code does not unpack (${error.message}); copy the whole link again`);
  }
  let texts;
  try {
    texts = JSON.parse(json);
  } catch {
    throw new Error('the #intro= code does not hold the page\'s texts');
  }
  if (typeof texts !== 'object' || texts === null || Array.isArray(texts))
    throw new Error('the #intro= code does not hold the page\'s texts');
  const kept = {};
  for (const id of Object.keys(text_fields))
    if (typeof texts[id] === 'string') {
      if (texts[id].length > largest_text)
        throw new Error(`${text_fields[id].what} in the link is longer than ${largest_text} characters`);
      kept[id] = texts[id];
    }
  return kept;
}

// texts.js -- the editor's texts and the engine's assets: the kit's module and its table of files,
// the intro's own texts for the text areas, bytes into the engine, and the share link's fragment
// that carries the changed files compressed.
import create_kit from './kit.js';
import { is_link_container, link_reader } from './kit_zip.js';

// The kit's module, one for the page (loaded when first wanted), and its table of files: the
// rows as web_kit_table gives them (kit/kit_web.cpp).
let kit_loaded = null;
export const kit_module = () => (kit_loaded ??= create_kit());
export const c_string = (module, at) => module.HEAPU8.slice(at, module.HEAPU8.indexOf(0, at)); // a copy, UTF-8
export const kit_table = async () => {
  const kit = await kit_module();
  return JSON.parse(new TextDecoder().decode(c_string(kit, kit._web_kit_table())));
};
export const text_rows = (table) => table.filter((row) => row.kind === 'text');

// The text as its kit file holds it: UTF-8 with CR LF line ends, as the intro's own texts have them.
export const kit_text = (text) => new TextEncoder().encode(text.replace(/\r\n?|\n/g, '\r\n'));

// The text bytes as the page shows them: Latin-1, CR LF as one line end.
export function text_from_bytes(bytes) {
  let text = '';
  for (const byte of bytes) text += String.fromCharCode(byte);
  return text.replace(/\r\n/g, '\n');
}

// Bytes into a module's memory (the engine's or the kit's) for one call; freed after it.
export function with_bytes(engine, bytes, use) {
  const at = engine._malloc(Math.max(bytes.length, 1));
  if (!at) throw new Error('the page is out of memory');
  try {
    engine.HEAPU8.set(bytes, at);
    return use(at, bytes.length);
  } finally {
    engine._free(at);
  }
}

// Bytes set as the named asset of the next show; made from the viewer's file file_name, whose bytes
// the engine keeps beside the asset for the downloads when they are not the asset's own (file_bytes
// null: a typed text, or a module, which is its asset).
export function set_asset(engine, name, bytes, file_name = '', file_bytes = null) {
  const types = ['string', 'number', 'number', 'string', 'number', 'number'];
  return with_bytes(engine, bytes, (at, size) =>
    with_bytes(engine, file_bytes ?? new Uint8Array(0), (file_at, file_size) => {
      const args = [name, at, size, file_name, file_bytes ? file_at : 0, file_size];
      return engine.ccall('web_set_asset', 'number', types, args);
    }),
  );
}

// What the engine gives of an asset (web_asset in web/main.cpp): the base archive's, the last good
// show's (the music: the last that played), the viewer's file that one came from, that file's name.
const asset_parts = { base: 0, good: 1, file: 2, file_name: 3 };

// A part of an asset as a copy (the engine's memory may move when it grows), or null when there is none.
function asset_part(engine, name, part) {
  const size = engine.ccall('web_asset_size', 'number', ['string', 'number'], [name, part]);
  if (size < 0) return null;
  const at = engine.ccall('web_asset', 'number', ['string', 'number'], [name, part]);
  return engine.HEAPU8.slice(at, at + size);
}

// An asset: the base archive's, or with good the one the last good show started with.
export const engine_asset = (engine, name, good = false) =>
  asset_part(engine, name, good ? asset_parts.good : asset_parts.base) ?? new Uint8Array(0);

// The viewer's file the last good show's asset came from, { name, bytes }, or null when it came from
// none (the base archive's, or a typed text).
export function good_file(engine, name) {
  const bytes = asset_part(engine, name, asset_parts.file);
  const file_name = asset_part(engine, name, asset_parts.file_name);
  return bytes && { name: new TextDecoder().decode(file_name), bytes };
}

export const builtin_text = (engine, row) => text_from_bytes(engine_asset(engine, row.archive));

function base64url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function from_base64url(code) {
  if (!/^[A-Za-z0-9_-]*$/.test(code)) throw new Error('the #intro= code holds characters that base64url does not use');
  // Four characters carry three bytes: one left over is a link cut in the middle of a byte.
  if (code.length % 4 === 1) throw new Error('the #intro= code is cut short; copy the whole link again');
  const binary = atob(code.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

// What Chromium opens: a link longer than this many characters is refused there, so it is never made
// or read here.
export const longest_link = 2 * 1024 * 1024;

const deflated = async (bytes) =>
  new Uint8Array(
    await new Response(new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'))).arrayBuffer(),
  );

// A share link's #intro= code: the link container's bytes (kit_zip.js), deflated, in base64url.
export const pack_link = async (container) => base64url(await deflated(container));

// Raw deflate's output is at most about 1,032 times its input, and the browser's inflater turns each
// write into all its output at once: fed a few KiB at a time, it cannot run far past what take
// accepts, so the reader's bound on what a link unpacks to bounds the memory it takes too.
const inflate_slice = 4096;

// The packed bytes inflated, each piece of output handed to take(piece) as it comes; take throws
// to refuse the rest, and the inflate stops there.
async function inflate_sliced(packed, take) {
  const inflater = new DecompressionStream('deflate-raw');
  const writer = inflater.writable.getWriter();
  const reader = inflater.readable.getReader();
  const fed = (async () => {
    for (let at = 0; at < packed.length; at += inflate_slice)
      await writer.write(packed.subarray(at, at + inflate_slice));
    await writer.close();
  })();
  fed.catch(() => {}); // a damaged stream or a refusal ends the writes: the reads say why
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    try {
      take(value);
    } catch (error) {
      await reader.cancel();
      throw error;
    }
  }
  await fed;
}

// A link made before links carried files: the texts as JSON, by their kit files' stems, each
// bounded as its kit file is, in bytes, and the whole by twice each text's (room for JSON escapes).
function texts_reader(rows) {
  const limit = rows.reduce((sum, row) => sum + 2 * row.largest, 0);
  const chunks = [];
  let length = 0;
  return {
    take(chunk) {
      length += chunk.length;
      if (length > limit) throw new Error(`its texts unpack to more than ${limit} bytes`);
      chunks.push(chunk);
    },
    end() {
      let texts;
      try {
        texts = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(joined(chunks, length)));
      } catch {
        throw new Error("the #intro= code does not hold the page's texts");
      }
      if (typeof texts !== 'object' || texts === null || Array.isArray(texts))
        throw new Error("the #intro= code does not hold the page's texts");
      return rows
        .filter((row) => typeof texts[row.stem] === 'string')
        .map((row) => ({ name: row.names[0], bytes: kit_text(texts[row.stem]) }));
    },
  };
}

function joined(chunks, length) {
  const whole = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    whole.set(chunk, at);
    at += chunk.length;
  }
  return whole;
}

// The files a link's #intro= code carries, [{ name, bytes }] by their kit folder names; throws with
// the reason when it is not one the page made. bounds: the kit's table (rows) and link_reader's
// bounds (largest, most). A link of texts alone, as links were before they carried files, gives its
// texts as their kit files. Nothing here judges a file: that is the kit's checks'.
export async function unpack_link(code, { rows, largest, most }) {
  if (code.length > longest_link) throw new Error(`the #intro= code is longer than ${longest_link} characters`);
  const packed = from_base64url(code);
  let reader = null;
  let refusal = null; // the reader's, said as it is; any other error is the inflate's
  try {
    await inflate_sliced(packed, (piece) => {
      if (piece.length === 0) return;
      reader ??= is_link_container(piece[0]) ? link_reader(largest, most) : texts_reader(text_rows(rows));
      try {
        reader.take(piece);
      } catch (error) {
        refusal = error;
        throw error;
      }
    });
  } catch (error) {
    if (error === refusal) throw error;
    throw new Error(`the #intro= code does not unpack (${error.message}); copy the whole link again`);
  }
  if (!reader) throw new Error("the #intro= code does not hold the page's texts or files");
  return reader.end();
}

// kit_checks.js -- the kit's own code for the editor, in a WebAssembly module of its own (kit.js
// and kit.wasm, loaded only with the editor): each file under the kit's rules, in its words, the
// asset it becomes handed to the engine for the next show; the README new writes; the static
// page's file names and its index.html naming the archive.
import create_kit from './kit.js';
import { text_fields, with_bytes, set_asset, engine_asset } from './texts.js';

// A file's problems, as the lines by its field: the file, what is wrong, the fix.
export class Refusal extends Error {}

const font_assets = { 'big-font': 'fontti_perus.bmp', 'mini-font': 'minifontti.bmp' };

// The kit's module beside the engine, told the intro's own fonts (a kit's page has its own): the
// texts go by their cells.
export async function load_kit(engine) {
  const kit = await create_kit();
  for (const [stem, asset] of Object.entries(font_assets))
    with_bytes(kit, engine_asset(engine, asset), (at, size) => call(kit, 'web_kit_use_font', stem, at, size));
  return { kit, engine };
}

const call = (module, name, ...args) => module.ccall(name, 'number', args.map((a) => typeof a), args);
const c_string = (module, at) => module.HEAPU8.slice(at, module.HEAPU8.indexOf(0, at));   // a copy, UTF-8

// The kit's lines for its last check: errors, then warnings starting "warning: ".
const kit_lines = ({ kit }) => new TextDecoder().decode(c_string(kit, kit._web_kit_problems())).trimEnd();

// The asset the last check passed, into the engine for the next show.
function hand_over({ kit, engine }) {
  const name = kit.ccall('web_kit_asset_name', 'string', [], []);
  const at = kit._web_kit_asset();
  set_asset(engine, name, kit.HEAPU8.subarray(at, at + kit._web_kit_asset_size()));
}

// Before a file is read whole: its size against its kind's bound. Throws the kit's line.
export function check_size(checks, stem, name, size) {
  if (!call(checks.kit, 'web_kit_check_size', stem, name, size))
    throw new Refusal(kit_lines(checks));
}

// The decoded picture's RGBA as the file holds it. A 2D canvas keeps its pixels premultiplied, which
// moves the colour of a half-transparent pixel by one here and there; a WebGL texture takes them as
// they are, so it is read back from one when the GPU takes the picture's size.
function straight_pixels(bitmap, width, height) {
  const gl = new OffscreenCanvas(1, 1).getContext('webgl2');
  if (!gl || Math.max(width, height) > gl.getParameter(gl.MAX_TEXTURE_SIZE))
    return null;
  try {
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
    gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, gl.getParameter(gl.TEXTURE_BINDING_2D), 0);
    const pixels = new Uint8Array(width * height * 4);
    gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    return gl.getError() === gl.NO_ERROR ? pixels : null;
  } finally {
    gl.getExtension('WEBGL_lose_context')?.loseContext();
  }
}

function canvas_pixels(bitmap, width, height) {
  const context = new OffscreenCanvas(width, height).getContext('2d', { willReadFrequently: true });
  context.drawImage(bitmap, 0, 0);
  return context.getImageData(0, 0, width, height).data;
}

// A PNG's straight RGBA pixels and size, decoded by the browser from the bytes the kit's code read.
async function decode_png(bytes, name) {
  let bitmap;
  try {
    bitmap = await createImageBitmap(new Blob([bytes]), { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
  } catch {
    throw new Refusal(`${name} is a damaged PNG (the browser cannot decode it); save it again`);
  }
  try {
    const { width, height } = bitmap;
    return { width, height, rgba: straight_pixels(bitmap, width, height) ?? canvas_pixels(bitmap, width, height) };
  } finally {
    bitmap.close();
  }
}

// A picture under the kit's rules, set for the next show when it passes: its header and size,
// then its pixels (a BMP's decoded by the kit's code, a PNG's by the browser). Returns the
// warnings; throws a Refusal with the kit's lines.
export async function check_picture(checks, stem, file) {
  const { kit } = checks;
  check_size(checks, stem, file.name, file.size);
  const bytes = new Uint8Array(await file.arrayBuffer());
  let passed = with_bytes(kit, bytes, (at, size) => call(kit, 'web_kit_check_picture', stem, file.name, at, size));
  if (passed === 2) {
    const png = await decode_png(bytes, file.name);
    passed = with_bytes(kit, png.rgba, (at) => call(kit, 'web_kit_check_pixels', stem, file.name, at, png.width, png.height));
  }
  if (passed !== 1)
    throw new Refusal(kit_lines(checks));
  hand_over(checks);
  return kit_lines(checks);
}

// The text as its kit file holds it: UTF-8 with CR LF line ends, as the intro's own texts have them.
export const kit_text = (text) => new TextEncoder().encode(text.replace(/\r\n?|\n/g, '\r\n'));

// A text area's string under the kit's rules for its file (id is its stem), as copperline-kit
// check reads it: the glyph map's bytes set for the next show when it passes (a character without
// a cell in the font is a gap, said in a warning). Returns whether it was set and the kit's lines.
export function check_text(checks, id, text) {
  const { kit } = checks;
  const utf8 = kit_text(text);
  const name = `${id}.txt`;
  const set = call(kit, 'web_kit_check_size', id, name, utf8.length) &&
    with_bytes(kit, utf8, (at, size) => call(kit, 'web_kit_check_text', id, name, at, size));
  if (set)
    hand_over(checks);
  return { set: set === 1, lines: kit_lines(checks) };
}

// texts: { 'big-text': string, 'bar-text': string }, either left out for the built-in one. Throws
// with the kit's lines when one is refused.
export function set_texts(checks, texts) {
  for (const id of Object.keys(text_fields))
    if (typeof texts[id] === 'string') {
      const { set, lines } = check_text(checks, id, texts[id]);
      if (!set)
        throw new Error(lines);
    }
}

export const kit_readme = ({ kit }) => c_string(kit, kit._web_kit_readme());

// The static page's files as copperline-kit build --web writes them, without the archive.
export function page_file_names({ kit }) {
  const names = [];
  for (let name; (name = kit.ccall('web_page_file', 'string', ['number'], [names.length]));)
    names.push(name);
  return names;
}

export const page_archive_name = ({ kit }) => kit.ccall('web_page_archive_name', 'string', [], []);

// index.html as served, naming the archive; null when it is not the page make web builds.
export function page_index({ kit }, html) {
  const at = with_bytes(kit, html, (at, size) => kit._web_page_index(at, size));
  return at ? kit.HEAPU8.slice(at, at + kit._web_page_index_size()) : null;
}

// The static page's archive of the intro's assets, each as asset_of(name) gives it.
export function page_archive({ kit }, asset_of) {
  for (let i = 0, name; (name = kit.ccall('web_page_asset_name', 'string', ['number'], [i])); ++i)
    with_bytes(kit, asset_of(name), (at, size) => call(kit, 'web_page_archive_add', name, at, size));
  const size = kit._web_page_archive();
  const at = kit._web_page_archive_at();
  return kit.HEAPU8.slice(at, at + size);
}

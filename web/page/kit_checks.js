// kit_checks.js -- the kit's own code for the editor, in a WebAssembly module of its own (kit.js
// and kit.wasm, loaded only with the editor): each file under the kit's rules, in its words, the
// asset it becomes handed to the engine for the next show; settings.toml's table, its writer and
// its check; the README new writes; the static page's file names and its index.html made the
// kit page's; the intro in one HTML file.
import { kit_module, kit_table, c_string, kit_text, with_bytes, set_asset, engine_asset } from './texts.js';

// A file's problems, as the lines by its field: the file, what is wrong, the fix.
export class Refusal extends Error {}

// The kit's module beside the engine, with its table of files, told the intro's own fonts (a kit's
// page has its own): the texts go by their cells.
export async function load_kit(engine) {
  const [kit, table] = await Promise.all([kit_module(), kit_table()]);
  for (const row of table.filter((r) => table.some((text) => text.font === r.id)))
    with_bytes(kit, engine_asset(engine, row.archive), (at, size) => kit._web_kit_use_font(row.id, at, size));
  return { kit, engine, table };
}

const utf8 = (kit, at) => new TextDecoder().decode(c_string(kit, at));

// One of the kit's answers (web_kit_result_* in kit/kit_web.cpp), read whole and freed.
function result(kit, at) {
  try {
    const bytes = kit._web_kit_result_bytes(at);
    return {
      status: utf8(kit, kit._web_kit_result_status(at)),
      width: kit._web_kit_result_width(at),
      height: kit._web_kit_result_height(at),
      lines: utf8(kit, kit._web_kit_result_lines(at)),
      name: utf8(kit, kit._web_kit_result_name(at)),
      bytes: kit.HEAPU8.slice(bytes, bytes + kit._web_kit_result_size(at)),
      values: utf8(kit, kit._web_kit_result_values(at)),
    };
  } finally {
    kit._web_kit_result_free(at);
  }
}

const no_bytes = new Uint8Array(0);

// The kit's check of a file for a row of its table: with bytes null its size alone, then its bytes,
// then (a PNG) the same bytes with the browser's pixels. See web_kit_check.
function kit_check({ kit }, row, name, size, bytes = null, pixels = null) {
  const types = ['number', 'string', 'number', 'number', 'number', 'number', 'number'];
  return with_bytes(kit, bytes ?? no_bytes, (at) =>
    with_bytes(kit, pixels?.rgba ?? no_bytes, (rgba) =>
      result(
        kit,
        kit.ccall('web_kit_check', 'number', types, [
          row.id,
          name,
          bytes ? at : 0,
          size,
          pixels ? rgba : 0,
          pixels?.width ?? 0,
          pixels?.height ?? 0,
        ]),
      ),
    ),
  );
}

// The asset a check passed, into the engine for the next show; with the viewer's file it came from
// ({ name, bytes }, bytes null when the asset is the file), which the engine keeps beside it.
const hand_over = ({ engine }, passed, file = { name: '', bytes: null }) =>
  set_asset(engine, passed.name, passed.bytes, file.name, file.bytes);

// Before a file is read whole: its size against its kind's bound. Throws the kit's line.
export function check_size(checks, row, name, size) {
  const checked = kit_check(checks, row, name, size);
  if (checked.status === 'refused') throw new Refusal(checked.lines);
}

// A module: its size here, whether it plays when the player has tried it (see web_song).
// Set for the next show.
export async function check_music(checks, row, file) {
  check_size(checks, row, file.name, file.size);
  const bytes = new Uint8Array(await file.arrayBuffer());
  const checked = kit_check(checks, row, file.name, bytes.length, bytes);
  if (checked.status !== 'passed') throw new Refusal(checked.lines);
  hand_over(checks, checked, { name: file.name, bytes: null });
}

// The decoded picture's RGBA as the file holds it. A 2D canvas keeps its pixels premultiplied, which
// moves the colour of a half-transparent pixel by one here and there; a WebGL texture takes them as
// they are, so it is read back from one when the GPU takes the picture's size.
function straight_pixels(bitmap, width, height) {
  const gl = new OffscreenCanvas(1, 1).getContext('webgl2');
  if (!gl || Math.max(width, height) > gl.getParameter(gl.MAX_TEXTURE_SIZE)) return null;
  try {
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
    gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());
    gl.framebufferTexture2D(
      gl.FRAMEBUFFER,
      gl.COLOR_ATTACHMENT0,
      gl.TEXTURE_2D,
      gl.getParameter(gl.TEXTURE_BINDING_2D),
      0,
    );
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

// A picture's straight RGBA pixels and size, decoded by the browser from the bytes the kit's code read:
// the stored values, as the kit's own reader takes them (no colour space conversion, so gAMA, cHRM,
// iCCP and sRGB move nothing; a 16-bit sample comes as its high byte).
async function decode_picture(bytes, name) {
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

// A picture under the kit's rules, set for the next show when it passes: its size, its header,
// then its pixels (a BMP's decoded by the kit's code, a PNG's by the browser). Returns the
// warnings; throws a Refusal with the kit's lines.
export async function check_picture(checks, row, file) {
  check_size(checks, row, file.name, file.size);
  const bytes = new Uint8Array(await file.arrayBuffer());
  let checked = kit_check(checks, row, file.name, bytes.length, bytes);
  if (checked.status === 'pixels wanted')
    checked = kit_check(checks, row, file.name, bytes.length, bytes, await decode_picture(bytes, file.name));
  if (checked.status !== 'passed') throw new Refusal(checked.lines);
  hand_over(checks, checked, { name: file.name, bytes });
  return checked.lines;
}

// A text area's string under the kit's rules for its row, as copperline-kit check reads its file:
// the glyph map's bytes set for the next show when it passes (a character without a cell in the
// font is a gap, said in a warning). Returns whether it was set and the kit's lines.
export function check_text(checks, row, text) {
  const bytes = kit_text(text);
  const checked = kit_check(checks, row, row.names[0], bytes.length, bytes);
  if (checked.status === 'passed') hand_over(checks, checked);
  return { set: checked.status === 'passed', lines: checked.lines };
}

// A text file's bytes under the kit's rules, as copperline-kit check reads the file.
function check_text_file(checks, row, name, bytes) {
  const checked = kit_check(checks, row, name, bytes.length, bytes);
  if (checked.status === 'passed') hand_over(checks, checked);
  return { set: checked.status === 'passed', lines: checked.lines };
}

// The bounds a link's files are read within (see link_reader in kit_zip.js): each kit file's as
// the kit reads it, settings.toml's, and all of them together.
export function link_bounds(checks) {
  const settings = settings_file(checks);
  const bounds = new Map(checks.table.flatMap((row) => row.names.map((name) => [name, row.largest])));
  bounds.set(settings.name, settings.largest);
  const largest = (name) => {
    if (!bounds.has(name)) throw new Error(`the link holds ${name}, which is no file of a kit folder`);
    return bounds.get(name);
  };
  return { rows: checks.table, largest, most: checks.table.reduce((n, row) => n + row.largest, settings.largest) };
}

// A link's files, each under the kit's rules as the upload of the same file is, in the kit's order
// (the fonts before the texts that go by their cells), settings.toml last; every one that passes
// is set in the engine for the next show. One outcome a file: { name, row (null for the settings),
// set, lines, text (a text's or settings.toml's, as the editor shows it) }. Throws for a link that
// holds two forms of one file.
export async function check_link_files(checks, files) {
  const place = (file) => checks.table.findIndex((row) => row.names.includes(file.name));
  const ordered = [...files].sort((a, b) => (place(a) + 1 || Infinity) - (place(b) + 1 || Infinity));
  for (const [i, file] of ordered.entries())
    if (i > 0 && place(file) >= 0 && place(file) === place(ordered[i - 1]))
      throw new Error(`the link holds both ${ordered[i - 1].name} and ${file.name}`);
  const outcomes = [];
  for (const { name, bytes } of ordered) {
    const row = checks.table[place({ name })] ?? null;
    const text = row && row.kind !== 'text' ? null : new TextDecoder().decode(bytes).replace(/\r\n/g, '\n');
    outcomes.push({ name, row, text, ...(await check_link_file(checks, row, name, bytes, text)) });
  }
  return outcomes;
}

async function check_link_file(checks, row, name, bytes, text) {
  if (!row) {
    const checked = check_settings(checks, text);
    if (checked.set) set_asset(checks.engine, checked.name, checked.form);
    return { set: checked.set, lines: checked.lines };
  }
  if (row.kind === 'text') return check_text_file(checks, row, name, bytes);
  try {
    const file = new File([bytes], name);
    const lines =
      row.kind === 'picture' ? await check_picture(checks, row, file) : await check_music(checks, row, file);
    return { set: true, lines: lines ?? '' };
  } catch (error) {
    if (!(error instanceof Refusal)) throw error;
    return { set: false, lines: error.message };
  }
}

// settings.toml's table: one row a key, as web_kit_settings gives them (kit/kit_web.cpp).
export const settings_table = ({ kit }) => JSON.parse(utf8(kit, kit._web_kit_settings()));

// settings.toml's name in a kit folder, and the largest the kit reads.
export const settings_file = ({ kit }) => ({
  name: utf8(kit, kit._web_kit_settings_file()),
  largest: kit._web_kit_settings_largest(),
});

// settings.toml as copperline-kit new writes it, with the values typed for the table's rows in its
// order (a number field's text, true or false, the title), each written as the check will read it.
export function settings_text({ kit }, typed) {
  const values = kit._web_kit_settings_begin();
  typed.forEach((value, index) =>
    with_bytes(kit, new TextEncoder().encode(String(value)), (at, size) =>
      kit._web_kit_setting_typed(values, index, at, size),
    ),
  );
  return new TextDecoder().decode(result(kit, kit._web_kit_settings_end(values)).bytes);
}

// settings.toml as new writes it with the values of the engine's form (a kit's archive's
// settings.txt); the defaults for none.
export const settings_of_form = ({ kit }, form) =>
  with_bytes(kit, form, (at, size) =>
    new TextDecoder().decode(result(kit, kit._web_kit_settings_of_form(at, size)).bytes),
  );

// A settings.toml text under the kit's check, as copperline-kit check reads the file: { set, lines,
// form (the engine's settings.txt), values (by key), defaults (every value at its default) }.
export function check_settings({ kit }, text) {
  const bytes = new TextEncoder().encode(text);
  const checked = with_bytes(kit, bytes, (at, size) => result(kit, kit._web_kit_settings_check(at, size)));
  if (checked.status !== 'passed') return { set: false, lines: checked.lines };
  const { values, defaults } = JSON.parse(checked.values);
  return { set: true, lines: checked.lines, name: checked.name, form: checked.bytes, values, defaults };
}

// Which of the row's names the bytes go as in a kit folder: a picture's by its form, a module's by
// the name it came with or its bytes; -1 for none.
export const kit_file_form = ({ kit }, row, name, bytes) =>
  with_bytes(kit, bytes, (at, size) =>
    kit.ccall('web_kit_file_form', 'number', ['number', 'string', 'number', 'number'], [row.id, name ?? '', at, size]),
  );

// A loader BMP (a built-in picture) as straight RGBA, the magenta key transparent, as new writes
// it; null when the kit cannot read it.
export function source_picture({ kit }, bmp) {
  const picture = with_bytes(kit, bmp, (at, size) => result(kit, kit._web_kit_source_picture(at, size)));
  return picture.status === 'passed' ? { width: picture.width, height: picture.height, rgba: picture.bytes } : null;
}

export const kit_readme = ({ kit }) => c_string(kit, kit._web_kit_readme());

// The static page's files as copperline-kit build --web writes them, without the archive.
export function page_file_names({ kit }) {
  const names = [];
  for (let name; (name = kit.ccall('web_page_file', 'string', ['number'], [names.length]));) names.push(name);
  return names;
}

export const page_archive_name = ({ kit }) => kit.ccall('web_page_archive_name', 'string', [], []);

// The static page of the intro's assets, each named in names as asset_of(name) gives it: its
// archive, and index.html as served made that page's (its settings and favicon), or null when it is
// not the page make web builds.
export function page_of({ kit }, names, asset_of, html) {
  const list = kit._web_page_archive_begin();
  for (const name of names)
    with_bytes(kit, asset_of(name), (at, size) =>
      kit.ccall('web_page_archive_add', null, ['number', 'string', 'number', 'number'], [list, name, at, size]),
    );
  const index = with_bytes(kit, html, (at, size) => result(kit, kit._web_page_index(list, at, size)));
  const archive = result(kit, kit._web_page_archive_end(list)).bytes;
  return { index: index.status === 'passed' ? index.bytes : null, archive };
}

// The page's files the one HTML file is made of (kit/one_file.h).
export function one_file_names({ kit }) {
  const names = [];
  for (let name; (name = kit.ccall('web_one_file_source', 'string', ['number'], [names.length]));) names.push(name);
  return names;
}

// The intro in one HTML file, made of the page's files ({ name, bytes } for each of one_file_names)
// and the archive page_of gives; an Error with the kit's reason when it cannot be made.
export function one_file({ kit }, files, archive) {
  const made = kit._web_one_file_begin();
  try {
    const add = ['number', 'string', 'number', 'number'];
    for (const { name, bytes } of files)
      with_bytes(kit, bytes, (at, size) => kit.ccall('web_one_file_add', null, add, [made, name, at, size]));
    with_bytes(kit, archive, (at, size) => kit._web_one_file_make(made, at, size));
    const at = kit._web_one_file_text(made);
    const text = kit.HEAPU8.slice(at, at + kit._web_one_file_size(made));
    if (!kit._web_one_file_made(made))
      throw new Error(`the one file cannot be made: ${new TextDecoder().decode(text)}`);
    return text;
  } finally {
    kit._web_one_file_free(made);
  }
}

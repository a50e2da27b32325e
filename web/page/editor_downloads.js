// editor_downloads.js -- "download kit" and "download page": the kit folder and the static page of
// the intro as it plays now, each as a zip; "download one file": the intro in one HTML file. The engine gives the last good show's assets and the
// viewer's files they came from; the kit's code names the files and makes the page's archive.
import { builtin_text, engine_asset, good_file, kit_text } from './texts.js';
import {
  kit_file_form,
  source_picture,
  kit_readme,
  page_file_names,
  page_archive_name,
  page_of,
  one_file_names,
  one_file,
  settings_file,
} from './kit_checks.js';
import { settings_file_text } from './editor_settings.js';
import { stored_zip, encoded_picture } from './kit_zip.js';
import { element, say } from './editor_fields.js';
import { settle_texts } from './editor_checks.js';

const kit_folder = 'my-intro';
const page_folder = 'my-intro-page';
const one_file_name = 'my-intro.html';

// The buttons, shut until enable() (the engine and the kit's module have come).
export function download_boxes(editor) {
  const kit = element('button', { id: 'download-kit', type: 'button' }, 'download kit');
  const page_attributes = { id: 'download-page', type: 'button', 'aria-describedby': 'download-page-problem' };
  const page = element('button', page_attributes, 'download page');
  kit.disabled = page.disabled = true;
  kit.addEventListener('click', () => saving(kit, async () => save_zip(kit_folder, await kit_files(editor))));
  page.addEventListener('click', () =>
    saving(page, async () => {
      say('download-page', '');
      try {
        save_zip(page_folder, await page_files(editor.checks));
      } catch (error) {
        say('download-page', error.message);
      }
    }),
  );
  const kit_note = ` ${kit_folder}.zip: unzip it, then copperline-kit build ${kit_folder} -o intro`;
  const page_note = ` ${page_folder}.zip: unzip it and put the ${page_folder} folder on any static host`;
  const html = one_file_box(editor);
  const boxes = [
    element('div', { class: 'field' }, kit, element('small', {}, kit_note)),
    element(
      'div',
      { class: 'field' },
      page,
      element('small', {}, page_note),
      element('p', { id: 'download-page-problem', class: 'problem', 'aria-live': 'polite' }),
    ),
    html.box,
  ];
  const enable = () => {
    kit.disabled = page.disabled = html.button.disabled = false;
  };
  return { boxes, enable };
}

// The button stays shut while its zip is made.
async function saving(button, make) {
  button.disabled = true;
  try {
    await make();
  } finally {
    button.disabled = false;
  }
}

// The kit folder of the intro as it plays now: the last good pictures and music, the texts that
// play as typed (the intro's own where none was edited or passed), the README new writes and
// settings.toml, always, as new writes it: every key with its comment, ready to edit, even when
// each is at its default (the kit then builds the archive it would without the file). Line
// ends are CR LF as the page hands them to the engine, so the kit's intro draws the gaps the page's does.
async function kit_files(editor) {
  settle_texts(editor);
  const files = [{ name: 'README.txt', bytes: kit_readme(editor.checks) }];
  for (const row of editor.checks.table) files.push(await kit_file(editor, row));
  const settings = new TextEncoder().encode(settings_file_text(editor));
  files.push({ name: settings_file(editor.checks).name, bytes: settings });
  return files;
}

async function kit_file({ engine, checks, texts }, row) {
  if (row.kind === 'picture') return picture_file(engine, checks, row);
  if (row.kind === 'text') return { name: row.names[0], bytes: kit_text(texts[row.stem] ?? builtin_text(engine, row)) };
  const module = good_file(engine, row.archive) ?? { name: null, bytes: engine_asset(engine, row.archive, true) };
  return { name: row.names[kit_file_form(checks, row, module.name, module.bytes)], bytes: module.bytes };
}

// The viewer's picture in the form new writes goes as it is; the BMP the intro has (the viewer's or
// the built-in one) in that form, or as the BMP the kit also takes when the kit cannot read it.
async function picture_file(engine, checks, row) {
  const bytes = good_file(engine, row.archive)?.bytes ?? engine_asset(engine, row.archive, true);
  const form = kit_file_form(checks, row, null, bytes);
  if (form === 0) return { name: row.names[0], bytes };
  const picture = source_picture(checks, bytes);
  if (!picture) return { name: row.names[form], bytes };
  return { name: row.names[0], bytes: await encoded_picture(picture, row.type) };
}

// The static page of the intro as it plays, as copperline-kit build --web writes it: the kit's code
// names the page's files, each fetched from this page's own folder, and makes index.html and the
// archive (played_page).
async function page_files(checks) {
  const files = [];
  for (const name of page_file_names(checks)) files.push({ name, bytes: await own_file(name) });
  const index = files.find((f) => f.name === 'index.html');
  const page = played_page(checks, index.bytes);
  if (!page.index)
    throw new Error(
      "index.html on this page's host is not the page make web builds: " +
        'download the kit and build its page with copperline-kit build --web',
    );
  index.bytes = page.index;
  files.push({ name: page_archive_name(checks), bytes: page.archive });
  return files;
}

// index.html as served made the kit page's, and the archive of the last good show's assets, by the
// names of the archive the engine started from (a kit's page's, its settings among them).
function played_page(checks, html) {
  const engine = checks.engine;
  const names = [];
  for (let name; (name = engine.ccall('web_asset_name', 'string', ['number'], [names.length]));) names.push(name);
  return page_of(checks, names, (name) => engine_asset(engine, name, true), html);
}

// One of the page's files as its host serves it; an Error naming it and the fix when it cannot.
async function own_file(name) {
  const fix = 'reload the page and try again, or download the kit and build its page with copperline-kit build --web';
  let response;
  try {
    response = await fetch(name, { cache: 'no-cache' });
  } catch (error) {
    throw new Error(`${name} cannot be fetched from this page's folder (${error.message}): ${fix}`);
  }
  if (!response.ok)
    throw new Error(`${name} cannot be fetched from this page's folder (HTTP ${response.status}): ${fix}`);
  return new Uint8Array(await response.arrayBuffer());
}

// "download one file": the intro as it plays now in one HTML file that plays from file://, the file
// copperline-kit build --html writes: the kit's code carries this page's files and the archive in it.
function one_file_box(editor) {
  const attributes = { id: 'download-html', type: 'button', 'aria-describedby': 'download-html-problem' };
  const button = element('button', attributes, 'download one file');
  button.disabled = true;
  button.addEventListener('click', () =>
    saving(button, async () => {
      say('download-html', '');
      try {
        const files = [];
        for (const name of one_file_names(editor.checks)) files.push({ name, bytes: await own_file(name) });
        const { archive } = played_page(editor.checks, files.find((f) => f.name === 'index.html').bytes);
        save_file(one_file_name, one_file(editor.checks, files, archive), 'text/html');
      } catch (error) {
        say('download-html', error.message);
      }
    }),
  );
  const note = ` ${one_file_name}: open it in a browser or send it on; it plays without a server`;
  const problem = element('p', { id: 'download-html-problem', class: 'problem', 'aria-live': 'polite' });
  return { box: element('div', { class: 'field' }, button, element('small', {}, note), problem), button };
}

// The files as folder/NAME in folder.zip, handed to the browser to save.
function save_zip(folder, files) {
  const zip = stored_zip(files.map((f) => ({ ...f, name: `${folder}/${f.name}` })));
  save_file(`${folder}.zip`, zip, 'application/zip');
}

// Bytes handed to the browser to save as name.
function save_file(name, bytes, type) {
  const link = element('a', {
    download: name,
    href: URL.createObjectURL(new Blob([bytes], { type })),
  });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000); // after the browser has taken it
}

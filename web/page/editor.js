// editor.js -- "make your own": the texts, pictures and music of the intro from the viewer's own
// files, every change a restart of the show in the same instance; the share link, the downloads and
// the video. Loaded by index.js only when the editor is opened. This file puts the editor together
// and holds its state; its parts are editor_fields.js (the fields, from the kit's table of files),
// editor_checks.js (every file through the kit's checks, and the restarts), editor_settings.js (the
// settings' controls), editor_share.js, editor_downloads.js, editor_record.js and editor_store.js
// (the work kept across reloads, in work_db.js's record).
import { builtin_text, text_rows } from './texts.js';
import { load_kit } from './kit_checks.js';
import { element, add_fields } from './editor_fields.js';
import { text_edited, take_file, watch_starts, watch_player, settle_texts } from './editor_checks.js';
import { settings_box, fill_settings } from './editor_settings.js';
import { share_box, take_shared_link } from './editor_share.js';
import { download_boxes } from './editor_downloads.js';
import { record_box } from './editor_record.js';
import { keep_work, restore_work } from './editor_store.js';
import { kept_work, forget_work } from './work_db.js';

export function open_editor(host) {
  // The editor's state, from its opening for the life of the page. What the last good show started
  // with is the engine's to keep (web_asset); the editor keeps what it tries.
  const editor = {
    host, // index.js's editor_host: the instance, the sound, restarts; watch_starts sets its hooks
    engine: null, // the one instance: set once it has come
    checks: null, // the kit's module beside the engine, with its table of files: set once it has come
    texts: {}, // by stem, the edited texts the kit's check passed (what plays, or will at the restart): apply
    edited: new Set(), // the stems of the text areas changed since the last check: text_edited
    fonts_changed: false, // a font passed since the last restart, so every text is checked again: take_file
    warnings: new Map(), // the kit's warnings for a file being tried, shown once it plays: take_file
    trying: new Map(), // fields whose new file waits for the next start: take_file adds, a start or refusal ends
    timer: 0, // the restart waiting for the typing to settle: editor_checks' schedule
    settings: null, // the settings.toml text that passed last (null: the intro's own): editor_settings
    settings_values: null, // its values by key: editor_settings
    settings_base: null, // the settings' table and the intro's own settings: fill_settings
    settings_box: null, // the settings' controls: settings_box
    untitled: '', // the page's name when the intro has no title: fill_settings
    keeping: false, // whether the store takes the work: once what it kept is back (start_editing)
  };
  const fields = element('div'); // the kit's files' fields, once its module has come
  const record = record_box(host);
  const downloads = download_boxes(editor);
  const about =
    'Each change plays the intro again from its start. ' +
    'Click the picture (or Tab to it) to steer it with the keys again.';
  const section = element(
    'section',
    { id: 'editor', 'aria-labelledby': 'editor-title' },
    element('h2', { id: 'editor-title' }, 'make your own'),
    element('p', {}, about),
    store_box(),
    fields,
    settings_box(editor),
    share_box(editor),
    record.box,
    ...downloads.boxes,
  );
  watch_starts(editor);
  watch_player(editor);
  keep_at_each_start(editor);
  host.ended = () => record.stop();

  // A file dropped anywhere else must not send the tab away to show it.
  for (const type of ['dragover', 'drop']) document.addEventListener(type, (e) => e.preventDefault());

  const edit = document.getElementById('edit');
  document.head.append(element('link', { rel: 'stylesheet', href: 'editor.css' }));
  show_column();
  document.getElementById('show').after(section);
  document.documentElement.classList.add('editing');
  edit.setAttribute('aria-expanded', 'true');

  const ready = start_editing(editor, fields, downloads).catch((error) => {
    // The kit's module did not come: nothing can be checked, so nothing can be edited.
    const said = `the editor cannot start (${error.message}): reload the page`;
    section.append(element('p', { class: 'problem', role: 'alert' }, said));
  });

  return {
    ready,
    toggle() {
      section.hidden = !section.hidden;
      document.documentElement.classList.toggle('editing', !section.hidden);
      edit.setAttribute('aria-expanded', String(!section.hidden));
    },
  };
}

// The show and what belongs to it (the title, the way into the editor, the failure, the keys'
// help) in one box, which editor.css keeps in view beside the editor or above it. Moved into it,
// the canvas keeps its picture, index.js finds everything by id, and the focus (on "make your
// own", the canvas) is given back, as a move takes it away.
function show_column() {
  const focused = document.activeElement;
  const show = element('div', { id: 'show' });
  show.append(...[...document.body.children].filter((e) => e.tagName !== 'SCRIPT'));
  document.body.prepend(show);
  focused?.focus({ preventScroll: true });
}

// Once the instance and the kit's module have come: the fields from the kit's table, the intro's own
// texts in them (or a shared link's), the downloads open.
async function start_editing(editor, fields, downloads) {
  editor.engine = await editor.host.instance();
  editor.checks = await load_kit(editor.engine);
  const { engine, checks } = editor;
  add_fields(fields, checks.table, {
    edited: (row) => text_edited(editor, row),
    take: (row, file) => take_file(editor, row, file),
  });
  for (const row of text_rows(checks.table)) {
    const area = document.getElementById(row.stem);
    area.value = builtin_text(engine, row);
    area.disabled = false;
    area.addEventListener('change', () => settle_texts(editor)); // left after typing: no wait
  }
  fill_settings(editor);
  downloads.enable();
  await take_kept_work(editor);
}

// A shared link wins over the kept work, which stays as it was until the link's page is left; with
// no link the kept work comes back, as the viewer's own input (the kit's checks again), and the show
// restarts with it when it has already begun.
async function take_kept_work(editor) {
  const work = await kept_work();
  if (new URLSearchParams(location.hash.slice(1)).has('intro')) {
    await take_shared_link(editor);
    editor.keeping = work === null;
    if (work) {
      const back = element('a', { href: location.pathname + location.search }, 'this page without the link');
      const line = document.getElementById('start-over-problem');
      line.append(
        "This link's intro plays; the work kept in this browser stays as it was: open ",
        back,
        ' to go on with it.',
      );
    }
    return;
  }
  if (work) await restore_work(editor, work);
  editor.keeping = true;
  if (work && editor.host.running()) editor.host.restart();
}

// What has passed the kit's checks plays at each start: that is what the store keeps. The music is
// kept once the player has taken it.
function keep_at_each_start(editor) {
  const { host } = editor;
  const started = host.started;
  host.started = () => {
    started();
    keep_work(editor);
  };
  host.sound().player.onMetadata(() => keep_work(editor));
}

// "start over": asked first, then the kept work goes and the page opens again with the built-in intro.
function store_box() {
  const button = element(
    'button',
    { id: 'start-over', type: 'button', 'aria-describedby': 'start-over-problem' },
    'start over',
  );
  button.addEventListener('click', async () => {
    if (!confirm('Start over with the built-in intro? Your texts, pictures and music here are forgotten.')) return;
    await forget_work().catch(() => {});
    location.replace(location.pathname + location.search);
  });
  const note = element('small', {}, ' your work is kept in this browser until you start over');
  const line = element('p', { id: 'start-over-problem', class: 'problem warning', 'aria-live': 'polite' });
  return element('div', { class: 'field' }, button, note, line);
}

// editor_store.js -- the work kept across reloads (in work_db.js's record): each part of the
// editor's state saved once it has passed the kit's checks (at each start of the show, and when
// the player has taken the music), and restored when the page opens again. The store is input like
// any file the viewer gives: what it restores goes through the kit's checks again, by the same
// calls a chosen file or a typed text takes.
import { good_file, text_rows } from './texts.js';
import { put_work } from './work_db.js';
import { Refusal, check_music, check_picture, check_text } from './kit_checks.js';
import { field_id, say } from './editor_fields.js';
import { take_settings_text } from './editor_settings.js';

// A part: save(editor) gives what to keep (structured-cloneable; undefined or {} for nothing), and
// restore(editor, value) takes it back as input. Parts restore in this order: the files before
// the texts, whose glyphs depend on the fonts.
export const kept_parts = [
  { key: 'files', save: kept_files, restore: restore_files },
  { key: 'texts', save: (editor) => ({ ...editor.texts }), restore: restore_texts },
  { key: 'settings', save: (editor) => editor.settings ?? undefined, restore: restore_settings },
];

// Writes go one after another, the latest last; a failed one is said once by the store's line.
let writing = Promise.resolve();

// Work that holds nothing (no part gives anything but an empty record) is no work: the page then
// opens as it does for a new viewer.
const nothing = (value) =>
  value === undefined || value === null || (typeof value === 'object' && Object.keys(value).length === 0);

export function keep_work(editor) {
  if (!editor.keeping) return;
  const work = {};
  for (const part of kept_parts) work[part.key] = part.save(editor);
  const empty = Object.values(work).every(nothing);
  writing = writing
    .then(() => put_work(empty ? null : work))
    .catch((error) => say('start-over', `this browser does not keep the work (${error.message})`));
}

// Each part's kept value through its restore; what is refused now is said by its field, and a part
// that cannot be read at all (the store is input: anything may be in it) by the store's line.
export async function restore_work(editor, work) {
  for (const part of kept_parts) {
    if (nothing(work[part.key])) continue;
    try {
      await part.restore(editor, work[part.key]);
    } catch (error) {
      say('start-over', `the kept ${part.key} cannot be read back (${error.message})`);
    }
  }
}

// The viewer's files that the last good show (the music: the last that played) came from, by field.
function kept_files({ engine, checks }) {
  const files = {};
  for (const row of checks.table.filter((r) => r.kind !== 'text')) {
    const file = good_file(engine, row.archive);
    if (file) files[field_id(row)] = file;
  }
  return files;
}

async function restore_files(editor, files) {
  const { checks } = editor;
  for (const row of checks.table.filter((r) => r.kind !== 'text' && files[field_id(r)])) {
    const id = field_id(row);
    const { name, bytes } = files[id];
    if (typeof name !== 'string' || !(bytes instanceof Uint8Array)) {
      say(id, 'the file kept for this field cannot be read back: choose it again');
      continue;
    }
    const file = new File([bytes], name);
    try {
      if (row.kind === 'music') await check_music(checks, row, file);
      else say(id, await check_picture(checks, row, file));
      show_file_name(id, file);
    } catch (error) {
      say(id, error instanceof Refusal ? error.message : `${file.name} cannot be read back (${error.message})`);
    }
  }
}

// The field shows the file's name, as when it was chosen; a browser that cannot shows none.
function show_file_name(id, file) {
  try {
    const transfer = new DataTransfer();
    transfer.items.add(file);
    document.getElementById(id).files = transfer.files;
  } catch {
    // the name is the field's only; the file plays without it
  }
}

function restore_texts({ checks, texts }, kept) {
  for (const row of text_rows(checks.table).filter((r) => typeof kept[r.stem] === 'string')) {
    document.getElementById(row.stem).value = kept[row.stem];
    const { set, lines } = check_text(checks, row, kept[row.stem]);
    if (set) texts[row.stem] = kept[row.stem];
    say(row.stem, lines);
  }
}

// settings.toml's text that passed last, through the kit's check again; a refused one is said by
// the settings' line.
function restore_settings(editor, text) {
  if (typeof text !== 'string') throw new Error('not a text');
  const { set, lines } = take_settings_text(editor, text);
  if (!set) say('settings', lines.join('\n'));
}

// editor_checks.js -- what the editor's fields do: each file and text through the kit's checks, set
// in the engine for the next show, the show restarted once the typing settles, and the lines by each
// field when the engine starts the show or refuses it, or the player refuses a module. The engine
// keeps what the last good show started with; the editor keeps only what it is trying.
import { text_rows } from './texts.js';
import { Refusal, check_music, check_picture, check_text } from './kit_checks.js';
import { field_id, forget_file, say } from './editor_fields.js';

// A typed text restarts the show once the typing has paused this long. The restart is what shows
// the new text at once (the big scroller would take minutes to come round to an edit in the running
// show), but it takes the picture and the music back to their start: a slow typist's every short
// pause must not, only a pause to look at the show. Leaving the text area restarts it at once
// (settle_texts), and a chosen file within a moment, as nobody types it.
export const typing_pause_ms = 1500;
const file_settle_ms = 100;

// Everything changed since the last restart reaches the engine at once, after the change settles.
function schedule(editor, wait_ms) {
  clearTimeout(editor.timer);
  editor.timer = setTimeout(() => apply(editor), wait_ms);
}

export function text_edited(editor, row) {
  editor.edited.add(row.stem);
  schedule(editor, typing_pause_ms);
}

// The texts edited, and every text once a font has changed (its cells may have), through the kit's
// check; a refused one leaves the last text in the show, which restarts only when something was set.
// An edited text that passes is what the show plays from then on, and what a share link carries.
function apply(editor) {
  const { checks, texts, edited } = editor;
  const rows = text_rows(checks.table).filter((row) => editor.fonts_changed || edited.has(row.stem));
  editor.fonts_changed = false;
  let changed = editor.trying.size > 0;
  for (const row of rows) {
    const text = document.getElementById(row.stem).value;
    const { set, lines } = check_text(checks, row, text);
    say(row.stem, set ? lines : `${lines}\nThe show keeps the last text.`);
    if (set && (edited.has(row.stem) || row.stem in texts)) texts[row.stem] = text;
    changed ||= set;
  }
  edited.clear();
  if (changed) editor.host.restart();
}

// Texts typed since the last check are checked now, not after the typing settles: the share link
// and the kit folder take the texts that play, and a text area left is done with.
export function settle_texts(editor) {
  if (editor.edited.size === 0) return;
  clearTimeout(editor.timer);
  apply(editor);
}

// A chosen or dropped file for an asset field, checked and set for the next start; nothing is set
// when it is refused.
export async function take_file(editor, row, file) {
  const { checks, warnings } = editor;
  const id = field_id(row);
  try {
    if (row.kind === 'music') {
      await check_music(checks, row, file);
      warnings.set(id, '');
    } else {
      warnings.set(id, await check_picture(checks, row, file));
      editor.fonts_changed ||= checks.table.some((text) => text.font === row.id);
    }
    editor.trying.set(id, file);
    say(id, `${file.name}: trying it…`);
    schedule(editor, file_settle_ms);
  } catch (error) {
    const unread = `${file.name} cannot be read (${error.message}): choose it again`;
    say(id, error instanceof Refusal ? error.message : unread);
    forget_file(id);
  }
}

// The engine's word on each start: the files tried show their warnings, or its refusal, after which
// the last good show starts.
export function watch_starts(editor) {
  const { host, trying, warnings } = editor;
  host.refused = (why) => {
    for (const [id, file] of trying) {
      const row = editor.checks.table.find((r) => field_id(r) === id);
      const what = row.what.replace(/^the /, '');
      say(id, `${file.name}: the intro cannot be built with it (${why}); the show keeps the last good ${what}.`);
      forget_file(id);
    }
    trying.clear();
  };
  host.started = () => {
    for (const id of trying.keys()) say(id, warnings.get(id) ?? '');
    trying.clear();
  };
}

// The player says whether it could read the module only once it has tried: the engine keeps the one
// that played, and takes back one the player cannot read, which is refused here; the last music
// that played (or the built-in song) plays again.
export function watch_player(editor) {
  const { player } = editor.host.sound();
  player.onMetadata(() => editor.engine?._web_song(1));
  player.onError((error) => {
    if (!editor.checks || error.type !== 'ptr') return;
    const refused = editor.engine.ccall('web_song', 'string', ['number'], [0]);
    if (refused === '') return;
    const row = editor.checks.table.find((r) => r.kind === 'music');
    const unplayed = `${refused} is not a module libopenmpt plays (the player could not load it)`;
    say(field_id(row), `${unplayed}; ${row.fix}. The show keeps the last music.`);
    forget_file(field_id(row));
    editor.host.restart();
  });
}

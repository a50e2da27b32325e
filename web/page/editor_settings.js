// editor_settings.js -- the intro's settings as the editor's controls, built from the kit's table of
// settings.toml's keys: the title, the start values as number fields with their ranges, the
// switches as checkboxes, the music's gain. Every change is written as settings.toml by the kit's
// own writer and read by its check: one that passes goes to the engine as the archive's settings
// and restarts the show; one refused shows the kit's line by its field and changes nothing.
import { element } from './editor_fields.js';
import { check_settings, settings_of_form, settings_table, settings_text } from './kit_checks.js';
import { engine_asset, set_asset } from './texts.js';

const control_id = (row) => `setting-${row.key.replace('.', '-')}`;

// The controls, shut until the kit's module has come (fill_settings).
export function settings_box(editor) {
  const legend = element('legend', {}, 'settings: how the intro starts and plays');
  const problem = element('p', { id: 'settings-problem', class: 'problem', 'aria-live': 'polite' });
  const box = element('fieldset', { id: 'settings' }, legend, problem);
  editor.settings_box = box;
  return box;
}

// One control for a row of the table: a text field, a number field with its range, a checkbox.
function setting_control(row, changed) {
  const id = control_id(row);
  const attributes = { id, 'aria-describedby': `${id}-problem` };
  if (row.type === 'whole') Object.assign(attributes, { type: 'number', min: row.low, max: row.high, step: 1 });
  else if (row.type === 'boolean') attributes.type = 'checkbox';
  else Object.assign(attributes, { type: 'text', spellcheck: 'false' });
  const input = element('input', attributes);
  input.disabled = true;
  input.addEventListener('change', changed);
  const label = element('label', { for: id }, row.key, element('small', {}, ` (${row.range}) ${row.what}`));
  const problem = element('p', { id: `${id}-problem`, class: 'problem', 'aria-live': 'polite' });
  return element('div', { class: 'field setting' }, label, input, problem);
}

// What a control holds, as the kit's writer takes it.
const typed = (row) => {
  const input = document.getElementById(control_id(row));
  return row.type === 'boolean' ? String(input.checked) : input.value;
};

function show_values(rows, values) {
  for (const row of rows) {
    const input = document.getElementById(control_id(row));
    if (row.type === 'boolean') input.checked = values[row.key];
    else input.value = values[row.key];
  }
}

// The title as the page's name and the heading over the show, as a kit's page writes them; the
// page's own name when there is none.
function show_title(editor, title) {
  document.title = title || editor.untitled;
  let heading = document.getElementById('title');
  if (!title) heading?.remove();
  else {
    heading ??= element('h1', { id: 'title' });
    heading.textContent = title;
    if (!heading.isConnected) document.getElementById('stage').before(heading);
  }
}

// Once the kit's module has come: the controls, at the values the intro plays with (a kit's page's
// own, from its archive).
export function fill_settings(editor) {
  const { checks, engine } = editor;
  const rows = settings_table(checks);
  const form_name = check_settings(checks, '').name;
  const base_text = settings_of_form(checks, engine_asset(engine, form_name));
  const base = check_settings(checks, base_text);
  editor.settings_base = { rows, form_name, text: base_text, values: base.values };
  editor.untitled = base.values.title ? 'copperline' : document.title;
  const changed = () => {
    if (setting_changed(editor)) editor.host.restart();
  };
  const problem = editor.settings_box.querySelector('#settings-problem');
  for (const row of rows) problem.before(setting_control(row, changed));
  show_values(rows, base.values);
  for (const row of rows) document.getElementById(control_id(row)).disabled = false;
}

// The controls' values through the kit's writer and check; true when they passed and are set.
function setting_changed(editor) {
  const { checks } = editor;
  const { rows } = editor.settings_base;
  const text = settings_text(checks, rows.map(typed));
  const checked = check_settings(checks, text);
  const lines = checked.set ? [] : checked.lines.split('\n');
  const named = (row, line) => line.includes(` ${row.key} `);
  for (const row of rows)
    document.getElementById(`${control_id(row)}-problem`).textContent = lines.filter((l) => named(row, l)).join('\n');
  const unnamed = lines.filter((line) => !rows.some((row) => named(row, line)));
  document.getElementById('settings-problem').textContent = unnamed.join('\n');
  if (checked.set) use_settings(editor, text, checked);
  return checked.set;
}

function use_settings(editor, text, checked) {
  editor.settings = text;
  editor.settings_values = checked.values;
  set_asset(editor.engine, checked.name, checked.form);
  show_title(editor, checked.values.title);
}

// A settings.toml text (a shared link's, or the work kept from before) into the controls and set for
// the next show, without a restart; { set, lines } as the kit's check answers it.
export function take_settings_text(editor, text) {
  const checked = check_settings(editor.checks, text);
  if (!checked.set) return { set: false, lines: checked.lines };
  show_values(editor.settings_base.rows, checked.values);
  for (const row of editor.settings_base.rows) document.getElementById(`${control_id(row)}-problem`).textContent = '';
  document.getElementById('settings-problem').textContent = '';
  use_settings(editor, text, checked);
  return { set: true, lines: checked.lines };
}

// settings.toml as the kit folder holds it: the one that passed last, else the intro's own.
export const settings_file_text = (editor) => editor.settings ?? editor.settings_base.text;

// settings.toml when its values differ from the intro's own (a share link carries it), else null.
export function changed_settings(editor) {
  if (editor.settings === null) return null;
  const { rows, values } = editor.settings_base;
  return rows.some((row) => editor.settings_values[row.key] !== values[row.key]) ? editor.settings : null;
}

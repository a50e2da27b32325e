// editor_fields.js -- the editor's fields, built from the kit's table of files once its module has
// come: a text area for each text (the big one taller), a file input for each picture and for the
// music, each with its label and the line for its problems, and drag and drop onto them. What a
// field's change does is editor_checks.js's.
import { text_rows } from './texts.js';

// A field's id: a picture's is the first of its names, the one new writes; a text's and the music's
// the kit file's stem.
export const field_id = (row) => (row.kind === 'picture' ? row.names[0] : row.stem);
const capitalised = (what) => what[0].toUpperCase() + what.slice(1);
const upper_case = (extensions) => extensions.map((ext) => ext.toUpperCase());

export function element(tag, attributes = {}, ...children) {
  const e = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, value);
  e.append(...children);
  return e;
}

// A field's lines; warnings alone (the file plays) are not shown as a refusal.
export function say(id, text) {
  const p = document.getElementById(`${id}-problem`);
  p.textContent = text;
  p.classList.toggle(
    'warning',
    text.split('\n').every((line) => line.startsWith('warning: ')),
  );
}

// A refused file leaves its field empty, so that choosing the same file again is a change.
export function forget_file(id) {
  document.getElementById(id).value = '';
}

// One field: its label, its control, the line for its problems.
function labelled_field(id, label_text, control) {
  const problem = element('p', { id: `${id}-problem`, class: 'problem', 'aria-live': 'polite' });
  control.setAttribute('aria-describedby', problem.id);
  return element('div', { class: 'field' }, element('label', { for: id }, label_text), control, problem);
}

function droppable(box, take) {
  box.addEventListener('dragover', (e) => {
    e.preventDefault();
    box.classList.add('dropping');
  });
  box.addEventListener('dragleave', () => box.classList.remove('dropping'));
  box.addEventListener('drop', (e) => {
    e.preventDefault();
    box.classList.remove('dropping');
    const file = e.dataTransfer.files[0];
    if (file) take(file);
  });
}

// A file field for a picture or the music: chosen, or dropped on its box; take(row, file).
function file_field(row, label, take) {
  const input = element('input', { id: field_id(row), type: 'file', accept: row.accept });
  input.addEventListener('change', () => input.files[0] && take(row, input.files[0]));
  const box = labelled_field(input.id, label, input);
  droppable(box, (file) => take(row, file));
  return box;
}

// The fields of the table's files into container: the texts (shut until the engine has given its
// own, edited(row, text) on each change), the pictures, the music (take(row, file)).
export function add_fields(container, table, { edited, take }) {
  for (const row of text_rows(table)) {
    const area = element('textarea', { id: row.stem, rows: row.big ? 6 : 3, spellcheck: 'false' });
    area.disabled = true;
    area.addEventListener('input', () => edited(row, area.value));
    container.append(labelled_field(row.stem, capitalised(row.what), area));
  }
  const pictures = table.filter((row) => row.kind === 'picture');
  const forms = upper_case(pictures[0].extensions).join(' or ');
  const picture_box = element(
    'fieldset',
    {},
    element('legend', {}, `pictures: ${forms}, chosen or dropped on their field`),
  );
  for (const row of pictures) picture_box.append(file_field(row, `${capitalised(row.what)} (${field_id(row)})`, take));
  container.append(picture_box);
  for (const row of table.filter((r) => r.kind === 'music'))
    container.append(
      file_field(row, `${capitalised(row.what)}: a module (${upper_case(row.extensions).join(', ')})`, take),
    );
}

// editor_share.js -- the share link: every file that differs from this page's intro (the texts that
// play, the settings, the pictures and the music the last good show started with) by its kit folder
// name, packed into the link's fragment; its length said, with a word past what some apps keep and
// a refusal past what Chromium opens. A shared link's files go through the kit's checks into the
// editor when it opens with one.
import { good_file, kit_text, longest_link, pack_link, unpack_link } from './texts.js';
import { check_link_files, kit_file_form, link_bounds, settings_file } from './kit_checks.js';
import { link_container } from './kit_zip.js';
import { element, field_id, say } from './editor_fields.js';
import { settle_texts } from './editor_checks.js';
import { changed_settings, take_settings_text } from './editor_settings.js';

// Some mail and chat apps cut a link longer than this many characters.
const long_link = 32 * 1024;
const counted = (n) => n.toLocaleString('en');

export function share_box(editor) {
  const share = element('button', { id: 'share', type: 'button', 'aria-describedby': 'share-problem' }, 'share link');
  const copied = element('span', { id: 'share-copied', 'aria-live': 'polite' });
  const note = element('small', {}, " what differs from this page's intro: texts, settings, pictures and music");
  const link = element('a', { id: 'share-link', href: '#' });
  const length = element('p', { id: 'share-length' });
  const problem = element('p', { id: 'share-problem', class: 'problem' });
  link.hidden = length.hidden = true;
  share.addEventListener('click', () => make_link(editor, { link, length, copied, problem }));
  return element('div', { class: 'field', id: 'share-box' }, share, copied, note, element('br'), link, length, problem);
}

// The changed files as a kit folder names them: the texts that passed, the last good show's
// pictures and music that came from the maker's files, settings.toml when a value differs.
function changed_files(editor) {
  const { engine, checks, texts } = editor;
  const files = [];
  for (const row of checks.table) {
    if (row.kind === 'text') {
      if (row.stem in texts) files.push({ name: row.names[0], bytes: kit_text(texts[row.stem]) });
      continue;
    }
    const file = good_file(engine, row.archive);
    const form = file ? kit_file_form(checks, row, file.name, file.bytes) : -1;
    if (form >= 0) files.push({ name: row.names[form], bytes: file.bytes });
  }
  const settings = changed_settings(editor);
  if (settings !== null) files.push({ name: settings_file(checks).name, bytes: new TextEncoder().encode(settings) });
  return files;
}

// The one file, which carries everything whatever its size: the downloads' own button, in view.
function one_file_offer() {
  const button = element('button', { type: 'button', id: 'share-one-file' }, 'download one file');
  button.addEventListener('click', () => {
    const target = document.getElementById('download-html');
    target.scrollIntoView({ block: 'center' });
    target.focus();
    target.click();
  });
  return button;
}

async function make_link(editor, { link, length, copied, problem }) {
  settle_texts(editor);
  link.hidden = length.hidden = true;
  copied.textContent = problem.textContent = length.textContent = '';
  const files = changed_files(editor);
  const address = `${location.origin}${location.pathname}#intro=${await pack_link(link_container(files))}`;
  if (address.length > longest_link) {
    const largest = files.reduce((a, b) => (b.bytes.length > a.bytes.length ? b : a));
    problem.setAttribute('role', 'alert');
    problem.append(
      `The link would be ${counted(address.length)} characters, more than the ${counted(longest_link)} ` +
        `Chromium opens; its largest file is ${largest.name} (${counted(largest.bytes.length)} bytes). `,
      one_file_offer(),
    );
    problem.scrollIntoView({ block: 'center' });
    return;
  }
  link.href = link.textContent = address;
  length.textContent = `${counted(address.length)} characters`;
  if (address.length > long_link)
    length.append(`: some apps cut links longer than ${counted(long_link)} characters. `, one_file_offer());
  link.hidden = length.hidden = false;
  navigator.clipboard?.writeText(address).then(
    () => {
      copied.textContent = ' copied';
    },
    () => {},
  );
}

// A bad link is said where the maker sees it, by the share button.
function link_refused(text) {
  const problem = document.getElementById('share-problem');
  problem.setAttribute('role', 'alert'); // said as it appears
  problem.textContent = text;
  problem.scrollIntoView({ block: 'center' });
}

// The link's files (#intro=...) through the kit's checks, each shown as its field shows an upload:
// the texts in their areas, the settings in their controls, the lines by each field. The files that
// pass play from the next show; any refused, or a link that cannot be read, is said by the share
// button.
export async function take_shared_link(editor) {
  const shared = new URLSearchParams(location.hash.slice(1)).get('intro');
  if (shared === null) return;
  const { checks, texts } = editor;
  let outcomes;
  try {
    outcomes = await check_link_files(checks, await unpack_link(shared, link_bounds(checks)));
  } catch (error) {
    link_refused(`This link cannot be used: ${error.message}`);
    return;
  }
  for (const { name, row, set, lines, text } of outcomes) {
    if (!row) {
      if (set) take_settings_text(editor, text);
    } else if (row.kind === 'text') {
      document.getElementById(row.stem).value = text;
      if (set) texts[row.stem] = text;
      say(row.stem, lines);
    } else say(field_id(row), set ? lines || `${name}: from the link` : lines);
  }
  const refused = outcomes.filter((o) => !o.set);
  if (refused.length > 0)
    link_refused(
      `This link's ${refused.map((o) => o.name).join(', ')} cannot be used:\n${refused.map((o) => o.lines).join('\n')}`,
    );
}

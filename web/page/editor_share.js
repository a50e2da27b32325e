// editor_share.js -- the share link: the edited texts that play packed into the link's fragment, and a shared
// link's texts put into the text areas when the editor opens with one.
import { pack_texts, unpack_texts, text_rows } from './texts.js';
import { check_text } from './kit_checks.js';
import { element, say } from './editor_fields.js';
import { settle_texts } from './editor_checks.js';

export function share_box(editor) {
  const share = element('button', { id: 'share', type: 'button' }, 'share link');
  const link = element('a', { id: 'share-link', href: '#' }, '');
  link.hidden = true;
  share.addEventListener('click', async () => {
    settle_texts(editor);
    const code = await pack_texts(editor.texts);
    link.href = `${location.origin}${location.pathname}#intro=${code}`;
    link.textContent = link.href;
    link.hidden = false;
    navigator.clipboard?.writeText(link.href).catch(() => {});
  });
  const note = element('small', {}, ' the texts only: pictures and music are too large for a link');
  return element('div', { class: 'field' }, share, note, element('br'), link);
}

// The link's texts (#intro=...) as edited ones, each with the kit's lines by its field; a link that
// cannot be used is said by the big text.
export async function take_shared_texts(editor) {
  const shared = new URLSearchParams(location.hash.slice(1)).get('intro');
  if (shared === null) return;
  const { checks, texts } = editor;
  try {
    const linked = await unpack_texts(shared);
    for (const row of text_rows(checks.table).filter((r) => r.stem in linked)) {
      document.getElementById(row.stem).value = linked[row.stem];
      const { set, lines } = check_text(checks, row, linked[row.stem]);
      if (set) texts[row.stem] = linked[row.stem];
      say(row.stem, lines);
    }
  } catch (error) {
    say('big-text', `this link's texts cannot be used: ${error.message}`);
  }
}

// editor.js -- "make your own": the texts, pictures and music of the intro from the viewer's own
// files, every change a restart of the show in the same instance; the share link and the video.
// Loaded by index.js only when the editor is opened. Every file goes through the kit's own checks
// (kit_checks.js), its size before it is read whole; their lines are shown by its field.
import { engine_asset, good_file, builtin_text, pack_texts, unpack_texts, kit_text, text_rows } from './texts.js';
import { Refusal, load_kit, check_music, check_picture, check_text, kit_file_form, source_picture, kit_readme,
  page_file_names, page_archive_name, page_index, page_archive } from './kit_checks.js';
import { stored_zip, encoded_picture } from './kit_zip.js';

// A change restarts the show this long after the last one: the typing settles, and the first frame
// of the new show still comes well inside 200 ms of the last key.
const debounce_ms = 100;

// A field's id: a picture's is the first of its names, the one new writes; a text's and the music's
// the kit file's stem.
const field_id = (row) => (row.kind === 'picture' ? row.names[0] : row.stem);
const capitalised = (what) => what[0].toUpperCase() + what.slice(1);
const upper_case = (extensions) => extensions.map((ext) => ext.toUpperCase());

function element(tag, attributes = {}, ...children) {
  const e = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes))
    e.setAttribute(name, value);
  e.append(...children);
  return e;
}

// One field: its label, its control, the line for its problems, and drag and drop onto it.
function labelled_field(id, label_text, control) {
  const problem = element('p', { id: `${id}-problem`, class: 'problem', 'aria-live': 'polite' });
  control.setAttribute('aria-describedby', problem.id);
  return element('div', { class: 'field' }, element('label', { for: id }, label_text), control, problem);
}

export function open_editor(host) {
  let engine = null;
  let checks = null;   // the kit's module beside the engine
  let timer = 0;
  const texts = {};        // the text areas' edited strings by id, only those edited
  let fonts_changed = false;   // a font passed since the last restart: the texts are checked again
  const warnings = new Map();  // the kit's warnings for a file being tried, shown once it plays: id -> lines
  const trying = new Map();   // asset fields whose new file waits for the next start: id -> file

  let table = [];   // the kit's files, once its module has come
  const fields = element('div');   // the kit's files' fields, once its module has come
  const section = element('section', { id: 'editor', 'aria-labelledby': 'editor-title' },
    element('h2', { id: 'editor-title' }, 'make your own'),
    element('p', {}, 'Each change plays the intro again from its start. Click the picture (or Tab to it) to steer it with the keys again.'),
    fields);

  // A field's lines; warnings alone (the file plays) are not shown as a refusal.
  const say = (id, text) => {
    const p = document.getElementById(`${id}-problem`);
    p.textContent = text;
    p.classList.toggle('warning', text.split('\n').every((line) => line.startsWith('warning: ')));
  };

  // Everything changed since the last restart reaches the engine at once, after the typing settles.
  const schedule = () => {
    clearTimeout(timer);
    timer = setTimeout(apply, debounce_ms);
  };

  // The texts edited, and every text once a font has changed (its cells may have), through the
  // kit's check; a refused one leaves the last text in the show, which restarts only when
  // something was set.
  function apply() {
    const rows = text_rows(table).filter((row) => fonts_changed || row.stem in texts);
    fonts_changed = false;
    let changed = trying.size > 0;
    for (const row of rows) {
      const { set, lines } = check_text(checks, row, document.getElementById(row.stem).value);
      say(row.stem, set ? lines : `${lines}\nThe show keeps the last text.`);
      changed ||= set;
    }
    if (changed)
      host.restart();
  }

  // A chosen or dropped file for an asset field, checked and set for the next start; nothing is set
  // when it is refused.
  async function take_file(row, file) {
    const id = field_id(row);
    try {
      if (row.kind === 'music') {
        await check_music(checks, row, file);
        warnings.set(id, '');
      } else {
        warnings.set(id, await check_picture(checks, row, file));
        fonts_changed ||= table.some((text) => text.font === row.id);
      }
      trying.set(id, file);
      say(id, `${file.name}: trying it…`);
      schedule();
    } catch (error) {
      const unread = `${file.name} cannot be read (${error.message}): choose it again`;
      say(id, error instanceof Refusal ? error.message : unread);
    }
  }

  // A file field for a picture or the music: chosen, or dropped on its box.
  function file_field(row, label) {
    const input = element('input', { id: field_id(row), type: 'file', accept: row.accept });
    input.addEventListener('change', () => input.files[0] && take_file(row, input.files[0]));
    const box = labelled_field(input.id, label, input);
    droppable(box, (file) => take_file(row, file));
    return box;
  }

  // The fields of the kit's files, from its table: the texts (the big one taller), the pictures,
  // the music.
  function add_fields() {
    for (const row of text_rows(table)) {
      const area = element('textarea', { id: row.stem, rows: row.big ? 6 : 3, spellcheck: 'false' });
      area.disabled = true;   // until the engine has given its own text
      area.addEventListener('input', () => {
        texts[row.stem] = area.value;
        schedule();
      });
      fields.append(labelled_field(row.stem, capitalised(row.what), area));
    }
    const pictures = table.filter((row) => row.kind === 'picture');
    const forms = upper_case(pictures[0].extensions).join(' or ');
    const picture_box = element('fieldset', {}, element('legend', {}, `pictures: ${forms}, chosen or dropped on their field`));
    for (const row of pictures)
      picture_box.append(file_field(row, `${capitalised(row.what)} (${field_id(row)})`));
    fields.append(picture_box);
    for (const row of table.filter((r) => r.kind === 'music'))
      fields.append(file_field(row, `${capitalised(row.what)}: a module (${upper_case(row.extensions).join(', ')})`));
  }

  // The player says whether it could read the module only once it has tried: the engine keeps the
  // one that played, and takes back one the player cannot read, which is refused here; the last
  // music that played (or the built-in song) plays again.
  const player = host.sound().player;
  player.onMetadata(() => engine?._web_song_played());
  player.onError((error) => {
    if (!checks || error.type !== 'ptr')
      return;
    const refused = engine.ccall('web_song_refused', 'string', [], []);
    if (refused === '')
      return;
    const row = table.find((r) => r.kind === 'music');
    const unplayed = `${refused} is not a module libopenmpt plays (the player could not load it)`;
    say(field_id(row), `${unplayed}; ${row.fix}. The show keeps the last music.`);
    host.restart();
  });

  // Share: the edited texts in the link's fragment.
  const share = element('button', { id: 'share', type: 'button' }, 'share link');
  const share_link = element('a', { id: 'share-link', href: '#' }, '');
  share_link.hidden = true;
  share.addEventListener('click', async () => {
    const code = await pack_texts(texts);
    share_link.href = `${location.origin}${location.pathname}#intro=${code}`;
    share_link.textContent = share_link.href;
    share_link.hidden = false;
    navigator.clipboard?.writeText(share_link.href).catch(() => {});
  });
  section.append(element('div', { class: 'field' }, share,
    element('small', {}, ' the texts only: pictures and music are too large for a link'), element('br'), share_link));

  const record = element('button', { id: 'record', type: 'button' }, 'record video');
  const recording = element('a', { id: 'recording', download: 'copperline.webm', href: '#' }, '');
  recording.hidden = true;
  section.append(element('div', { class: 'field' }, record, ' ', recording));
  const recorder = video_recorder(host, record, recording);
  record.addEventListener('click', recorder.toggle);

  const download_kit = element('button', { id: 'download-kit', type: 'button' }, 'download kit');
  download_kit.disabled = true;   // until the engine can give its assets
  download_kit.addEventListener('click', async () => {
    download_kit.disabled = true;
    try {
      save_file(`${kit_folder}.zip`, stored_zip(await kit_files()));
    } finally {
      download_kit.disabled = false;
    }
  });
  section.append(element('div', { class: 'field' }, download_kit,
    element('small', {}, ` ${kit_folder}.zip: unzip it, then copperline-kit build ${kit_folder} -o intro`)));

  const download_page = element('button', { id: 'download-page', type: 'button', 'aria-describedby': 'download-page-problem' }, 'download page');
  download_page.disabled = true;   // until the engine can give the page's files and archive
  download_page.addEventListener('click', async () => {
    download_page.disabled = true;
    say('download-page', '');
    try {
      save_file(`${page_folder}.zip`, stored_zip(await page_files(checks)));
    } catch (error) {
      say('download-page', error.message);
    } finally {
      download_page.disabled = false;
    }
  });
  section.append(element('div', { class: 'field' }, download_page,
    element('small', {}, ` ${page_folder}.zip: unzip it and put the ${page_folder} folder on any static host`),
    element('p', { id: 'download-page-problem', class: 'problem', 'aria-live': 'polite' })));

  // The kit folder of the intro as it plays now: the last good pictures and music, the texts as
  // typed, and the README new writes. Line ends are CR LF as the page hands them to the engine,
  // so the kit's intro draws the gaps the page's does.
  async function kit_files() {
    const files = [{ name: 'README.txt', bytes: kit_readme(checks) }];
    for (const row of table)
      files.push(await kit_file(row));
    return files.map((f) => ({ ...f, name: `${kit_folder}/${f.name}` }));
  }

  async function kit_file(row) {
    if (row.kind === 'picture')
      return picture_file(row);
    if (row.kind === 'text')
      return { name: row.names[0], bytes: kit_text(document.getElementById(row.stem).value) };
    const module = good_file(engine, row.archive) ?? { name: null, bytes: engine_asset(engine, row.archive, true) };
    return { name: row.names[kit_file_form(checks, row, module.name, module.bytes)], bytes: module.bytes };
  }

  // The viewer's picture in the form new writes goes as it is; the BMP the intro has (the viewer's
  // or the built-in one) in that form, or as the BMP the kit also takes when the kit cannot read it.
  // The engine keeps the last good show's, with the files they came from.
  async function picture_file(row) {
    const bytes = good_file(engine, row.archive)?.bytes ?? engine_asset(engine, row.archive, true);
    const form = kit_file_form(checks, row, null, bytes);
    if (form === 0)
      return { name: row.names[0], bytes };
    const picture = source_picture(checks, bytes);
    if (!picture)
      return { name: row.names[form], bytes };
    return { name: row.names[0], bytes: await encoded_picture(picture, row.type) };
  }

  // The engine refuses a start as a whole (every picture has passed the kit's checks and comes as
  // the loader's own BMP), and then starts the last good show.
  host.refused = (why) => {
    for (const [id, file] of trying) {
      const row = table.find((r) => field_id(r) === id);
      const what = row.what.replace(/^the /, '');
      say(id, `${file.name}: the intro cannot be built with it (${why}); the show keeps the last good ${what}.`);
    }
    trying.clear();
  };
  host.started = () => {
    for (const id of trying.keys())
      say(id, warnings.get(id) ?? '');
    trying.clear();
  };
  host.ended = () => recorder.stop();

  // A file dropped anywhere else must not send the tab away to show it.
  for (const type of ['dragover', 'drop'])
    document.addEventListener(type, (e) => e.preventDefault());

  const edit = document.getElementById('edit');
  document.head.append(element('link', { rel: 'stylesheet', href: 'editor.css' }));
  document.getElementById('controls').after(section);
  edit.setAttribute('aria-expanded', 'true');

  const ready = host.instance().then(async (instance) => {
    engine = instance;
    checks = await load_kit(engine);
    table = checks.table;
    add_fields();
    for (const row of text_rows(table)) {
      const area = document.getElementById(row.stem);
      area.value = builtin_text(engine, row);
      area.disabled = false;
    }
    download_kit.disabled = false;
    download_page.disabled = false;
    const shared = new URLSearchParams(location.hash.slice(1)).get('intro');
    if (shared !== null) {
      try {
        Object.assign(texts, await unpack_texts(shared));
        for (const [id, text] of Object.entries(texts))
          document.getElementById(id).value = text;
        for (const row of text_rows(table).filter((r) => r.stem in texts))
          say(row.stem, check_text(checks, row, texts[row.stem]).lines);
      } catch (error) {
        say('big-text', `this link's texts cannot be used: ${error.message}`);
      }
    }
  }).catch((error) => {
    // The kit's module did not come: nothing can be checked, so nothing can be edited.
    section.append(element('p', { class: 'problem', role: 'alert' }, `the editor cannot start (${error.message}): reload the page`));
  });

  return {
    ready,
    toggle() {
      section.hidden = !section.hidden;
      edit.setAttribute('aria-expanded', String(!section.hidden));
    },
  };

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
      if (file)
        take(file);
    });
  }
}

const kit_folder = 'my-intro';

const page_folder = 'my-intro-page';

// The static page of the intro as it plays, as copperline-kit build --web writes it: the kit's code
// names the page's files, each fetched from this page's own folder, and rewrites index.html to name
// the archive; the engine makes the archive from the last good show's assets.
async function page_files(checks) {
  const files = [];
  for (const name of page_file_names(checks)) {
    const bytes = await own_file(name);
    files.push({ name, bytes: name === 'index.html' ? own_index(checks, bytes) : bytes });
  }
  files.push({ name: page_archive_name(checks), bytes: page_archive(checks, (name) => engine_asset(checks.engine, name, true)) });
  return files.map((f) => ({ ...f, name: `${page_folder}/${f.name}` }));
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

function own_index(checks, html) {
  const named = page_index(checks, html);
  if (!named)
    throw new Error("index.html on this page's host is not the page make web builds: download the kit and build its page with copperline-kit build --web");
  return named;
}

function save_file(name, bytes) {
  const link = element('a', { download: name, href: URL.createObjectURL(new Blob([bytes], { type: 'application/zip' })) });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);   // after the browser has taken it
}

// "record video": the canvas and the music into a WebM while the intro plays from its start,
// offered as a download when stopped (or when the show ends).
function video_recorder(host, button, link) {
  let recorder = null;
  const stop = () => recorder?.stop();
  async function toggle() {
    if (recorder) {
      stop();
      return;
    }
    const { audio, player } = host.sound();
    const tap = audio.createMediaStreamDestination();
    player.gain.connect(tap);
    const tracks = [...host.canvas.captureStream(60).getVideoTracks(), ...tap.stream.getAudioTracks()];
    const type = ['video/webm;codecs=vp9,opus', 'video/webm;codecs=vp8,opus', 'video/webm']
      .find((t) => MediaRecorder.isTypeSupported(t));
    recorder = new MediaRecorder(new MediaStream(tracks), type ? { mimeType: type } : {});
    const chunks = [];
    recorder.addEventListener('dataavailable', (e) => chunks.push(e.data));
    recorder.addEventListener('stop', () => {
      player.gain.disconnect(tap);
      for (const track of tracks)
        track.stop();
      const video = new Blob(chunks, { type: 'video/webm' });
      if (link.href.startsWith('blob:'))
        URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(video);
      link.textContent = `download copperline.webm (${(video.size / 1048576).toFixed(1)} MB)`;
      link.hidden = false;
      button.textContent = 'record video';
      recorder = null;
      link.focus();
    });
    recorder.start(1000);
    button.textContent = 'stop recording';
    await host.restart();   // from the intro's first frame
  }
  return { toggle, stop };
}

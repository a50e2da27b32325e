// editor.js -- "make your own": the texts, pictures and music of the intro from the viewer's own
// files, every change a restart of the show in the same instance; the share link and the video.
// Loaded by index.js only when the editor is opened. Every file goes through the kit's own checks
// (kit_checks.js), its size before it is read whole; their lines are shown by its field.
import { text_fields, engine_asset, builtin_text, set_asset, pack_texts, unpack_texts } from './texts.js';
import { Refusal, load_kit, check_size, check_picture, check_text, kit_text, kit_readme, page_file_names, page_archive_name,
  page_index, page_archive } from './kit_checks.js';
import { stored_zip, png_from_bmp, module_extension } from './kit_zip.js';

// A change restarts the show this long after the last one: the typing settles, and the first frame
// of the new show still comes well inside 200 ms of the last key.
const debounce_ms = 100;

// The pictures by their kit file names, the asset each replaces and what it is to the viewer.
const picture_fields = [
  { id: 'logo.png', stem: 'logo', asset: 'logo.bmp', what: 'the logo' },
  { id: 'big-font.png', stem: 'big-font', asset: 'fontti_perus.bmp', what: "the big scroller's font" },
  { id: 'mini-font.png', stem: 'mini-font', asset: 'minifontti.bmp', what: "the bar's font" },
  { id: 'bar.png', stem: 'bar', asset: 'palkki.bmp', what: 'the bar' },
  { id: 'copper.png', stem: 'copper', asset: 'copper1.bmp', what: 'the copper bands' },
];
const music_field = { id: 'music', asset: 'chip-huora.xm', what: 'the music' };

const png_signature = [137, 80, 78, 71, 13, 10, 26, 10];

function element(tag, attributes = {}, ...children) {
  const e = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes))
    e.setAttribute(name, value);
  e.append(...children);
  return e;
}

// A module: its size here, whether it plays when the player has tried it. Returns its bytes, set
// for the next show.
async function check_music(checks, file) {
  check_size(checks, 'music', file.name, file.size);
  if (file.size === 0)
    throw new Refusal(`${file.name} is not a module libopenmpt plays (it is empty); save it from your tracker as XM, MOD, S3M or IT`);
  const bytes = new Uint8Array(await file.arrayBuffer());
  set_asset(checks.engine, music_field.asset, bytes);
  return bytes;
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
  const kept = new Map();     // picture fields' files the last good show started with: id -> file

  const section = element('section', { id: 'editor', 'aria-labelledby': 'editor-title' },
    element('h2', { id: 'editor-title' }, 'make your own'),
    element('p', {}, 'Each change plays the intro again from its start. Click the picture (or Tab to it) to steer it with the keys again.'));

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
  // kit's check; a refused one leaves the last text in the show.
  function apply() {
    const ids = fonts_changed ? Object.keys(text_fields) : Object.keys(texts);
    fonts_changed = false;
    for (const id of ids) {
      const { set, lines } = check_text(checks, id, document.getElementById(id).value);
      say(id, set ? lines : `${lines}\nThe show keeps the last text.`);
    }
    host.restart();
  }

  for (const [id, field] of Object.entries(text_fields)) {
    const area = element('textarea', { id, rows: field.big ? 6 : 3, spellcheck: 'false' });
    area.disabled = true;   // until the engine has given its own text
    area.addEventListener('input', () => {
      texts[id] = area.value;
      schedule();
    });
    section.append(field_box(id, field.what, area));
  }

  function field_box(id, what, control) {
    return labelled_field(id, what[0].toUpperCase() + what.slice(1), control);
  }

  // A chosen or dropped file for an asset field, checked and set for the next start; nothing is set
  // when it is refused.
  async function take_file(entry, file) {
    await ready;   // a file dropped while the page still loads waits for the kit's module
    try {
      if (entry === music_field) {
        music.waiting = { name: file.name, bytes: await check_music(checks, file) };
        warnings.set(entry.id, '');
      } else {
        warnings.set(entry.id, await check_picture(checks, entry.stem, file));
        fonts_changed ||= entry.stem.endsWith('-font');
      }
      trying.set(entry.id, file);
      say(entry.id, `${file.name}: trying it…`);
      schedule();
    } catch (error) {
      say(entry.id, error instanceof Refusal ? error.message : `${file.name} cannot be read (${error.message}): choose it again`);
    }
  }

  const picture_box = element('fieldset', {}, element('legend', {}, 'pictures: PNG or BMP, chosen or dropped on their field'));
  for (const entry of picture_fields) {
    const input = element('input', { id: entry.id, type: 'file', accept: '.png,.bmp,image/png,image/bmp' });
    input.addEventListener('change', () => input.files[0] && take_file(entry, input.files[0]));
    const box = field_box(entry.id, `${entry.what} (${entry.id})`, input);
    droppable(box, (file) => take_file(entry, file));
    picture_box.append(box);
  }
  section.append(picture_box);

  const music_input = element('input', { id: music_field.id, type: 'file', accept: '.xm,.mod,.s3m,.it,.mptm' });
  const music = { waiting: null, good: null };   // the module being tried; the last one that played
  music_input.addEventListener('change', () => music_input.files[0] && take_file(music_field, music_input.files[0]));
  const music_box = field_box(music_field.id, 'The music: a module (XM, MOD, S3M, IT, MPTM)', music_input);
  droppable(music_box, (file) => take_file(music_field, file));
  section.append(music_box);

  // The player says whether it could read the module only once it has tried: one it cannot is
  // refused here, and the last good music (or the built-in song) plays again.
  const player = host.sound().player;
  player.onMetadata(() => {
    if (music.waiting)
      music.good = music.waiting;
    music.waiting = null;
  });
  player.onError((error) => {
    if (!music.waiting || error.type !== 'ptr')
      return;
    say(music_field.id, `${music.waiting.name} is not a module libopenmpt plays (the player could not load it); save it from your tracker as XM, MOD, S3M or IT. The show keeps the last music.`);
    music.waiting = null;
    if (music.good)
      set_asset(engine, music_field.asset, music.good.bytes);
    else
      engine.ccall('web_forget_asset', null, ['string'], [music_field.asset]);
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
    for (const entry of picture_fields)
      files.push(await picture_file(entry));
    for (const id of Object.keys(text_fields)) {
      files.push({ name: `${id}.txt`, bytes: kit_text(document.getElementById(id).value) });
    }
    const module = music.good ?? { name: null, bytes: engine_asset(engine, music_field.asset) };
    files.push({ name: `music.${module_extension(module.name, module.bytes)}`, bytes: module.bytes });
    return files.map((f) => ({ ...f, name: `${kit_folder}/${f.name}` }));
  }

  // A PNG the viewer gave goes as it is; the BMP the intro has (the viewer's or the built-in one)
  // as a PNG, or as the BMP the kit also takes when the browser cannot decode it.
  async function picture_file(entry) {
    const stem = entry.stem;
    const file = kept.get(entry.id);
    const bytes = file ? new Uint8Array(await file.arrayBuffer()) : engine_asset(engine, entry.asset);
    if (png_signature.every((b, i) => bytes[i] === b))
      return { name: `${stem}.png`, bytes };
    const png = await png_from_bmp(bytes);
    return png ? { name: `${stem}.png`, bytes: png } : { name: `${stem}.bmp`, bytes };
  }

  host.refused = (name, why) => {
    const reason = why.replace(/^cannot load "[^"]*": /, '');
    for (const [id, file] of trying) {
      const entry = [...picture_fields, music_field].find((e) => e.id === id);
      if (name !== '' && entry.asset !== name)
        continue;
      say(id, name === ''
        ? `${file.name}: the intro cannot be built with it (${why}); the show keeps the last good ${entry.what.replace(/^the /, '')}.`
        : `${file.name}: ${reason}; save it as PNG, or as a 24-bit uncompressed BMP. The show keeps the last good ${entry.what.replace(/^the /, '')}.`);
      trying.delete(id);
    }
  };
  host.started = () => {
    for (const [id, file] of trying) {
      say(id, warnings.get(id) ?? '');
      if (id !== music_field.id)
        kept.set(id, file);
    }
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
    for (const id of Object.keys(text_fields)) {
      const area = document.getElementById(id);
      area.value = builtin_text(engine, id);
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
        for (const id of Object.keys(texts))
          say(id, check_text(checks, id, texts[id]).lines);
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

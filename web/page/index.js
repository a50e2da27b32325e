// index.js -- the page around the engine: the cover, the music player, keys, mouse and full screen,
// the machine test mode (index.html?frames=N&input=ENTRY...) and the way into the editor, which
// editor.js brings when it is opened (or when a shared link, #intro=..., is opened).

const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');
const cover = document.getElementById('cover');
const failure = document.getElementById('failure');
const context2d = canvas.getContext('2d', { alpha: false });
const params = new URLSearchParams(location.search);
// A shared link carries its changed files, and may carry the test mode's frames and inputs, in the fragment.
const fragment = new URLSearchParams(location.hash.slice(1));
const test_params = fragment.has('frames') ? fragment : params;

// The engine's keys by KeyboardEvent.code, as SDL 1.2 numbers them.
const sdl_keys = {
  Enter: 13,
  NumpadEnter: 271,
  Escape: 27,
  Space: 32,
  ArrowUp: 273,
  ArrowDown: 274,
  ArrowRight: 275,
  ArrowLeft: 276,
  ShiftRight: 303,
  ShiftLeft: 304,
};

// The page's state, for the tab's life, each field with its writers.
const page_state = {
  sound: null, // run_page
  instance: null, // make_instance: the one instance's promise
  engine: null, // start_show, onEnded: the running show's instance
  editor: null, // open_editor: the editor module's promise
  last_x: null, // on_pointer_move, pointerleave
  carried: 0, // on_pointer_move
};

// The state the tests and the benchmark read.
// shows counts the shows started, first_frame_ms is the end of the latest one's first step.
const page = (window.copperline = {
  state: 'loading',
  steps: [],
  analyser: null,
  gain: null, // the player's gain node, which the intro's settings set
  failure: null,
  run_ms: 0,
  shows: 0,
  first_frame_ms: 0,
  engine_memory: () => page.engine?.HEAPU8.buffer.byteLength ?? 0,
});

// The one HTML file (copperline-kit build --html) carries the files this page fetches, as a page
// from file:// can fetch nothing: each in a <script type="text/plain" data-file="NAME">, the
// binaries in base64. Null on the page a server serves.
const carried = (name) => document.querySelector(`script[type="text/plain"][data-file="${name}"]`);

// One of the page's files, carried or fetched from beside the page.
async function page_file(name) {
  const file = carried(name);
  if (file) return Uint8Array.from(atob(file.textContent), (c) => c.charCodeAt(0)).buffer;
  const r = await fetch(name);
  return r.ok ? r.arrayBuffer() : Promise.reject(new Error(`${name}: ${r.status}`));
}

// The URL a script module of the page loads from: a carried one's as a data: URL, which the
// worklet of a page from file:// loads where it refuses a blob: URL.
function module_url(name) {
  const file = carried(name);
  return file ? `data:text/javascript,${encodeURIComponent(file.textContent)}` : `./${name}`;
}

// One instance plays every show: the engine puts every state back to its start when a show ends, so
// the next starts from the intro's first frame as the program does.
const compiled = page_file('copperline.wasm').then((b) => WebAssembly.compile(b));

// The screen arrives as RGBA bytes in the instance's memory; one ImageData over them is reused
// until the memory grows or the buffer moves.
function presenter() {
  let image = null;
  return (heap, at, width, height) => {
    if (!image || image.data.buffer !== heap.buffer || image.data.byteOffset !== at)
      image = new ImageData(new Uint8ClampedArray(heap.buffer, at, width * height * 4), width, height);
    context2d.putImageData(image, 0, 0);
  };
}

// A kit's page without its editor has no way into it (copperline-kit writes it so).
const edit_button = document.getElementById('edit');

// A kit's page names its archive on the html element (data-archive); the built-in page has none.
const archive_name = document.documentElement.dataset.archive;
const kit_archive = archive_name ? page_file(archive_name) : Promise.resolve(null);

// The kit's archive copied into the instance before its first show. One that cannot be loaded or
// is damaged stops the page there, as the program refuses to start with it.
async function with_kit_archive(engine) {
  const bytes = await kit_archive.catch((e) => {
    page.failure = `cannot load the intro's archive: ${e.message}`;
    document.title = `failed: ${page.failure}`;
    throw e;
  });
  if (bytes) {
    const at = engine._web_archive_buffer(bytes.byteLength);
    engine.HEAPU8.set(new Uint8Array(bytes), at);
    // onFailed has said why it refused them.
    if (!engine._web_use_archive()) throw new Error(page.failure);
  }
  return engine;
}

function new_instance(handlers) {
  return createCopperline({
    present: presenter(),
    onFailed: (what, why) => show_failure(`${what}: ${why}`),
    onRefused: (why) => editor_host.refused?.(why),
    ...handlers,
    instantiateWasm(imports, receive) {
      compiled.then((m) => WebAssembly.instantiate(m, imports)).then(receive);
      return {};
    },
  }).then(with_kit_archive);
}

// A failure in the page's own words, where the viewer sees it, and in the title for the tests.
function show_failure(text) {
  page.failure = text;
  document.title = `failed: ${text}`;
  failure.textContent = text;
  failure.hidden = false;
}

// ?frames= as the capture takes a length: a plain decimal count up to its longest (an hour), so
// that a typo neither holds the tab for hours nor wraps round to another count. 0 when refused.
function test_frame_count(engine) {
  const text = test_params.get('frames');
  const longest = engine._web_longest_run();
  const count = /^[0-9]+$/.test(text) ? Number(text) : 0;
  if (count >= 1 && count <= longest) return count;
  show_failure(`bad frames: ?frames= wants a whole number from 1 to ${longest} (an hour), not '${text}'`);
  return 0;
}

// index.html?frames=N: N frames at once, unpaced and silent, as copperline-capture --frames-only.
async function run_test_mode() {
  document.body.classList.add('test');
  const engine = await new_instance({});
  if (fragment.has('intro') && !(await shared_link_set(engine))) {
    page.state = 'tested';
    return;
  }
  const count = test_frame_count(engine);
  for (const entry of test_params.getAll('input')) engine.ccall('web_add_input', null, ['string'], [entry]);
  const t = performance.now();
  const run = count > 0 ? engine._web_run_frames(count) : -1;
  page.run_ms = performance.now() - t; // the frames alone, without the page's loading
  if (run >= 0) document.title = `frames ${run}`;
  page.state = 'tested';
}

// A shared link's files, each through the kit's checks as an upload is and set in the engine for
// the next start; false (shown) when the link or one of its files is refused.
async function shared_link_set(engine) {
  const [{ unpack_link }, { load_kit, link_bounds, check_link_files }] = await Promise.all([
    import('./texts.js'),
    import('./kit_checks.js'),
  ]);
  try {
    const checks = await load_kit(engine);
    const outcomes = await check_link_files(checks, await unpack_link(fragment.get('intro'), link_bounds(checks)));
    const refused = outcomes.find((o) => !o.set);
    if (refused) throw new Error(refused.lines);
    return true;
  } catch (error) {
    show_failure(`bad link: ${error.message}`);
    return false;
  }
}

// The player is made and its worklet loaded before the first gesture; the gesture resumes the
// audio context, so that picture and sound start in the same moment.
function make_music() {
  const audio = new AudioContext();
  // The one file's player loads its worklet from the URL given here; the served one finds it beside itself.
  const worklet = module_url('chiptune3.worklet.js');
  const player = new ChiptuneJsPlayer({ context: audio, repeatCount: -1, worklet });
  const analyser = audio.createAnalyser();
  player.gain.connect(analyser);
  analyser.connect(audio.destination);
  page.analyser = analyser;
  page.gain = player.gain;
  const ready = new Promise((resolve) => player.onInitialized(resolve));
  const music = {
    play: (bytes) => player.play(bytes),
    stop: () => player.stop(),
    gain: (factor) => player.gain.gain.setValueAtTime(factor, audio.currentTime),
  };
  return { audio, ready, player, music };
}

// A touch screen's viewer taps, and has no keys to press (style.css hides the keys' help there).
const coarse_pointer = matchMedia('(pointer: coarse)').matches;

// Each step's start and end are kept for the tests and the benchmark, up to ten minutes of steps.
const max_steps_kept = 2 * 60 * 60 * 10;

function show_cover(text) {
  cover.textContent = text;
  cover.hidden = false;
  page.state = text === 'play again' ? 'ended' : 'cover';
}

function make_instance() {
  page_state.instance = new_instance({
    music: page_state.sound.music,
    toggleFullScreen: toggle_full_screen, // Alt+Enter, as the program takes it
    onStarted: () => {
      page.shows += 1;
      page.first_frame_ms = 0;
      editor_host.started?.();
    },
    onStep: (start, end) => {
      if (page.steps.length < max_steps_kept) page.steps.push(start, end);
      page.first_frame_ms ||= end;
    },
    onEnded: () => {
      page_state.engine = null;
      editor_host.ended?.();
      show_cover('play again');
    },
  });
}

async function start_show() {
  if (page.state !== 'cover' && page.state !== 'ended') return;
  page.state = 'starting';
  cover.hidden = true;
  page_state.sound.audio.resume();
  const [ready] = await Promise.all([page_state.instance, page_state.sound.ready]);
  page_state.engine = ready;
  page.engine = ready; // the tests read its controls
  page.state = 'running';
  if (!page_state.engine._web_start_show()) {
    page_state.engine = null; // the engine has stopped what it started: the next click tries again
    show_cover('play again');
  }
}

// What the editor works with: the one instance, the sound, whether a show runs, a restart, and the
// hooks it sets for the engine's refusals and starts.
const editor_host = {
  instance: () => page_state.instance,
  sound: () => page_state.sound,
  canvas,
  running: () => page.state === 'running',
  restart: restart_show,
  refused: null,
  started: null,
  ended: null,
};

// The editor's change: the running show starts again from its first frame with the assets set so
// far; a show not running yet starts, as a click on the cover would.
async function restart_show() {
  if (page.state === 'running') page_state.engine._web_restart_show();
  else await start_show();
}

function open_editor() {
  if (page_state.editor) page_state.editor.then((e) => e.toggle());
  else page_state.editor = import('./editor.js').then((m) => m.open_editor(editor_host));
}

// The work the editor kept in this browser brings the editor back with it (work_db.js).
async function reopen_with_kept_work() {
  const { kept_work } = await import('./work_db.js');
  if ((await kept_work()) && !page_state.editor) open_editor();
}

function toggle_full_screen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
}

// In full screen: the largest whole multiple of 640x480 that fits, else the largest size that fits.
function fit_canvas() {
  if (document.fullscreenElement !== stage) {
    canvas.style.width = canvas.style.height = '';
    return;
  }
  const fit = Math.min(innerWidth / 640, innerHeight / 480);
  const scale = fit >= 1 ? Math.floor(fit) : fit;
  canvas.style.width = `${640 * scale}px`;
  canvas.style.height = `${480 * scale}px`;
}

// Keys typed into the editor are the editor's; the show's are those sent while it has the focus.
function for_the_editor(event) {
  return event.target instanceof Element && event.target.closest('#editor, #edit') !== null;
}

function on_key(event, down) {
  if (event.ctrlKey || event.metaKey) return;
  if (for_the_editor(event)) {
    // A key pressed on the picture may be let go in a text area: the show must see it end.
    const sym = sdl_keys[event.code];
    if (!down && page_state.engine && sym !== undefined) page_state.engine._web_key(sym, 0, 0);
    return;
  }
  if (down && (page.state === 'cover' || page.state === 'ended')) {
    event.preventDefault();
    // Only a new press: the repeats of a key held as the show ended (Escape) would start it again.
    if (!event.repeat) start_show();
    return;
  }
  if (down && event.code === 'KeyF') {
    toggle_full_screen();
    return;
  }
  const sym = sdl_keys[event.code];
  if (sym === undefined) return;
  event.preventDefault(); // arrows and space never scroll the page
  // The engine's SDL repeats a held key itself, with the program's delay and interval.
  if (page_state.engine && !event.repeat)
    page_state.engine._web_key(sym, (event.shiftKey ? 0x0001 : 0) | (event.altKey ? 0x0100 : 0), down ? 1 : 0);
}

// Motion in canvas pixels, whatever the canvas is scaled to; the fractions are carried over.
function on_pointer_move(event) {
  const x = event.clientX;
  if (page_state.last_x !== null && page_state.engine) {
    page_state.carried += ((x - page_state.last_x) * canvas.width) / canvas.getBoundingClientRect().width;
    const dx = Math.trunc(page_state.carried);
    page_state.carried -= dx;
    if (dx !== 0) page_state.engine._web_mouse_motion(dx);
  }
  page_state.last_x = x;
}

function run_page() {
  page_state.sound = make_music();
  make_instance();
  show_cover(coarse_pointer ? 'tap to play' : 'click or press a key');
  cover.addEventListener('click', start_show);
  addEventListener('keydown', (e) => on_key(e, true));
  addEventListener('keyup', (e) => on_key(e, false));
  stage.addEventListener('pointermove', on_pointer_move);
  stage.addEventListener('pointerleave', () => {
    page_state.last_x = null;
  });
  canvas.addEventListener('dblclick', toggle_full_screen);
  edit_button?.addEventListener('click', open_editor);
  if (fragment.has('intro') && edit_button) open_editor();
  else if (edit_button) reopen_with_kept_work();
  document.addEventListener('fullscreenchange', fit_canvas);
  addEventListener('resize', fit_canvas);
  // A hidden tab gets no animation frames, so the picture stops; the music stops with it.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) page_state.sound.audio.suspend();
    else if (page_state.engine) page_state.sound.audio.resume();
  });
}

// The player's module, loaded once the engine's and the archive's loading are under way.
const { ChiptuneJsPlayer } = await import(module_url('chiptune3.js'));

if (test_params.has('frames')) run_test_mode();
else run_page();

// bench.mjs -- make bench-web: ten seconds of the paced show in headless chromium, timed from inside
// the page; the tab's memory over twenty shows, each ended with Escape and started again with "play
// again"; the editor's restart, from the last key typed to the new show's first frame; and the
// page's payload. Usage: node bench.mjs WEB_BUILD
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from './serve.mjs';
import { launch_chromium } from './browser.mjs';

const web_build = path.resolve(process.argv[2] || 'build-web');
const seconds = 10;
const period_ms = 1000 / 60;
const music_player = new Set(['chiptune3.js', 'chiptune3.worklet.js', 'libopenmpt.worklet.js']);
// Loaded only when the editor is opened.
// webm_seekable.js comes only when a recording ends, so it is counted apart.
const recording_files = new Set(['webm_seekable.js']);
const editor_files = new Set([
  'editor.js',
  'editor_fields.js',
  'editor_checks.js',
  'editor_share.js',
  'editor_downloads.js',
  'editor_record.js',
  'editor_settings.js',
  'editor_store.js',
  'work_db.js',
  'editor.css',
  'texts.js',
  'kit_zip.js',
  'kit_checks.js',
  'kit.js',
  'kit.wasm',
]);
// The built-in intro in one HTML file, which make web writes beside the page.
const one_file = 'copperline.html';
const restarts = 15;

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

// The page at its cover in a fresh browser, handed to use; everything is closed after it.
async function on_page(use) {
  const server = await serve({ '/': web_build });
  const browser = await launch_chromium();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 700 });
    await page.goto(`${server.url}/index.html`);
    await page.waitForFunction(() => window.copperline.state === 'cover');
    return await use(page, browser);
  } finally {
    await browser.close();
    await server.close();
  }
}

const timed_show = () =>
  on_page(async (page) => {
    await page.click('#cover');
    await page.waitForFunction(() => window.copperline.state === 'running');
    await new Promise((r) => setTimeout(r, seconds * 1000));
    return page.evaluate(() => window.copperline.steps.slice());
  });

// The resident memory of the browser's renderers, in MB: the tab's share of the machine.
function renderer_megabytes(browser) {
  const profile = browser.process().spawnargs.find((a) => a.startsWith('--user-data-dir='));
  const lines = execFileSync('ps', ['-eo', 'rss=,args='], { encoding: 'utf8' }).split('\n');
  const kb = lines
    .filter((l) => l.includes('--type=renderer') && l.includes(profile))
    .reduce((sum, l) => sum + Number.parseInt(l, 10), 0);
  return kb / 1024;
}

const memory_over_shows = (shows) =>
  on_page(async (page, browser) => {
    const figures = [];
    for (let show = 1; show <= shows; ++show) {
      const steps = await page.evaluate(() => window.copperline.steps.length);
      await page.click('#cover');
      await page.waitForFunction((n) => window.copperline.steps.length >= n + 120, {}, steps); // 60 frames
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => window.copperline.state === 'ended');
      if (show === 1 || show % 5 === 0) {
        const heap = await page.evaluate(() => window.copperline.engine_memory());
        figures.push(
          `show ${show}: tab ${renderer_megabytes(browser).toFixed(0)} MB, ` +
            `engine heap ${(heap / 1048576).toFixed(1)} MB`,
        );
      }
    }
    console.log(`memory after ${shows} shows in one tab:\n  ${figures.join('\n  ')}`);
  });

// Words typed into the big scroller's text, each a burst of keys as a typist's: the time from the
// last key's event to the end of the first step of the show it restarted, both on the page's clock.
const restart_after_typing = () =>
  on_page(async (page) => {
    await page.click('#cover');
    await page.waitForFunction(() => window.copperline.steps.length >= 120);
    await page.click('#edit');
    await page.waitForSelector('#big-text:not([disabled])');
    await page.evaluate(() =>
      document.getElementById('big-text').addEventListener('keydown', (e) => {
        window.copperline.last_key_ms = e.timeStamp;
      }),
    );
    await page.focus('#big-text');
    const waits = [];
    for (let i = 0; i < restarts; ++i) {
      const shows = await page.evaluate(() => window.copperline.shows);
      await page.keyboard.type(` word${i}`, { delay: 30 });
      await page.waitForFunction(
        (s) => window.copperline.shows > s && window.copperline.first_frame_ms > window.copperline.last_key_ms,
        {},
        shows,
      );
      waits.push(await page.evaluate(() => window.copperline.first_frame_ms - window.copperline.last_key_ms));
      await new Promise((r) => setTimeout(r, 300));
    }
    waits.sort((a, b) => a - b);
    console.log(
      `editor: last key to the restarted show's first frame, ${restarts} words: ` +
        `median ${percentile(waits, 50).toFixed(1)} ms, ` +
        `min ${waits[0].toFixed(1)} ms, max ${waits[waits.length - 1].toFixed(1)} ms (the debounce included)`,
    );
  });

function report_steps(flat) {
  const starts = [],
    costs = [];
  for (let i = 0; i + 1 < flat.length; i += 2) {
    starts.push(flat[i]);
    costs.push(flat[i + 1] - flat[i]);
  }
  const sorted = [...costs].sort((a, b) => a - b);
  const after_first_second = costs.filter((_, i) => starts[i] - starts[0] >= 1000);
  // A step met the deadline when it came on the animation frame after the last one's: no 60 Hz
  // slot between them went without a step.
  let met = 0;
  for (let i = 1; i < starts.length; ++i) if (starts[i] - starts[i - 1] < 1.5 * period_ms) met += 1;
  const span_s = (starts[starts.length - 1] - starts[0]) / 1000;
  console.log(`steps: ${costs.length} in ${span_s.toFixed(2)} s (${(costs.length / span_s).toFixed(1)} a second)`);
  console.log(
    `step cost: median ${percentile(sorted, 50).toFixed(3)} ms, p99 ${percentile(sorted, 99).toFixed(3)} ms, ` +
      `max ${sorted[sorted.length - 1].toFixed(3)} ms, ` +
      `max after the first second ${Math.max(...after_first_second).toFixed(3)} ms`,
  );
  console.log(
    `animation frames meeting the 60 Hz deadline: ${((100 * met) / (starts.length - 1)).toFixed(1)}% ` +
      `(${met} of ${starts.length - 1})`,
  );
}

function report_payload() {
  let page = 0,
    page_gz = 0,
    player = 0,
    player_gz = 0,
    editor = 0,
    editor_gz = 0;
  console.log('payload (bytes, gzip -9):');
  for (const name of fs.readdirSync(web_build).sort()) {
    const file = path.join(web_build, name);
    if (!fs.statSync(file).isFile()) continue;
    const bytes = fs.readFileSync(file);
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    const part = music_player.has(name)
      ? '  (music player)'
      : editor_files.has(name)
        ? '  (editor)'
        : name === one_file
          ? '  (the one file, not loaded by the page)'
          : recording_files.has(name)
            ? '  (editor, once a recording ends)'
            : '';
    console.log(`  ${name.padEnd(24)} ${String(bytes.length).padStart(9)} ${String(gz).padStart(9)}${part}`);
    if (name === one_file || recording_files.has(name)) continue;
    if (music_player.has(name)) {
      player += bytes.length;
      player_gz += gz;
    } else if (editor_files.has(name)) {
      editor += bytes.length;
      editor_gz += gz;
    } else {
      page += bytes.length;
      page_gz += gz;
    }
  }
  console.log(`  page without the player   ${String(page).padStart(9)} ${String(page_gz).padStart(9)}`);
  console.log(`  music player              ${String(player).padStart(9)} ${String(player_gz).padStart(9)}`);
  console.log(`  editor, when opened       ${String(editor).padStart(9)} ${String(editor_gz).padStart(9)}`);
}

report_steps(await timed_show());
await memory_over_shows(20);
await restart_after_typing();
report_payload();

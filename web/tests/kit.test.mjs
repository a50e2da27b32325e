// kit.test.mjs -- a kit's web page in headless chromium: a custom intro built with
// copperline-kit build --web shows the frames copperline-capture --assets draws of the same folder,
// its editor's "download page" gives the page back as it is, and a damaged archive beside the page
// stops it with one line; a link shared from the editor shows the frames the capture draws of a kit
// folder with the same texts; the page carries the kit's settings and its favicon is the kit's
// logo; the kit installed by make install (DESTDIR) writes a page that plays.
// Run by ctest as: node kit.test.mjs KIT_EXECUTABLE CAPTURE_EXECUTABLE OUTPUT_FOLDER
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import fs from 'node:fs';
import path from 'node:path';
import { serve } from './serve.mjs';
import { launch_chromium } from './browser.mjs';
import { audible, compare_with_png, download } from './in_page.mjs';
import { link_reader } from '../page/kit_zip.js';
import zlib from 'node:zlib';

const [kit, capture, output] = process.argv.slice(2).map((p) => path.resolve(p));
const run = promisify(execFile);
const headless = { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } };
const checked_frames = [1, 60, 120];
const built_in_page = path.resolve(path.dirname(kit), '..', 'build-web');

let server;
let browser;

// Another logo size, a 24-row bar, copper bands of period 48 and texts with Å Ä Ö £ and lower case,
// drawn with ImageMagick as someone's own pictures would be.
async function make_custom_kit(folder) {
  await run(kit, ['new', folder]);
  const magick = (args) => run('convert', args);
  await magick([
    '-size',
    '200x60',
    'gradient:#e0c020-#20a0e0',
    '-fill',
    'none',
    '-stroke',
    '#ff00ff',
    path.join(folder, 'logo.png'),
  ]);
  await magick(['-size', '1x24', 'gradient:#203060-#a0c0ff', path.join(folder, 'bar.png')]);
  await magick(['-size', '1x48', 'gradient:#ff4020-#ffe040', path.join(folder, 'copper.png')]);
  fs.writeFileSync(
    path.join(folder, 'big-text.txt'),
    'Hej! Sångens ÅÄÖ kostar £5 -- lower case and UPPER CASE alike.\n',
  );
  fs.writeFileSync(path.join(folder, 'bar-text.txt'), 'Små bokstäver: åäö ÅÄÖ £ ... and again\r\n');
  // A title alone: the page's archive then holds settings, which its "download page" must keep.
  fs.writeFileSync(path.join(folder, 'settings.toml'), `title = "${custom_title}"\n`);
}

const custom_title = 'Custom';

// A logo whose left end is a square of red (its top half the magenta key) and green, blue beyond.
const keyed_logo = (file) =>
  run('convert', [
    ...['-size', '240x64', 'xc:blue', '-fill', 'red', '-draw', 'rectangle 0,0 31,63'],
    ...['-fill', 'lime', '-draw', 'rectangle 32,0 63,63', '-fill', '#ff00ff', '-draw', 'rectangle 0,0 31,31', file],
  ]);

// The texts a link carries, as the editor's text areas hold them, and as the kit folder that
// "download kit" writes of them holds them: UTF-8, CR LF line ends.
const shared_texts = {
  'big-text': 'Hej! Sångens ÅÄÖ kostar £5\nlower case ~ and UPPER CASE alike\n',
  'bar-text': 'Små bokstäver: åäö ÅÄÖ £ ... and again',
};

// A kit's own settings, every one of them away from its default; the title needs escaping.
const settled_title = 'Tom & Jerry\'s <intro> "now"';
const settings_toml = `title = ${JSON.stringify(settled_title)}
[start]
scroll_speed = 5
star_speed = 60
[viewer]
steer = false
[music]
gain_db = -6
[page]
editor = false
`;

// A Protracker module of the test's own: one square-wave sample, one pattern of four notes.
function mod_file() {
  const header = Buffer.alloc(1084);
  header.write('link test', 0, 'latin1');
  header.write('square', 20, 'latin1');
  header.writeUInt16BE(16, 42); // the sample's length in words
  header[45] = 48; // its volume
  header.writeUInt16BE(16, 48); // its loop: the whole sample
  for (let s = 1; s < 31; ++s) header.writeUInt16BE(1, 20 + 30 * s + 28);
  header[950] = 2; // two orders, both pattern 0
  header[951] = 127;
  header.write('M.K.', 1080, 'latin1');
  const pattern = Buffer.alloc(1024);
  for (let row = 0; row < 64; row += 4) {
    pattern.writeUInt16BE([428, 381, 339, 320][(row / 4) % 4], row * 16);
    pattern[row * 16 + 2] = 0x10; // sample 1
  }
  const sample = Buffer.alloc(32);
  for (let i = 0; i < 32; ++i) sample[i] = i < 16 ? 0x60 : 0xa0;
  return Buffer.concat([header, pattern, sample]);
}

// The kit folders a shared link is compared with: the built-in intro with a logo and a module of
// the maker's own, and the same with settings.toml's scroll speed at 5.
const linked_settings = '[start]\nscroll_speed = 5\n';

async function make_linked_kits(logo) {
  const linked = path.join(output, 'linked');
  await run(kit, ['new', linked]);
  fs.copyFileSync(logo, path.join(linked, 'logo.png'));
  fs.rmSync(path.join(linked, 'music.xm'));
  fs.writeFileSync(path.join(linked, 'music.mod'), mod_file());
  const settled = path.join(output, 'linked-settled');
  fs.cpSync(linked, settled, { recursive: true });
  fs.writeFileSync(path.join(settled, 'settings.toml'), linked_settings);
  for (const [folder, frames] of [
    [linked, 'linked-native'],
    [settled, 'linked-settled-native'],
  ])
    await run(
      capture,
      ['--quiet', '--assets', folder, '--frames-only', '--seconds', '2', path.join(output, frames)],
      headless,
    );
}

before(async () => {
  fs.rmSync(output, { recursive: true, force: true });
  fs.mkdirSync(output, { recursive: true });
  const folder = path.join(output, 'custom');
  await make_custom_kit(folder);
  const page = path.join(output, 'page');
  await run(kit, ['build', folder, '--web', page]);
  const native = path.join(output, 'native');
  await run(capture, ['--quiet', '--assets', folder, '--frames-only', '--seconds', '2', native], headless);
  // The custom intro with its settings, as a page and as the capture draws it.
  const settled = path.join(output, 'settled');
  fs.cpSync(folder, settled, { recursive: true });
  fs.writeFileSync(path.join(settled, 'settings.toml'), settings_toml);
  await keyed_logo(path.join(settled, 'logo.png'));
  await run(kit, ['build', settled, '--web', path.join(output, 'settled-page')]);
  const settled_native = path.join(output, 'settled-native');
  await run(capture, ['--quiet', '--assets', settled, '--frames-only', '--seconds', '2', settled_native], headless);
  // The same page with one byte of its archive altered.
  const damaged = path.join(output, 'damaged');
  fs.cpSync(page, damaged, { recursive: true });
  const archive = fs.readFileSync(path.join(damaged, 'intro.archive'));
  archive[10] ^= 1;
  fs.writeFileSync(path.join(damaged, 'intro.archive'), archive);
  // The built-in intro with the shared texts, drawn by the capture.
  const texts_only = path.join(output, 'texts-only');
  await run(kit, ['new', texts_only]);
  for (const [id, text] of Object.entries(shared_texts))
    fs.writeFileSync(path.join(texts_only, `${id}.txt`), text.replace(/\n/g, '\r\n'));
  const texts_native = path.join(output, 'texts-native');
  await run(capture, ['--quiet', '--assets', texts_only, '--frames-only', '--seconds', '2', texts_native], headless);
  // The kit as make install puts it under a scratch root, and the page it writes of the same folder.
  const root = path.join(output, 'root');
  const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
  await run('make', ['-s', '-C', source, 'install', `BUILD=${path.dirname(kit)}`, 'PREFIX=/usr', `DESTDIR=${root}`]);
  await run(path.join(root, 'usr/bin/copperline-kit'), ['build', folder, '--web', path.join(output, 'installed')]);
  await make_linked_kits(path.join(folder, 'logo.png'));
  server = await serve({
    '/linked-native/': path.join(output, 'linked-native'),
    '/linked-settled-native/': path.join(output, 'linked-settled-native'),
    '/': page,
    '/native/': native,
    '/damaged/': damaged,
    '/settled/': path.join(output, 'settled-page'),
    '/settled-native/': settled_native,
    '/built-in/': built_in_page,
    '/texts-native/': texts_native,
    '/installed/': path.join(output, 'installed'),
  });
  browser = await launch_chromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function frames_page(prefix, n) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await page.goto(`${server.url}${prefix}index.html?frames=${n}`);
  await page.waitForFunction(() => document.title.startsWith('frames') || document.title.startsWith('failed'));
  return page;
}

// The page the kit writes serves every file the page make web builds, the editor's included, so
// that its "make your own" opens as the built-in page's does.
test("a kit's page holds every file of the page it was copied from", () => {
  const page = path.join(output, 'page');
  // copperline.html is the built-in intro in one file, which is not a part of the page.
  const page_files = fs
    .readdirSync(built_in_page)
    .filter((n) => n !== 'copperline.html' && fs.statSync(path.join(built_in_page, n)).isFile());
  for (const name of page_files)
    assert.ok(fs.existsSync(path.join(page, name)), `${name} is missing from the kit's page`);
});

test("a kit's page shows the frames the capture draws of the same folder", async () => {
  for (const n of checked_frames) {
    const page = await frames_page('/', n);
    assert.equal(await page.title(), `frames ${n}`);
    const png = `/native/frame-${String(n - 1).padStart(6, '0')}.png`;
    assert.equal((await page.evaluate(compare_with_png, png)).differing, 0, `frame ${n} differs from ${png}`);
    await page.close();
  }
});

test('the kit make install installs writes, from the page installed beside it, a page that plays', async () => {
  for (const n of [1, 60]) {
    const page = await frames_page('/installed/', n);
    assert.equal(await page.title(), `frames ${n}`);
    const png = `/native/frame-${String(n - 1).padStart(6, '0')}.png`;
    assert.equal((await page.evaluate(compare_with_png, png)).differing, 0, `frame ${n} differs from ${png}`);
    await page.close();
  }
});

// Nothing edited, the page downloaded from a kit's page is that page: its index.html names the
// archive already, and the archive is the kit's.
test('"download page" on a kit\'s page gives every file of that page as it is', async () => {
  const page = await browser.newPage();
  await page.goto(`${server.url}/index.html`);
  await page.click('#edit');
  await page.waitForSelector('#download-page:not([disabled])');
  const zip = await download(browser, page, '#download-page', output);
  await page.close();
  await run('unzip', ['-q', zip, '-d', output]);
  const built = path.join(output, 'page');
  const downloaded = path.join(output, 'my-intro-page');
  assert.deepEqual(fs.readdirSync(downloaded).sort(), fs.readdirSync(built).sort());
  for (const name of fs.readdirSync(built))
    assert.ok(
      fs.readFileSync(path.join(downloaded, name)).equals(fs.readFileSync(path.join(built, name))),
      `${name} differs`,
    );
});

test('a damaged archive beside the page stops it with one line', async () => {
  const page = await frames_page('/damaged/', 5);
  assert.equal(
    await page.title(),
    "failed: the intro's archive beside the page is damaged: " +
      'the checksum does not match: the file was cut or altered',
  );
  await page.close();
});

test("a link shared from the editor, opened with &frames=N, shows the capture's frame N-1 of a kit folder with its texts", async () => {
  const editor = await browser.newPage();
  editor.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await editor.goto(`${server.url}/built-in/index.html`);
  await editor.waitForFunction(() => window.copperline.state === 'cover');
  await editor.click('#edit');
  await editor.waitForSelector('#big-text:not([disabled])');
  await editor.evaluate((texts) => {
    for (const [id, text] of Object.entries(texts)) {
      const area = document.getElementById(id);
      area.value = text;
      area.dispatchEvent(new Event('input'));
    }
  }, shared_texts);
  await editor.click('#share');
  await editor.waitForFunction(() => !document.getElementById('share-link').hidden);
  const link = await editor.$eval('#share-link', (a) => a.href);
  await editor.close();

  for (const n of [1, 120]) {
    const page = await browser.newPage();
    await page.goto(`${link}&frames=${n}`);
    await page.waitForFunction(() => window.copperline.state === 'tested');
    assert.equal(await page.title(), `frames ${n}`);
    const png = `/texts-native/frame-${String(n - 1).padStart(6, '0')}.png`;
    const { differing, first } = await page.evaluate(compare_with_png, png);
    assert.equal(differing, 0, `frame ${n} differs from ${png} first at ${JSON.stringify(first)}`);
    await page.close();
  }
});

// The viewer's inputs on frame 0 that would move every control, were the show steered.
const steering = ['0:key:left', '0:key:up', '0:key:space', '0:mouse:320']
  .map((entry) => `&input=${encodeURIComponent(entry)}`)
  .join('');

test("a kit's page with settings shows the frames the capture draws of its folder, inputs or none", async () => {
  for (const n of checked_frames)
    for (const inputs of ['', steering]) {
      const page = await browser.newPage();
      await page.goto(`${server.url}/settled/index.html?frames=${n}${inputs}`);
      await page.waitForFunction(() => window.copperline.state === 'tested');
      assert.equal(await page.title(), `frames ${n}`);
      const png = `/settled-native/frame-${String(n - 1).padStart(6, '0')}.png`;
      const { differing } = await page.evaluate(compare_with_png, png);
      assert.equal(differing, 0, `frame ${n}${inputs ? ' with inputs' : ''} differs from ${png}`);
      await page.close();
    }
});

// The kit's page as the viewer opens it, waiting on its cover.
async function cover_page(prefix, fragment = '') {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await page.goto(`${server.url}${prefix}index.html${fragment}`);
  await page.waitForFunction(() => window.copperline.state === 'cover');
  return page;
}

test("a kit's title names its page and heads its cover; a page without one keeps the built-in look", async () => {
  for (const [prefix, title, heading] of [
    ['/settled/', settled_title, settled_title],
    ['/', custom_title, custom_title],
    ['/built-in/', 'copperline', null],
  ]) {
    const page = await cover_page(prefix);
    assert.equal(await page.title(), title);
    assert.equal(await page.evaluate(() => document.getElementById('title')?.textContent ?? null), heading);
    await page.close();
  }
});

// Which of the keys' help the viewer sees: the steering keys' only where they steer.
const help_shown = () =>
  Array.from(document.querySelectorAll('#controls span'))
    .filter((span) => span.checkVisibility())
    .map((span) => span.textContent);
const steering_help = ['↑↓ wave height', 'Shift+↑↓ wave length', '←→ scroll speed', 'Space tangent wave'];
const always_help = ['F, Alt+Enter or double-click: full screen', 'Esc ends'];

test('editor = false: no "make your own", and a shared link opens no editor; steer = false: no steering help', async () => {
  for (const [prefix, offered, help] of [
    ['/settled/', false, always_help],
    ['/', true, [...steering_help, 'mouse left / right: star speed', ...always_help]],
  ]) {
    const page = await cover_page(prefix, '#intro=x');
    assert.equal(
      await page.evaluate(() => document.getElementById('edit')?.checkVisibility() ?? null),
      offered || null,
    );
    assert.deepEqual(await page.evaluate(help_shown), help);
    if (offered) await page.waitForSelector('#editor');
    else {
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1000)));
      assert.equal(await page.$('#editor'), null, 'the editor opened');
    }
    await page.close();
  }
});

// The icon as the browser decodes it: its link's type, its size and four pixels, one a quadrant.
const favicon = () =>
  new Promise((resolve, reject) => {
    const link = document.querySelector('link[rel="icon"]');
    const image = new Image();
    image.onerror = () => reject(new Error(`the favicon ${link.href.slice(0, 40)}... does not decode`));
    image.onload = () => {
      const canvas = new OffscreenCanvas(image.naturalWidth, image.naturalHeight);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const at = (x, y) => Array.from(context.getImageData(x, y, 1, 1).data);
      const { type } = link;
      resolve({ type, width: image.naturalWidth, pixels: [at(4, 4), at(4, 24), at(24, 4), at(24, 24)] });
    };
    image.src = link.href;
  });

test("a kit's favicon is its logo's left end, the key transparent; the built-in page keeps its own", async () => {
  const settled = await cover_page('/settled/');
  assert.deepEqual(await settled.evaluate(favicon), {
    type: 'image/x-icon',
    width: 32,
    pixels: [
      [0, 0, 0, 0],
      [255, 0, 0, 255],
      [0, 255, 0, 255],
      [0, 255, 0, 255],
    ],
  });
  await settled.close();
  const built_in = await cover_page('/built-in/');
  assert.equal(await built_in.$eval('link[rel="icon"]', (link) => link.getAttribute('href')), 'favicon.png');
  await built_in.close();
});

// The player's level, once the show's music plays: on the first show and on the next, after Escape.
async function show_gains(prefix) {
  const page = await cover_page(prefix);
  const gains = [];
  for (const show of [1, 2]) {
    await page.click('#cover');
    await page.waitForFunction((n) => window.copperline.shows === n && window.copperline.state === 'running', {}, show);
    await audible(page, 10000);
    // The node's value is the one its last rendered block used: once it holds still over three
    // reads 100 ms apart (at most 5 s), the show's own.
    gains.push(
      await page.evaluate(async () => {
        const node = window.copperline.gain.gain;
        let last = node.value;
        for (let still = 0, tries = 0; still < 3 && tries < 50; ++tries) {
          await new Promise((resolve) => setTimeout(resolve, 100));
          still = node.value === last ? still + 1 : 0;
          last = node.value;
        }
        return last;
      }),
    );
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.copperline.state === 'ended');
  }
  await page.close();
  return gains;
}

test("gain_db = -6 sets the page's player 6 dB below the same page without it, every show", async () => {
  const plain = await show_gains('/');
  const quiet = await show_gains('/settled/');
  for (const [show, level] of plain.entries()) {
    assert.equal(level, 1, `show ${show + 1} without settings plays at ${level}`);
    const db = 20 * Math.log10(quiet[show] / level);
    assert.ok(Math.abs(db + 6) < 0.01, `show ${show + 1} plays at ${db.toFixed(3)} dB`);
  }
});

// settings.toml texts the kit's module in the page must answer as copperline-kit check answers
// the same file in a folder: the refusals' lines, or a pass.
const settings_cases = [
  'title = 5\n[start]\nscroll_speed = 16\nbogus = 1\n',
  '[start]\nscroll_speed = 2.5\ntangent = "yes"\n[music]\ngain_db = -13\n',
  'title = "x"\n[start\n',
  't\u00eftle = 1\n',
  'page = 1\n[viewer]\nsteer = false\n',
  'title = "Tom & Jerry \u00c5"\n[start]\nstar_speed = 60\n[page]\neditor = false\n',
];

test("the page's kit module reads settings.toml as copperline-kit check does, from the kit's own table", async () => {
  const folder = path.join(output, 'settings-check');
  await run(kit, ['new', folder]);
  const readme = fs.readFileSync(path.join(folder, 'README.txt'), 'utf8');
  const page = await browser.newPage();
  await page.goto(`${server.url}/built-in/index.html`);
  const in_page = (texts) =>
    page.evaluate(async (texts) => {
      const { kit_module } = await import('./texts.js');
      const { check_settings, settings_table } = await import('./kit_checks.js');
      const checks = { kit: await kit_module() };
      return { table: settings_table(checks), answers: texts.map((text) => check_settings(checks, text)) };
    }, texts);
  const { table, answers } = await in_page(settings_cases);
  for (const row of table) {
    const written = row.type === 'text' ? JSON.stringify(row.default) : String(row.default);
    assert.ok(readme.includes(`  ${row.key} = ${written}  (${row.range}) ${row.what}\n`), row.key);
  }
  for (const [i, text] of settings_cases.entries()) {
    fs.writeFileSync(path.join(folder, 'settings.toml'), text);
    const checked = await run(kit, ['check', folder]).then(
      (r) => ({ passed: true, out: r.stdout }),
      (e) => ({ passed: false, out: e.stdout }),
    );
    const lines = checked.out.split('\n').filter((line) => line.startsWith('settings.toml'));
    assert.equal(answers[i].set, checked.passed, JSON.stringify(text));
    assert.deepEqual(answers[i].lines ? answers[i].lines.split('\n') : [], lines, JSON.stringify(text));
  }
  await page.close();
});

// A shared link's frames in the test mode against the capture's of a kit folder: frame n of the
// link is the capture's frame n - 1.
async function link_matches(link, native) {
  for (const n of [1, 120]) {
    const page = await browser.newPage();
    await page.goto(`${link}&frames=${n}`);
    await page.waitForFunction(() => window.copperline.state === 'tested');
    assert.equal(await page.title(), `frames ${n}`);
    const png = `/${native}/frame-${String(n - 1).padStart(6, '0')}.png`;
    const { differing, first } = await page.evaluate(compare_with_png, png);
    assert.equal(differing, 0, `frame ${n} differs from ${png} first at ${JSON.stringify(first)}`);
    await page.close();
  }
}

// The link's share, once the clipboard has taken it.
async function shared_link(editor) {
  await editor.$eval('#share-link', (a) => {
    a.hidden = true;
  });
  await editor.click('#share');
  await editor.waitForFunction(() => document.getElementById('share-copied').textContent.trim() === 'copied');
  return editor.$eval('#share-link', (a) => a.href);
}

test("a link holding the maker's logo, module and settings plays as the capture of a kit folder holding them", async () => {
  // A context of its own: work another test kept in this browser would open the editor at once.
  const own = await browser.createBrowserContext();
  await own.overridePermissions(server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const linked = path.join(output, 'linked');
  const editor = await own.newPage();
  editor.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await editor.goto(`${server.url}/built-in/index.html`);
  await editor.waitForFunction(() => window.copperline.state === 'cover');
  await editor.click('#edit');
  await editor.waitForSelector('#logo\\.png:not([disabled])');
  await (await editor.$('[id="logo.png"]')).uploadFile(path.join(linked, 'logo.png'));
  await (await editor.$('#music')).uploadFile(path.join(linked, 'music.mod'));
  await editor.waitForFunction(() => document.getElementById('music-problem').textContent.endsWith('trying it…'));
  await editor.click('#cover');
  await editor.waitForFunction(() => window.copperline.state === 'running');
  await audible(editor, 10000); // the player has taken the module: it is the music that plays
  const plain = await shared_link(editor);
  assert.deepEqual(
    await editor.$eval('#share-length', (p) => p.textContent),
    `${plain.length.toLocaleString('en')} characters`,
  );
  const before = await editor.evaluate(() => window.copperline.shows);
  await editor.evaluate(() => {
    const input = document.getElementById('setting-start-scroll_speed');
    input.value = '5';
    input.dispatchEvent(new Event('change'));
  });
  await editor.waitForFunction((s) => window.copperline.shows > s, {}, before);
  const settled = await shared_link(editor);
  await own.close();

  const names = (link) => {
    const reader = link_reader(() => Infinity, Infinity);
    reader.take(zlib.inflateRawSync(Buffer.from(new URL(link).hash.replace(/^#intro=/, ''), 'base64url')));
    return reader.end().map((f) => f.name);
  };
  assert.deepEqual(names(plain), ['logo.png', 'music.mod']);
  assert.deepEqual(names(settled), ['logo.png', 'music.mod', 'settings.toml']);
  await link_matches(plain, 'linked-native');
  await link_matches(settled, 'linked-settled-native');

  // How soon the link's first frame shows: in the test mode, from the link's opening in a fresh
  // profile; on the
  // viewer's page, from the opening until the editor has taken its files, and from the click.
  const fresh = await browser.createBrowserContext(); // nothing cached: as the link's receiver opens it
  const cold = await fresh.newPage();
  await cold.goto(`${plain}&frames=1`);
  await cold.waitForFunction(() => window.copperline.state === 'tested');
  const tested_ms = await cold.evaluate(() => performance.now());
  await fresh.close();
  const page = await browser.newPage();
  await page.goto(`${server.url}/built-in/index.html?opened#${new URL(plain).hash.slice(1)}`);
  await page.waitForFunction(
    () => document.getElementById('logo.png-problem')?.textContent === 'logo.png: from the link',
  );
  const taken_ms = await page.evaluate(() => performance.now());
  const from_click = await page.evaluate(async () => {
    const clicked = performance.now();
    document.getElementById('cover').click();
    while (!window.copperline.first_frame_ms) await new Promise((resolve) => requestAnimationFrame(resolve));
    return window.copperline.first_frame_ms - clicked;
  });
  console.log(
    `a link with a changed logo: its first frame ${tested_ms.toFixed(0)} ms after opening in the test mode; ` +
      `its files taken ${taken_ms.toFixed(0)} ms after opening the page, the first frame ${from_click.toFixed(0)} ms after the click`,
  );
  await page.close();
});

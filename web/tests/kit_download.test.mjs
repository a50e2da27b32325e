// kit_download.test.mjs -- the editor's "download kit" in headless chromium: the zip of the intro
// as edited (a PNG logo of the viewer's, typed texts, the built-in rest) unzips into a folder that
// copperline-kit checks and builds, and copperline-capture draws it as the page showed it.
// Run by ctest as: node kit_download.test.mjs KIT_EXECUTABLE CAPTURE_EXECUTABLE WEB_BUILD OUTPUT_FOLDER
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import fs from 'node:fs';
import path from 'node:path';
import { serve } from './serve.mjs';
import { launch_chromium } from './browser.mjs';
import { keep_frame, download } from './in_page.mjs';

const [kit, capture, web_build, output] = process.argv.slice(2).map((p) => path.resolve(p));
const run = promisify(execFile);
const headless = { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } };
// Two seconds in: the logo, both texts and the bands are on screen.
const compared_frame = 120;
const kit_names = [
  'README.txt',
  'logo.png',
  'big-font.png',
  'mini-font.png',
  'bar.png',
  'copper.png',
  'big-text.txt',
  'bar-text.txt',
  'music.xm',
  'settings.toml',
];

let server;
let browser;

before(async () => {
  fs.rmSync(output, { recursive: true, force: true });
  fs.mkdirSync(output, { recursive: true });
  server = await serve({ '/': web_build });
  browser = await launch_chromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A PNG's RGB against RGBA bytes: the count of pixels that differ.
function differing_from_png(page, png, pixels) {
  return page.evaluate(
    async (bytes, pixels) => {
      const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)]), {
        colorSpaceConversion: 'none',
        premultiplyAlpha: 'none',
      });
      const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const want = context.getImageData(0, 0, 640, 480).data;
      let n = 0;
      for (let i = 0; i < want.length; i += 4)
        n += want[i] !== pixels[i] || want[i + 1] !== pixels[i + 1] || want[i + 2] !== pixels[i + 2];
      return n;
    },
    Array.from(png),
    pixels,
  );
}

test("download kit: the zip of the edited intro builds with copperline-kit and draws the page's frames", async () => {
  const logo = path.join(output, 'own-logo.png');
  await run('convert', [
    '-size',
    '160x50',
    'xc:none',
    '-fill',
    '#20c0a0',
    '-draw',
    'circle 40,25 40,5',
    '-fill',
    '#e04020',
    '-draw',
    'rectangle 90,10 150,40',
    logo,
  ]);

  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => window.copperline.state === 'cover');
  await page.click('#edit');
  await page.waitForSelector('#big-text:not([disabled])');
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.state === 'running');

  const shown = await page.evaluate(() => window.copperline.shows);
  await (await page.$('[id="logo.png"]')).uploadFile(logo);
  await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 5000 }, shown);
  await page.evaluate(() => {
    const set = (id, text) => {
      const area = document.getElementById(id);
      area.value = text;
      area.dispatchEvent(new Event('input'));
    };
    set('big-text', 'Hej! Sångens ÅÄÖ kostar £5\nlower case and UPPER CASE alike ~ ');
    set('bar-text', 'Små bokstäver: åäö ÅÄÖ £ ... and again\n');
  });
  await keep_frame(page, compared_frame);
  const typed = await page.evaluate(() => window.copperline.shows);
  await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 5000 }, typed);
  const restarted = await page.evaluate(() => window.copperline.shows);
  await page.waitForFunction((s) => window.kept_frames[s], { timeout: 10000 }, restarted);
  const live = await page.evaluate((s) => window.kept_frames[s], restarted);
  assert.equal(await page.$eval('[id="logo.png-problem"]', (p) => p.textContent), '', 'the logo was refused');

  const zip = await download(browser, page, '#download-kit', output);
  assert.equal(path.basename(zip), 'my-intro.zip');
  await run('unzip', ['-q', zip, '-d', output]);
  const folder = path.join(output, 'my-intro');
  assert.deepEqual(fs.readdirSync(folder).sort(), [...kit_names].sort());
  assert.ok(
    fs.readFileSync(path.join(folder, 'logo.png')).equals(fs.readFileSync(logo)),
    'the given PNG was not kept as it is',
  );
  assert.equal(
    fs.readFileSync(path.join(folder, 'big-text.txt'), 'utf8'),
    'Hej! Sångens ÅÄÖ kostar £5\r\nlower case and UPPER CASE alike ~ ',
  );
  const fresh = path.join(output, 'fresh');
  await run(kit, ['new', fresh]);
  for (const name of ['README.txt', 'music.xm'])
    assert.ok(
      fs.readFileSync(path.join(folder, name)).equals(fs.readFileSync(path.join(fresh, name))),
      `${name} is not the one new writes`,
    );

  await run(kit, ['check', folder]); // rejects on a problem: check exits 1
  const intro = path.join(output, 'intro');
  await run(kit, ['build', folder, '-o', intro]);
  assert.ok(fs.statSync(intro).mode & 0o100, 'the built intro is not executable');

  const frames = path.join(output, 'frames');
  await run(capture, ['--quiet', '--assets', folder, '--frames-only', '--seconds', '3', frames], headless);
  const png = fs.readFileSync(path.join(frames, `frame-${String(compared_frame - 1).padStart(6, '0')}.png`));
  assert.equal(await differing_from_png(page, png, live), 0, `the kit's frame ${compared_frame - 1} is not the page's`);

  const kit_page = path.join(output, 'kit-page');
  await run(kit, ['build', folder, '--web', kit_page]);
  const downloaded = await download_page(page, kit_page);
  same_archives(path.join(downloaded, 'intro.archive'), path.join(kit_page, 'intro.archive'));
  const served = await test_mode_frame(downloaded, compared_frame);
  assert.equal(differing(served, live), 0, `the downloaded page's frame ${compared_frame} is not the live show's`);
  assert.equal(
    await differing_from_png(page, png, served),
    0,
    `the downloaded page's frame ${compared_frame} is not the kit's frame ${compared_frame - 1}`,
  );
  await page.close();
});

// "download page": the zip holds, in my-intro-page/, exactly the files copperline-kit build --web
// writes of the downloaded kit, each the same. Returns the unzipped folder.
async function download_page(page, kit_page) {
  const zip = await download(browser, page, '#download-page', output);
  assert.equal(path.basename(zip), 'my-intro-page.zip');
  assert.equal(await page.$eval('#download-page-problem', (p) => p.textContent), '');
  const names = fs.readdirSync(kit_page).sort();
  const { stdout } = await run('unzip', ['-Z1', zip]);
  assert.deepEqual(
    stdout.trim().split('\n').sort(),
    names.map((n) => `my-intro-page/${n}`),
  );
  await run('unzip', ['-q', zip, '-d', output]);
  const folder = path.join(output, 'my-intro-page');
  for (const name of names.filter((n) => n !== 'intro.archive'))
    assert.ok(
      fs.readFileSync(path.join(folder, name)).equals(fs.readFileSync(path.join(kit_page, name))),
      `${name} is not the one copperline-kit build --web writes`,
    );
  return folder;
}

// The archive's entries in its order, plain: the layout of assets/attached.h, each entry scrambled
// from the first byte of the key in assets/scramble_key.h.
const scramble_key = Buffer.from(
  /scramble_key\[\] = "([^"]+)"/.exec(
    fs.readFileSync(new URL('../../assets/scramble_key.h', import.meta.url), 'utf8'),
  )[1],
  'latin1',
);

function archive_entries(file) {
  const bytes = fs.readFileSync(file);
  const heads = [];
  let at = 4;
  for (let i = bytes.readUInt32LE(0); i > 0; --i) {
    const length = bytes.readUInt16LE(at + 4);
    heads.push({ name: bytes.toString('latin1', at + 6, at + 6 + length), size: bytes.readUInt32LE(at) });
    at += 6 + length;
  }
  return heads.map(({ name, size }) => {
    const plain = Buffer.from(bytes.subarray(at, at + size));
    at += size;
    return { name, bytes: plain.map((b, i) => b ^ scramble_key[i % scramble_key.length]) };
  });
}

// The downloaded page's archive holds what the kit's holds, entry by entry in the same order: the
// page converts its files with the kit's own code.
function same_archives(page_file, kit_file) {
  const page = archive_entries(page_file);
  const kit = archive_entries(kit_file);
  assert.deepEqual(
    page.map((e) => e.name),
    kit.map((e) => e.name),
  );
  for (const [i, { name, bytes }] of page.entries())
    assert.ok(bytes.equals(kit[i].bytes), `the page's ${name} is not the one copperline-kit build --web writes`);
}

// The page in folder, served as a static host serves it, in its test mode: frame n's RGBA.
async function test_mode_frame(folder, n) {
  const host = await serve({ '/': folder });
  const page = await browser.newPage();
  try {
    await page.goto(`${host.url}/index.html?frames=${n}`);
    await page.waitForFunction(() => document.title.startsWith('frames') || document.title.startsWith('failed'));
    assert.equal(await page.title(), `frames ${n}`);
    return await page.evaluate(() =>
      Array.from(document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data),
    );
  } finally {
    await page.close();
    await host.close();
  }
}

// Two RGBA frames: the count of pixels whose colour differs.
function differing(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 4) n += a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2];
  return n;
}

test('download page: a file the host does not serve is named by the button, and nothing is downloaded', async () => {
  const folder = path.join(output, 'without-favicon');
  fs.cpSync(web_build, folder, { recursive: true });
  fs.rmSync(path.join(folder, 'favicon.png'));
  const host = await serve({ '/': folder });
  const page = await browser.newPage();
  try {
    await page.goto(`${host.url}/index.html`);
    await page.click('#edit');
    await page.waitForSelector('#download-page:not([disabled])');
    await page.evaluate(() => {
      window.saved = 0;
      const create = URL.createObjectURL;
      URL.createObjectURL = (blob) => ((window.saved += 1), create(blob));
    });
    await page.click('#download-page');
    await page.waitForFunction(() => document.getElementById('download-page-problem').textContent !== '');
    const problem = await page.$eval('#download-page-problem', (p) => p.textContent);
    assert.equal(await page.$eval('#download-page-problem', (p) => p.getAttribute('aria-live')), 'polite');
    assert.match(problem, /^favicon\.png cannot be fetched from this page's folder \(HTTP 404\): reload the page/);
    assert.equal(await page.evaluate(() => window.saved), 0, 'a zip was offered all the same');
    assert.equal(await page.$eval('#download-page', (b) => b.disabled), false);
  } finally {
    await page.close();
    await host.close();
  }
});

// one_file.test.mjs -- the intro in one HTML file (copperline-kit build --html) in headless
// chromium, opened from file:// in a folder that holds nothing else: it shows the frames
// copperline-capture --assets draws of its kit folder, carries its title, offers no editor and
// plays its music; the built-in intro's file that make web writes stays within its size; the
// editor's "download one file" of the served page, with the kit folder's text typed in, is the same intro.
// Run by ctest as: node one_file.test.mjs KIT_EXECUTABLE CAPTURE_EXECUTABLE WEB_BUILD OUTPUT_FOLDER
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch_chromium } from './browser.mjs';
import { audible, compare_with_png, download } from './in_page.mjs';
import { serve } from './serve.mjs';

const [kit, capture, web_build, output] = process.argv.slice(2).map((p) => path.resolve(p));
const run = promisify(execFile);
const headless = { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } };
const title = 'Hej & <välkommen>';
const big_text = 'ONE FILE, NO SERVER -- ÅÄÖ £5\n'; // as the editor's text area holds it
const largest_built_in = 4 * 1024 * 1024;

let browser;
let server;
let one_file;
let native;
let steered_native;
// The viewer's inputs on frame 0, as the test mode and the capture both take them.
const steering = ['0:key:left', '0:key:up', '0:key:space'];

before(async () => {
  fs.rmSync(output, { recursive: true, force: true });
  fs.mkdirSync(output, { recursive: true });
  const folder = path.join(output, 'kit');
  await run(kit, ['new', folder]);
  fs.writeFileSync(path.join(folder, 'big-text.txt'), big_text.replace(/\n/g, '\r\n'));
  fs.writeFileSync(path.join(folder, 'settings.toml'), `title = ${JSON.stringify(title)}\n`);
  await run(kit, ['build', folder, '--html', path.join(output, 'built.html')]);
  // Sent on as it is, into a folder of its own: nothing beside it to fetch.
  const alone = path.join(output, 'alone');
  fs.mkdirSync(alone);
  one_file = path.join(alone, 'intro.html');
  fs.copyFileSync(path.join(output, 'built.html'), one_file);
  native = path.join(output, 'native');
  await run(capture, ['--quiet', '--assets', folder, '--frames-only', '--seconds', '2', native], headless);
  steered_native = path.join(output, 'steered-native');
  const inputs = steering.flatMap((i) => ['--input', i]);
  await run(
    capture,
    ['--quiet', '--assets', folder, '--frames-only', '--seconds', '1', ...inputs, steered_native],
    headless,
  );
  server = await serve({ '/': web_build });
  browser = await launch_chromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function open_file(file, query = '') {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await page.goto(`${pathToFileURL(file).href}${query}`);
  return page;
}

// The file's frames against the capture's of the kit folder, in the test mode, with the capture's
// inputs given as &input= entries.
async function assert_capture_frames(file, cases = [[1], [120]]) {
  for (const [n, inputs = [], frames = native] of cases) {
    const query = `?frames=${n}${inputs.map((i) => `&input=${encodeURIComponent(i)}`).join('')}`;
    const page = await open_file(file, query);
    await page.waitForFunction(() => window.copperline?.state === 'tested');
    assert.equal(await page.title(), `frames ${n}`);
    const { differing, first } = await page.evaluate(compare_with_png, png_url(frames, n));
    assert.equal(differing, 0, `frame ${n} differs from the capture's, first at ${JSON.stringify(first)}`);
    await page.close();
  }
}

// A PNG of the capture's as a data: URL, which a page from file:// may fetch.
const png_url = (frames, n) =>
  `data:image/png;base64,${fs.readFileSync(path.join(frames, `frame-${String(n - 1).padStart(6, '0')}.png`)).toString('base64')}`;

test('the one file, alone in its folder, shows the frames the capture draws of its kit folder, inputs or none', async () => {
  assert.deepEqual(fs.readdirSync(path.dirname(one_file)), ['intro.html']);
  await assert_capture_frames(one_file, [[1], [120], [60, steering, steered_native]]);
});

test('the one file carries its title, offers no editor, and plays its music from a click', async () => {
  const page = await open_file(one_file);
  await page.waitForFunction(() => window.copperline?.state === 'cover');
  assert.equal(await page.title(), title);
  assert.equal(await page.$eval('#title', (h) => h.textContent), title);
  assert.equal(await page.$('#edit'), null, 'the one file offers the editor');
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.state === 'running');
  await audible(page, 10000);
  await page.close();
});

test("the built-in intro's one file is at most 4 MiB and plays its first frame", async () => {
  const file = path.join(web_build, 'copperline.html');
  const { size } = fs.statSync(file);
  console.log(`# ${file}: ${size} bytes`);
  assert.ok(size <= largest_built_in, `${size} bytes`);
  const page = await open_file(file, '?frames=1');
  await page.waitForFunction(() => window.copperline?.state === 'tested');
  assert.equal(await page.title(), 'frames 1');
  await page.close();
});

test('"download one file" in the editor gives the intro as it plays, which plays from file:// alone', async () => {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => window.copperline.state === 'cover');
  await page.click('#edit');
  await page.waitForSelector('#download-html:not([disabled])');
  const before = await page.evaluate(() => window.copperline.shows);
  await page.evaluate((text) => {
    const area = document.getElementById('big-text');
    area.value = text;
    area.dispatchEvent(new Event('input'));
  }, big_text);
  await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 5000 }, before);
  const downloads = path.join(output, 'downloads');
  fs.mkdirSync(downloads);
  const file = await download(browser, page, '#download-html', downloads);
  await page.close();
  const alone = path.join(output, 'downloaded');
  fs.mkdirSync(alone);
  fs.renameSync(file, path.join(alone, path.basename(file)));
  assert.deepEqual(fs.readdirSync(alone), ['my-intro.html']);
  await assert_capture_frames(path.join(alone, 'my-intro.html'));
});

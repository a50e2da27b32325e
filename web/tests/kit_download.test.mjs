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
import { keep_frame } from './in_page.mjs';

const [kit, capture, web_build, output] = process.argv.slice(2).map((p) => path.resolve(p));
const run = promisify(execFile);
const headless = { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } };
// Two seconds in: the logo, both texts and the bands are on screen.
const compared_frame = 120;
const kit_names = ['README.txt', 'logo.png', 'big-font.png', 'mini-font.png', 'bar.png', 'copper.png',
  'big-text.txt', 'bar-text.txt', 'music.xm'];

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
  return page.evaluate(async (bytes, pixels) => {
    const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)]), { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const want = context.getImageData(0, 0, 640, 480).data;
    let n = 0;
    for (let i = 0; i < want.length; i += 4)
      n += want[i] !== pixels[i] || want[i + 1] !== pixels[i + 1] || want[i + 2] !== pixels[i + 2];
    return n;
  }, Array.from(png), pixels);
}

// The download the click starts, once the browser has written it whole into folder.
async function download(page, selector, folder) {
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  const done = new Promise((resolve, reject) => session.on('Browser.downloadProgress', (e) => {
    if (e.state === 'completed')
      resolve();
    else if (e.state === 'canceled')
      reject(new Error('the download was canceled'));
  }));
  const named = new Promise((resolve) => session.on('Browser.downloadWillBegin', (e) => resolve(e.suggestedFilename)));
  await page.click(selector);
  await done;
  return path.join(folder, await named);
}

test('download kit: the zip of the edited intro builds with copperline-kit and draws the page\'s frames', async () => {
  const logo = path.join(output, 'own-logo.png');
  await run('convert', ['-size', '160x50', 'xc:none', '-fill', '#20c0a0', '-draw', 'circle 40,25 40,5',
    '-fill', '#e04020', '-draw', 'rectangle 90,10 150,40', logo]);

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

  const zip = await download(page, '#download-kit', output);
  assert.equal(path.basename(zip), 'my-intro.zip');
  await run('unzip', ['-q', zip, '-d', output]);
  const folder = path.join(output, 'my-intro');
  assert.deepEqual(fs.readdirSync(folder).sort(), [...kit_names].sort());
  assert.ok(fs.readFileSync(path.join(folder, 'logo.png')).equals(fs.readFileSync(logo)), 'the given PNG was not kept as it is');
  assert.equal(fs.readFileSync(path.join(folder, 'big-text.txt'), 'utf8'), 'Hej! Sångens ÅÄÖ kostar £5\r\nlower case and UPPER CASE alike ~ ');
  const fresh = path.join(output, 'fresh');
  await run(kit, ['new', fresh]);
  for (const name of ['README.txt', 'music.xm'])
    assert.ok(fs.readFileSync(path.join(folder, name)).equals(fs.readFileSync(path.join(fresh, name))), `${name} is not the one new writes`);

  await run(kit, ['check', folder]);   // rejects on a problem: check exits 1
  const intro = path.join(output, 'intro');
  await run(kit, ['build', folder, '-o', intro]);
  assert.ok(fs.statSync(intro).mode & 0o100, 'the built intro is not executable');

  const frames = path.join(output, 'frames');
  await run(capture, ['--quiet', '--assets', folder, '--frames-only', '--seconds', '3', frames], headless);
  const png = fs.readFileSync(path.join(frames, `frame-${String(compared_frame - 1).padStart(6, '0')}.png`));
  assert.equal(await differing_from_png(page, png, live), 0, `the kit's frame ${compared_frame - 1} is not the page's`);
  await page.close();
});

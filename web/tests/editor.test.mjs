// editor.test.mjs -- "make your own" in headless chromium: typing restarts the show with the text,
// a shared link's frames, pictures dropped and refused, the recorded video, keys, labels and the
// phone layout. Run by ctest as: node editor.test.mjs WEB_BUILD OUTPUT_FOLDER
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import crypto from 'node:crypto';
import { serve } from './serve.mjs';
import { launch_chromium } from './browser.mjs';
import { audible, download, keep_frame } from './in_page.mjs';
// The page's own CRC-32 (its zips need one), so that the tests keep no copy of it.
import { crc32, link_container, link_reader } from '../page/kit_zip.js';

const [web_build, output] = process.argv.slice(2).map((p) => path.resolve(p));
const run = promisify(execFile);
// The frame the live show and the test mode are compared at: two seconds in, the new text on screen.
const compared_frame = 120;

let server;
let browser;

before(async () => {
  assert.ok(
    fs.existsSync(path.join(web_build, 'editor.js')),
    `${web_build}/editor.js is missing: make web has not built the page`,
  );
  fs.mkdirSync(output, { recursive: true });
  server = await serve({ '/': web_build });
  browser = await launch_chromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// Each page in a context of its own: the work one test's editor keeps in the browser's storage
// must not open the editor in the next.
async function open_page(query = '', viewport = { width: 800, height: 700 }) {
  const page = await (await browser.createBrowserContext()).newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await page.setViewport(viewport);
  await page.goto(`${server.url}/index.html${query}`);
  return page;
}

// The page at its cover with the editor open and its texts filled in.
async function open_editor(viewport) {
  const page = await open_page('', viewport);
  await page.waitForFunction(() => window.copperline.state === 'cover');
  await page.click('#edit');
  await page.waitForSelector('#big-text:not([disabled])');
  return page;
}

const canvas_pixels = (page) =>
  page.evaluate(() => Array.from(document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data));

// The test mode's last frame for a query (with a fragment, perhaps).
async function test_mode_frame(address) {
  const page = await browser.newPage();
  await page.goto(address);
  await page.waitForFunction(() => window.copperline.state === 'tested');
  const title = await page.title();
  const pixels = await canvas_pixels(page);
  await page.close();
  return { title, pixels };
}

function differing(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 4) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) n += 1;
  return n;
}

const shows = (page) => page.evaluate(() => window.copperline.shows);

test("typing: the show restarts with the typed text once the typing pauses, its frames are the shared link's in the test mode, and the keys typed stay in the text area", async () => {
  const page = await open_editor();
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.steps.length >= 60);
  await keep_frame(page, compared_frame);
  const amplitude = await page.evaluate(() => window.copperline.engine._web_wave_amplitude());

  await page.focus('#big-text');
  await page.evaluate(() => document.getElementById('big-text').select());
  await page.keyboard.type('Hello ÅÄÖ åäö £ [_] ~ F ');
  for (const key of ['ArrowDown', 'ArrowDown', 'Space']) await page.keyboard.press(key);
  const typed_at = await shows(page);
  await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 4000 }, typed_at);
  const restarted = await shows(page);
  await page.waitForFunction((s) => window.kept_frames[s], { timeout: 10000 }, restarted);
  assert.equal(await shows(page), restarted, 'the show restarted again with nothing changed');

  const state = await page.evaluate(() => ({
    text: document.getElementById('big-text').value,
    amplitude: window.copperline.engine._web_wave_amplitude(),
    full_screen: document.fullscreenElement !== null,
    gaps: document.getElementById('big-text-problem').textContent,
  }));
  assert.equal(state.text, 'Hello ÅÄÖ åäö £ [_] ~ F  ', 'the arrows moved the cursor and the space was typed');
  assert.equal(state.amplitude, amplitude, 'keys typed into the text area reached the show');
  assert.equal(state.full_screen, false, 'the F typed went to full screen');
  assert.equal(state.gaps, 'warning: big-text.txt line 1: ~ — no glyph cell in big-font; shown as a gap');

  await page.click('#share');
  await page.waitForFunction(() => !document.getElementById('share-link').hidden);
  const link = await page.$eval('#share-link', (a) => a.href);
  assert.match(link, /#intro=[A-Za-z0-9_-]+$/);
  const live = await page.evaluate((s) => window.kept_frames[s], restarted);

  // Back on the picture, the keys are the show's again.
  await page.click('#screen');
  await page.keyboard.press('ArrowDown');
  await page.waitForFunction((a) => window.copperline.engine._web_wave_amplitude() !== a, { timeout: 2000 }, amplitude);
  await page.close();

  const shared = await test_mode_frame(`${link}&frames=${compared_frame}`);
  const plain = await test_mode_frame(`${server.url}/index.html?frames=${compared_frame}`);
  assert.equal(shared.title, `frames ${compared_frame}`);
  assert.equal(differing(shared.pixels, live), 0, "the shared link's frame is not the typed show's");
  assert.ok(differing(plain.pixels, live) > 1000, "the typed text did not change the big scroller's pixels");

  // The same link opened for viewing fills the editor with its texts.
  const viewer = await open_page(link.slice(server.url.length + '/index.html'.length));
  await viewer.waitForFunction(() => document.getElementById('big-text')?.value.startsWith('Hello'));
  assert.equal(await viewer.$eval('#big-text', (t) => t.value), state.text);
  await viewer.close();
});

test("texts: the kit's check in the page, in its words, and a link made elsewhere or a bad one", async () => {
  const page = await open_page();
  await page.waitForFunction(() => window.copperline.state === 'cover');
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.state === 'running');
  const cases = [
    ['Hå£Z aÅäÖ', 'big-text', true, ''],
    ['a\nb\r\n€', 'big-text', true, 'warning: big-text.txt line 3: € — no glyph cell in big-font; shown as a gap'],
    ['[é€\t', 'big-text', true, 'warning: big-text.txt line 1: é € U+0009 — no glyph cell in big-font; shown as a gap'],
    ['[_', 'bar-text', true, 'warning: bar-text.txt line 1: [ _ — no glyph cell in mini-font; shown as a gap'], // the bar's font stops after £
    ['å'.repeat(600000), 'bar-text', false, 'bar-text.txt is 1,200,000 bytes; it may be at most 1,048,576 (1 MiB)'],
  ];
  for (const [text, id, set, lines] of cases) {
    const result = await page.evaluate(
      async (text, id) => {
        const { load_kit, check_text } = await import('./kit_checks.js');
        window.checks ??= await load_kit(window.copperline.engine);
        return check_text(
          window.checks,
          window.checks.table.find((row) => row.stem === id),
          text,
        );
      },
      text,
      id,
    );
    assert.deepEqual(result, { set, lines }, JSON.stringify(text.slice(0, 20)));
  }
  await page.close();

  // A link packed here with node's own deflate: the page reads any raw deflate, not only its own.
  const packed = zlib
    .deflateRawSync(Buffer.from(JSON.stringify({ 'bar-text': 'ÅÄÖ from elsewhere' })))
    .toString('base64url');
  const elsewhere = await test_mode_frame(`${server.url}/index.html#intro=${packed}&frames=30`);
  const plain = await test_mode_frame(`${server.url}/index.html?frames=30`);
  assert.equal(elsewhere.title, 'frames 30');
  assert.ok(differing(elsewhere.pixels, plain.pixels) > 0, "the link's bar text changed nothing");

  const bomb = zlib.deflateRawSync(Buffer.alloc(8 * 1024 * 1024, 32)).toString('base64url');
  for (const [code, reason] of [
    ['@@@', /base64url/],
    ['AAAA', /does not unpack/],
    [bomb, /more than/],
    [zlib.deflateRawSync(Buffer.from('[1,2]')).toString('base64url'), /does not hold the page's texts/],
  ]) {
    const refused = await test_mode_frame(`${server.url}/index.html#intro=${code}&frames=30`);
    assert.match(refused.title, /^failed: bad link: /, code.slice(0, 20));
    assert.match(refused.title, reason, code.slice(0, 20));
  }
});

// The peak resident size in MiB of the largest of a browser's renderers (/proc's VmHWM), the
// processes under its own found by their parents.
function renderer_peak_mib(browser) {
  const children = new Map();
  for (const pid of fs.readdirSync('/proc').filter((d) => /^[0-9]+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const parent = stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1];
      children.set(parent, [...(children.get(parent) ?? []), pid]);
    } catch {
      // gone since it was listed
    }
  }
  const peaks = [];
  for (let todo = [String(browser.process().pid)]; todo.length > 0;) {
    const pid = todo.pop();
    todo.push(...(children.get(pid) ?? []));
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      peaks.push(Number(/VmHWM:\s+([0-9]+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) / 1024);
    } catch {
      // gone since it was listed
    }
  }
  return Math.max(...peaks);
}

test("a link that unpacks to 700 MiB is refused, the renderer's peak near a link's that does not unpack", async () => {
  // 700 copies of one MiB of zeros deflated and flushed to a byte's end, then an empty last block:
  // 709 KiB that inflate to 700 MiB. A link of the same length that does not unpack at all gives
  // the renderer's peak without the inflate.
  const mib = zlib.deflateRawSync(Buffer.alloc(1 << 20), { level: 9, finishFlush: zlib.constants.Z_SYNC_FLUSH });
  const bomb = Buffer.concat([...Array(700).fill(mib), Buffer.from([3, 0])]);
  const damaged = Buffer.alloc(bomb.length, 0xff);
  const peaks = [];
  for (const [packed, reason] of [
    [damaged, /does not unpack/],
    [bomb, /more than 4194304 bytes/],
  ]) {
    const own = await launch_chromium(); // a renderer of its own, whose peak is this link's alone
    try {
      const page = await own.newPage();
      await page.goto(`${server.url}/index.html#intro=${packed.toString('base64url')}&frames=30`);
      await page.waitForFunction(() => window.copperline.state === 'tested', { timeout: 10000 });
      assert.match(await page.title(), reason);
      peaks.push(renderer_peak_mib(own));
    } finally {
      await own.close();
    }
  }
  const [without, with_bomb] = peaks;
  assert.ok(
    with_bomb - without < 64,
    `the renderer's peak: ${with_bomb.toFixed(0)} MiB, ${without.toFixed(0)} without the inflate`,
  );
});

// A picture file of the test's own: a 24-bit BMP header (with the bit count and pixel rows given)
// or a PNG signature and header claiming a size, with nothing after it.
function bmp_header(width, height, bits, pixel_bytes) {
  const b = Buffer.alloc(54 + pixel_bytes);
  b.write('BM', 0, 'latin1');
  b.writeUInt32LE(b.length, 2);
  b.writeUInt32LE(54, 10);
  b.writeUInt32LE(40, 14);
  b.writeInt32LE(width, 18);
  b.writeInt32LE(height, 22);
  b.writeUInt16LE(1, 26);
  b.writeUInt16LE(bits, 28);
  return b;
}

function png_header(width, height) {
  const b = Buffer.alloc(33);
  Buffer.from([137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13]).copy(b);
  b.write('IHDR', 12, 'latin1');
  b.writeUInt32BE(width, 16);
  b.writeUInt32BE(height, 20);
  return b;
}

// A PNG of the test's own, 8-bit RGBA, each pixel's colour from its column: exact bytes, as no
// canvas (which keeps its pixels premultiplied) would write them.
function png_chunk(type, data) {
  const chunk = Buffer.alloc(12 + data.length);
  chunk.writeUInt32BE(data.length, 0);
  chunk.write(type, 4, 'latin1');
  data.copy(chunk, 8);
  chunk.writeUInt32BE(crc32(chunk.subarray(4, 8 + data.length)), 8 + data.length);
  return chunk;
}
function png_file(width, height, pixel) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc(height * (1 + 4 * width));
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) Buffer.from(pixel(x, y)).copy(rows, y * (1 + 4 * width) + 1 + 4 * x);
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    png_chunk('IHDR', header),
    png_chunk('IDAT', zlib.deflateSync(rows)),
    png_chunk('IEND', Buffer.alloc(0)),
  ]);
}

// The logo's own colours, found nowhere else in the intro's frames: its top rows, its left part and,
// half transparent, its right part, whose blue a decoder that premultiplies the alpha moves to 4.
const logo_top = [240, 40, 160];
const logo_colour = [17, 234, 85];
const logo_half = [3, 150, 251];
const logo_pixel = (x, y) =>
  x >= 45 ? [...logo_colour, 100] : y < 10 ? [...logo_top, 255] : x < 30 ? [...logo_colour, 255] : [...logo_half, 129];

const colour_count = (page, colour) =>
  page.evaluate((c) => {
    const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] === c[0] && d[i + 1] === c[1] && d[i + 2] === c[2]) n += 1;
    return n;
  }, colour);

// The count and top row of a colour's pixels in RGBA bytes of the 640-wide screen.
function where(frame, c) {
  let count = 0,
    top = 480;
  for (let i = 0; i < frame.length; i += 4)
    if (frame[i] === c[0] && frame[i + 1] === c[1] && frame[i + 2] === c[2]) {
      count += 1;
      top = Math.min(top, Math.floor(i / 4 / 640));
    }
  return { count, top };
}

async function drop_file(page, field, name, bytes) {
  await page.evaluate(
    async (field, name, bytes) => {
      const file = new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], name, { type: 'image/png' });
      const transfer = new DataTransfer();
      transfer.items.add(file);
      document
        .getElementById(field)
        .closest('.field')
        .dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    },
    field,
    name,
    bytes.toString('base64'),
  );
}

test("pictures: a PNG logo dropped on its field plays, its colours exact, top row up, alpha below half transparent; a refused file shows the kit's line by its field and the show keeps the last good logo", async () => {
  const page = await open_editor();
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.steps.length >= 60);
  await keep_frame(page, 60);
  const before_drop = await shows(page);
  await drop_file(page, 'logo.png', 'my-logo.png', png_file(60, 40, logo_pixel));
  await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 2000 }, before_drop);
  const dropped_show = await shows(page);
  await page.waitForFunction((s) => window.kept_frames[s], {}, dropped_show);
  const frame = await page.evaluate((s) => window.kept_frames[s], dropped_show);
  const [top, left, half] = [logo_top, logo_colour, logo_half].map((c) => where(frame, c));
  assert.ok(
    top.count >= 300 && left.count >= 600 && half.count >= 300,
    `the dropped logo is not on the screen as drawn (${top.count}, ${left.count}, ${half.count} pixels)`,
  );
  assert.ok(top.top < left.top, 'the logo is upside down');
  assert.equal(where(frame, [255, 0, 255]).count, 0, 'the transparent part shows as magenta');
  assert.equal(await page.$eval('[id="logo.png-problem"]', (p) => p.textContent), '');
  const good_shows = await shows(page);

  const bad_files = [
    [
      'logo.png',
      'bad-logo.bmp',
      bmp_header(8, 8, 16, 256),
      'bad-logo.bmp is a 16-bit or compressed BMP; save it as a 24-bit uncompressed BMP or a PNG',
    ],
    [
      'logo.png',
      'cut-logo.bmp',
      bmp_header(100, 100, 24, 10),
      'cut-logo.bmp is cut short: its rows end before the file says they do',
    ],
    [
      'logo.png',
      'notes.png',
      Buffer.from('not a picture at all\n'),
      'notes.png is neither a PNG nor a BMP file; save it as PNG',
    ],
    [
      'logo.png',
      'huge.png',
      png_header(30000, 30000),
      "huge.png is 30,000 × 30,000; the logo may be at most 640 × 480, the screen's size",
    ],
    [
      'logo.png',
      'broken.png',
      png_header(20, 20),
      'broken.png is a damaged PNG (the browser cannot decode it); save it again',
    ],
    [
      'logo.png',
      'heavy.bmp',
      Buffer.alloc(17 * 1024 * 1024, 66),
      'heavy.bmp is 17,825,792 bytes; it may be at most 16,777,216 (16 MiB)',
    ],
    [
      'big-font.png',
      'font.png',
      png_file(100, 20, () => [9, 9, 9, 255]),
      'font.png is 100 pixels wide; it needs 68 cells of 25 × 32, at least 1,700\nfont.png is 20 pixels high; its cells are 25 × 32, so it needs at least 32',
    ],
    [
      'bar.png',
      'bar.bmp',
      bmp_header(1, 40, 24, 160),
      "bar.bmp is 40 pixels high; at most 30 rows fit below the bar's place at y 450",
    ],
  ];
  for (const [field, name, bytes, message] of bad_files) {
    const file = path.join(output, name);
    fs.writeFileSync(file, bytes);
    const steps = await page.evaluate(() => window.copperline.steps.length);
    const problem = `[id="${field}-problem"]`;
    await page.$eval(problem, (p) => {
      p.textContent = '';
    });
    await (await page.$(`[id="${field}"]`)).uploadFile(file);
    await page.waitForFunction((p) => /[^…]$/.test(document.querySelector(p).textContent), { timeout: 2000 }, problem);
    assert.equal(await page.$eval(problem, (p) => p.textContent), message, name);
    await page.waitForFunction((n) => window.copperline.steps.length >= n + 20, {}, steps);
    assert.equal(await shows(page), good_shows, `${name} restarted the show`);
    assert.ok((await colour_count(page, logo_colour)) > 0, `${name} took the good logo away`);
  }
  // The field's message is read with its control.
  assert.match(await page.$eval('[id="logo.png"]', (i) => i.getAttribute('aria-describedby')), /logo\.png-problem/);

  // A warning lets the file play and stays by its field.
  await drop_file(
    page,
    'logo.png',
    'pink.png',
    png_file(20, 20, (x, y) => (x === 3 && y === 2 ? [255, 0, 255, 255] : [...logo_colour, 255])),
  );
  await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 2000 }, good_shows);
  await page.waitForFunction(() => !document.getElementById('logo.png-problem').textContent.endsWith('…'));
  assert.equal(
    await page.$eval('[id="logo.png-problem"]', (p) => p.textContent),
    'warning: pink.png has 1 opaque magenta pixel (the first at 3, 2); magenta is transparent in the intro: use 254, 0, 255 to show it',
  );
  await page.close();
});

test('a file whose bytes are those that already play restarts the show and its line ends', async () => {
  const page = await open_editor();
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.state === 'running');
  const song = fs.readFileSync(
    path.join(path.dirname(new URL(import.meta.url).pathname), '../../assets/data/chip-huora.xm'),
  );
  for (const [field, name, bytes] of [
    ['logo.png', 'my-logo.png', png_file(60, 40, logo_pixel)],
    ['music', 'my-song.xm', song],
  ])
    for (const time of ['first', 'second']) {
      const before = await shows(page);
      await drop_file(page, field, name, bytes);
      await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 2000 }, before);
      await page.waitForFunction(
        (id) => !document.getElementById(`${id}-problem`).textContent.endsWith('…'),
        { timeout: 2000 },
        field,
      );
      assert.equal(await page.$eval(`[id="${field}-problem"]`, (p) => p.textContent), '', `${name} the ${time} time`);
    }
  await page.close();
});

test('a refused file leaves its field empty, and the same file chosen again is tried again', async () => {
  const page = await open_editor();
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.state === 'running');
  for (const [field, name, bytes, said] of [
    ['logo.png', 'notes.png', Buffer.from('not a picture at all\n'), /neither a PNG nor a BMP/],
    ['music', 'noise.xm', Buffer.alloc(4096, 0xff), /is not a module libopenmpt plays/], // refused by the player
  ]) {
    const file = path.join(output, name);
    fs.writeFileSync(file, bytes);
    const problem = `[id="${field}-problem"]`;
    for (const time of ['first', 'second']) {
      await page.$eval(problem, (p) => {
        p.textContent = '';
      });
      await (await page.$(`[id="${field}"]`)).uploadFile(file);
      await page.waitForFunction(
        (p, r) => new RegExp(r).test(document.querySelector(p).textContent),
        { timeout: 3000 },
        problem,
        said.source,
      );
      assert.equal(
        await page.$eval(`[id="${field}"]`, (i) => i.value),
        '',
        `${name} stays in its field the ${time} time`,
      );
    }
  }
  await page.close();
});

test('music: a file the player cannot read is refused by its field and the last music plays again; the recorded WebM has the picture and sound', async () => {
  const page = await open_editor();
  await page.click('#cover');
  await audible(page, 3000);
  // A module of the viewer's own (the intro's song under another name) restarts the show with it.
  const song = path.join(output, 'my-song.xm');
  fs.copyFileSync(path.join(path.dirname(new URL(import.meta.url).pathname), '../../assets/data/chip-huora.xm'), song);
  const before_song = await shows(page);
  await (await page.$('#music')).uploadFile(song);
  await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 2000 }, before_song);
  await audible(page, 3000);
  assert.equal(await page.$eval('#music-problem', (p) => p.textContent), '');

  const noise = path.join(output, 'noise.xm');
  fs.writeFileSync(noise, Buffer.alloc(4096, 0xff));
  const before_upload = await shows(page);
  await (await page.$('#music')).uploadFile(noise);
  await page.waitForFunction(
    () => / is not a module libopenmpt plays/.test(document.getElementById('music-problem').textContent),
    { timeout: 3000 },
  );
  assert.equal(
    await page.$eval('#music-problem', (p) => p.textContent),
    'noise.xm is not a module libopenmpt plays ' +
      '(the player could not load it); save it from your tracker as XM, MOD, S3M or IT. The show keeps the last music.',
  );
  await page.waitForFunction((s) => window.copperline.shows >= s + 2, { timeout: 2000 }, before_upload);
  await audible(page, 3000);

  const before_record = await shows(page);
  await page.click('#record');
  const recording_from = Date.now();
  await page.waitForFunction(() => document.getElementById('record').textContent === 'stop recording');
  await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 2000 }, before_record);
  await new Promise((r) => setTimeout(r, 2500));
  await page.click('#record');
  const recorded_s = (Date.now() - recording_from) / 1000;
  await page.waitForFunction(() => !document.getElementById('recording').hidden, { timeout: 5000 });
  assert.equal(await page.$eval('#recording', (a) => a.download), 'copperline.webm');
  const names = [
    ['copperline', 'copperline.webm'],
    ['Party Invitation 2027!', 'Party-Invitation-2027.webm'],
    ['Åland démo_1', 'Aland-demo_1.webm'],
    ['../../etc/passwd', 'etc-passwd.webm'],
    ['★ ☆ ★', 'copperline.webm'],
    ['', 'copperline.webm'],
  ];
  const named = await page.evaluate(
    async (titles) => {
      const { recording_name } = await import('./editor_record.js');
      return titles.map((title) => recording_name(title));
    },
    names.map(([title]) => title),
  );
  assert.deepEqual(
    named,
    names.map(([, name]) => name),
  );
  const video = await page.evaluate(async () => {
    const blob = await (await fetch(document.getElementById('recording').href)).blob();
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary);
  });
  await page.close();
  const file = path.join(output, 'recorded.webm');
  fs.writeFileSync(file, Buffer.from(video, 'base64'));
  const probe = JSON.parse(
    (await run('ffprobe', ['-v', 'error', '-show_streams', '-show_format', '-of', 'json', file])).stdout,
  );
  const kinds = probe.streams.map((s) => `${s.codec_type}:${s.codec_name}`).sort();
  assert.deepEqual(
    kinds.map((k) => k.split(':')[0]),
    ['audio', 'video'],
    JSON.stringify(kinds),
  );
  assert.ok(kinds.includes('audio:opus'), JSON.stringify(kinds));
  assert.match(probe.format.format_name, /webm|matroska/);
  const video_stream = probe.streams.find((s) => s.codec_type === 'video');
  assert.deepEqual([video_stream.width, video_stream.height], [640, 480]);
  // Decoded whole: frames in it, and sound above silence.
  const { stderr } = await run('ffmpeg', [
    '-v',
    'info',
    '-nostats',
    '-i',
    file,
    '-af',
    'volumedetect',
    '-f',
    'null',
    '-',
  ]);
  const frames = Number((/frame=\s*([0-9]+)/.exec(stderr) ?? [])[1]);
  const loudest = Number((/max_volume: (-?[0-9.]+) dB/.exec(stderr) ?? [])[1]);
  assert.ok(frames >= 60, `${frames} frames in 2.5 s of recording`);
  assert.ok(loudest > -30, `the recording's loudest sample is ${loudest} dB`);

  // Seekable: its duration as long as the recording, and an index of its clusters.
  const duration = Number(
    (await run('ffprobe', ['-v', 'error', '-show_entries', 'format=duration', '-of', 'csv=p=0', file])).stdout,
  );
  assert.ok(Math.abs(duration - recorded_s) <= recorded_s * 0.1, `${duration} s long, recorded for ${recorded_s} s`);
  const cues = webm_cues(fs.readFileSync(file));
  assert.ok(cues.points >= 2, `${cues.points} points in the index, one a second wanted`);
  assert.deepEqual(cues.missed, [], 'index points that are not clusters');
  // The browser's own player knows its length and seeks in it.
  const player = await browser.newPage();
  const played = await player.evaluate(async (video_base64) => {
    const v = document.createElement('video');
    v.muted = true;
    v.src = URL.createObjectURL(new Blob([Uint8Array.from(atob(video_base64), (c) => c.charCodeAt(0))]));
    await new Promise((resolve, reject) => {
      v.onloadedmetadata = resolve;
      v.onerror = () => reject(new Error(`the video does not load: ${v.error?.message}`));
    });
    const duration = v.duration;
    v.currentTime = duration / 2;
    await new Promise((resolve) => (v.onseeked = resolve));
    return { duration, at: v.currentTime, seekable: v.seekable.length && v.seekable.end(0) };
  }, video);
  await player.close();
  assert.ok(Math.abs(played.duration - duration) < 0.1, `the player: ${JSON.stringify(played)}`);
  assert.ok(Math.abs(played.at - duration / 2) < 0.1 && played.seekable > 0, `the player: ${JSON.stringify(played)}`);

  // It starts at the intro's first frame: nearer the test mode's first than its tenth (a lossy
  // encoding, so near, not equal).
  const first = (
    await run('ffmpeg', ['-v', 'error', '-i', file, '-frames:v', '1', '-f', 'rawvideo', '-pix_fmt', 'rgba', '-'], {
      encoding: 'buffer',
      maxBuffer: 8 << 20,
    })
  ).stdout;
  const off = async (n) =>
    mean_difference((await test_mode_frame(`${server.url}/index.html?frames=${n}`)).pixels, first);
  const [from_first, from_tenth] = [await off(1), await off(10)];
  assert.ok(from_first < from_tenth / 2, `the first frame is ${from_first} from frame 1, ${from_tenth} from frame 10`);
});

// The mean difference of two RGBA frames' red, green and blue.
function mean_difference(a, b) {
  let sum = 0;
  for (let i = 0; i < a.length; i += 4)
    sum += Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]);
  return sum / ((a.length / 4) * 3);
}

// A WebM's index as a player finds it: the SeekHead at the segment's start names the Cues, whose
// points each name a cluster by its place in the segment. Read here without the page's code.
function webm_cues(bytes) {
  const vint = (at, id) => {
    let length = 1;
    while (!(bytes[at] & (0x100 >> length))) length += 1;
    let value = id ? bytes[at] : bytes[at] & (0xff >> length);
    for (let i = 1; i < length; i++) value = value * 256 + bytes[at + i];
    return [value, length];
  };
  const element = (at) => {
    const [id, id_length] = vint(at, true);
    const [size, size_length] = vint(at + id_length, false);
    const data = at + id_length + size_length;
    return { id, data, end: data + size };
  };
  const inside = (e) => {
    const found = [];
    for (let at = e.data; at < e.end; at = found.at(-1).end) found.push(element(at));
    return found;
  };
  const uint = (e) => bytes.subarray(e.data, e.end).reduce((v, b) => v * 256 + b, 0);
  const segment = element(element(0).end);
  const head = element(segment.data);
  assert.equal(head.id, 0x114d9b74, "no SeekHead at the segment's start");
  const seek = inside(head).find((s) => uint(inside(s)[0]) === 0x1c53bb6b);
  assert.ok(seek, 'the SeekHead names no Cues');
  const cues = element(segment.data + uint(inside(seek)[1]));
  assert.equal(cues.id, 0x1c53bb6b, 'the SeekHead names no Cues where they are');
  const positions = inside(cues).map((point) => uint(inside(inside(point)[1]).find((p) => p.id === 0xf1)));
  return {
    points: positions.length,
    missed: positions.filter((p) => element(segment.data + p).id !== 0x1f43b675),
  };
}

test('a text the kit refuses is said by its field and the show runs on with the last text', async () => {
  const page = await open_editor();
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.steps.length >= 60);
  const before = await shows(page);
  await page.evaluate(() => {
    const area = document.getElementById('bar-text');
    area.value = 'å'.repeat(600000);
    area.dispatchEvent(new Event('input'));
  });
  await page.waitForFunction(() => document.getElementById('bar-text-problem').textContent !== '');
  assert.equal(
    await page.$eval('#bar-text-problem', (p) => p.textContent),
    'bar-text.txt is 1,200,000 bytes; it may be at most 1,048,576 (1 MiB)\nThe show keeps the last text.',
  );
  const steps = await page.evaluate(() => window.copperline.steps.length);
  await page.waitForFunction((n) => window.copperline.steps.length >= n + 20, {}, steps);
  assert.equal(await shows(page), before, 'the refused text restarted the show');
  await page.close();
});

// The texts a share link's fragment carries, unpacked here with node's own inflate.
// A link's files by name, read with the page's own reader of its container.
function linked_files(link) {
  const reader = link_reader(() => Infinity, Infinity);
  reader.take(zlib.inflateRawSync(Buffer.from(new URL(link).hash.replace(/^#intro=/, ''), 'base64url')));
  return Object.fromEntries(reader.end().map((f) => [f.name, Buffer.from(f.bytes)]));
}

// The texts a link carries, by their kit files' stems, as the text areas show them.
const linked_texts = (link) =>
  Object.fromEntries(
    Object.entries(linked_files(link))
      .filter(([name]) => name.endsWith('.txt'))
      .map(([name, bytes]) => [name.replace(/\.txt$/, ''), bytes.toString().replace(/\r\n/g, '\n')]),
  );

test('a share link and the kit made while a text is refused carry the text that plays', async () => {
  const page = await open_editor();
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.state === 'running');
  const set_text = (id, text) =>
    page.evaluate(
      (id, text) => {
        const area = document.getElementById(id);
        area.value = text;
        area.dispatchEvent(new Event('input'));
      },
      id,
      text,
    );
  const share = async () => {
    await page.$eval('#share-link', (a) => {
      a.hidden = true;
    });
    await page.click('#share');
    await page.waitForFunction(() => !document.getElementById('share-link').hidden);
    return linked_texts(await page.$eval('#share-link', (a) => a.href));
  };
  const before = await shows(page);
  await set_text('bar-text', 'THE BAR THAT PLAYS');
  await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 4000 }, before);
  assert.deepEqual(await share(), { 'bar-text': 'THE BAR THAT PLAYS' });

  await set_text('bar-text', 'å'.repeat(600000));
  await page.waitForFunction(() => document.getElementById('bar-text-problem').textContent.endsWith('last text.'));
  await set_text('big-text', 'A BIG TEXT TOO');
  await page.waitForFunction(() => document.getElementById('big-text-problem').textContent === '');
  await page.waitForFunction((s) => window.copperline.shows > s + 1, { timeout: 4000 }, before);
  assert.deepEqual(await share(), { 'bar-text': 'THE BAR THAT PLAYS', 'big-text': 'A BIG TEXT TOO' });

  const folder = path.join(output, 'refused-text-kit');
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder);
  const zip = await download(browser, page, '#download-kit', folder);
  const { stdout } = await run('unzip', ['-p', zip, 'my-intro/bar-text.txt'], { maxBuffer: 4 << 20 });
  assert.equal(stdout, 'THE BAR THAT PLAYS', "the kit's bar text");
  await page.close();
});

// A setting's control given a value, as the maker types it and leaves the field.
function set_setting(page, key, value) {
  return page.evaluate(
    (id, value) => {
      const input = document.getElementById(id);
      if (input.type === 'checkbox') input.checked = value;
      else input.value = value;
      input.dispatchEvent(new Event('change'));
    },
    `setting-${key.replace('.', '-')}`,
    value,
  );
}

test("settings: a change restarts the show with its value, one out of range shows the kit's line and changes nothing, the title names the page, download kit and page carry them", async () => {
  const page = await open_editor();
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.state === 'running');
  const title = 'Tom & <Jerry>';
  let before = await shows(page);
  await set_setting(page, 'title', title);
  await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 2000 }, before);
  assert.equal(await page.title(), title);
  assert.equal(await page.$eval('#title', (h) => h.textContent), title);

  before = await shows(page);
  await set_setting(page, 'start.star_speed', '60');
  await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 2000 }, before);
  assert.equal(await page.evaluate(() => window.copperline.engine._web_star_speed()), 60);

  before = await shows(page);
  await set_setting(page, 'start.star_speed', '101');
  await page.waitForFunction(() => document.getElementById('setting-start-star_speed-problem').textContent !== '');
  assert.equal(
    await page.$eval('#setting-start-star_speed-problem', (p) => p.textContent),
    'settings.toml: start.star_speed is 101, out of range; it may be 20..100',
  );
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));
  assert.equal(await shows(page), before, 'a refused value restarted the show');
  assert.equal(await page.evaluate(() => window.copperline.engine._web_star_speed()), 60);
  await set_setting(page, 'start.star_speed', '60');

  const folder = path.join(output, 'settings-kit');
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder);
  const kit_zip = await download(browser, page, '#download-kit', folder);
  const { stdout: toml } = await run('unzip', ['-p', kit_zip, 'my-intro/settings.toml']);
  assert.match(toml, /^star_speed = 60 {3}# 20\.\.100: /m);
  assert.match(toml, /^title = "Tom & <Jerry>" {3}# /m);
  const page_zip = await download(browser, page, '#download-page', folder);
  await page.close();
  await run('unzip', ['-q', page_zip, '-d', folder]);
  const own = await serve({ '/': path.join(folder, 'my-intro-page') });
  try {
    const made = await browser.newPage();
    await made.goto(`${own.url}/index.html`);
    await made.waitForFunction(() => window.copperline.state === 'cover');
    assert.equal(await made.title(), title);
    await made.click('#cover');
    await made.waitForFunction(() => window.copperline.state === 'running');
    assert.equal(await made.evaluate(() => window.copperline.engine._web_star_speed()), 60);
    await made.close();
  } finally {
    await own.close();
  }
});

// A link's #intro= code of the test's own: files in the page's container, or any bytes, deflated.
const link_code = (bytes) => zlib.deflateRawSync(bytes).toString('base64url');
const files_code = (...files) => link_code(link_container(files.map(([name, bytes]) => ({ name, bytes }))));

// A container's head naming a file of size bytes, and none of its bytes.
function file_head(name, size) {
  const head = Buffer.alloc(9 + name.length);
  head.write('CPL1', 0, 'latin1');
  head[4] = name.length;
  head.write(name, 5, 'latin1');
  head.writeUInt32LE(size, 5 + name.length);
  return head;
}

test('a link is hostile input: each refusal says why, and a link of texts alone still opens as one of files does', async () => {
  const bar = 'ÅÄÖ FROM A LINK';
  const old = await test_mode_frame(
    `${server.url}/index.html#intro=${link_code(Buffer.from(JSON.stringify({ 'bar-text': bar })))}&frames=30`,
  );
  const now = await test_mode_frame(
    `${server.url}/index.html#intro=${files_code(['bar-text.txt', Buffer.from(bar)])}&frames=30`,
  );
  assert.equal(old.title, 'frames 30');
  assert.equal(now.title, 'frames 30');
  assert.equal(differing(old.pixels, now.pixels), 0, 'the texts-only link plays otherwise than the files link');

  // A link's code with its middle overwritten, as a mail program might mangle it; one whose
  // deflate's first block has the reserved type; one cut in the middle of a byte.
  const whole = files_code(['bar-text.txt', Buffer.from(bar.repeat(20))]);
  const damaged = `${whole.slice(0, 8)}${'_'.repeat(whole.length - 16)}${whole.slice(-8)}`;
  const cut = whole.slice(0, whole.length - ((whole.length - 1) % 4));
  const cases = [
    ['a mangled link', damaged, /^failed: bad link: /],
    [
      'a damaged link',
      'BwAA',
      /^failed: bad link: the #intro= code does not unpack \(.+\); copy the whole link again$/,
    ],
    ['a link cut in a byte', cut, /code is cut short; copy the whole link again$/],
    ['a hostile picture', files_code(['logo.png', png_header(100000, 1)]), /^failed: bad link: logo\.png /],
    [
      'a file past its bound',
      link_code(file_head('logo.png', 17 << 20)),
      /logo\.png in the link is 17,825,792 bytes; it may be at most 16,777,216$/,
    ],
    ['a file no kit holds', files_code(['run.sh', Buffer.from('x')]), /run\.sh, which is no file of a kit folder$/],
    [
      'two forms of one file',
      files_code(['logo.png', Buffer.from('x')], ['logo.bmp', Buffer.from('y')]),
      /both logo\.png and logo\.bmp$/,
    ],
    ['a link cut short', link_code(file_head('bar-text.txt', 100)), /the link is cut short$/],
    [
      'a file after the end',
      link_code(Buffer.concat([link_container([]), Buffer.from('x')])),
      /more after its last file$/,
    ],
    [
      'a refused setting',
      files_code(['settings.toml', Buffer.from('[start]\nscroll_speed = 99\n')]),
      /: settings\.toml: start\.scroll_speed is 99, out of range; it may be 0\.\.15$/,
    ],
  ];
  for (const [what, code, reason] of cases) {
    const refused = await test_mode_frame(`${server.url}/index.html#intro=${code}&frames=30`);
    assert.match(refused.title, reason, what);
  }
  // Longer than Chromium opens: no address bar takes it, and the page would refuse it unread.
  const page = await open_page();
  const too_long = await page.evaluate(async () => {
    const { unpack_link, longest_link } = await import('./texts.js');
    return unpack_link('A'.repeat(longest_link + 1), {}).catch((e) => e.message);
  });
  assert.equal(too_long, 'the #intro= code is longer than 2097152 characters');
  await page.close();
});

test("the editor with a bad link says so in view, by the share button; a long link's length is said and the one file offered, one past Chromium's refused by its largest file", async () => {
  const bad = await open_page(`#intro=${files_code(['logo.png', png_header(100000, 1)])}`);
  await bad.waitForFunction(() => document.getElementById('share-problem')?.textContent);
  const said = await bad.$eval('#share-problem', (p) => {
    const box = p.getBoundingClientRect();
    return {
      text: p.textContent,
      role: p.getAttribute('role'),
      seen: box.top >= 0 && box.bottom <= innerHeight,
      top: box.top,
      bottom: box.bottom,
      h: innerHeight,
      y: scrollY,
    };
  });
  assert.match(said.text, /^This link's logo\.png cannot be used:\nlogo\.png /);
  assert.equal(said.role, 'alert');
  assert.ok(said.seen, `the bad link is said out of view: ${JSON.stringify(said)}`);
  await bad.close();

  // Fonts of noise, which no deflate shrinks: about 220,000 characters of link, then 3 million.
  const noise = crypto.randomBytes(16000 * 48 * 3);
  const page = await open_editor();
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.state === 'running');
  for (const [width, said] of [
    [1700, /^[0-9,]+ characters: some apps cut links longer than 32,768 characters\. download one file$/],
    [16000, null],
  ]) {
    const before = await shows(page);
    const pixel = (x, y) => [...noise.subarray(3 * (y * width + x), 3 * (y * width + x) + 3), 255];
    await drop_file(page, 'big-font.png', 'noise.png', png_file(width, 48, pixel));
    await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 10000 }, before);
    await page.click('#share');
    await page.waitForFunction(
      () => document.getElementById('share-length').textContent || document.getElementById('share-problem').textContent,
    );
    if (said) {
      assert.match(await page.$eval('#share-length', (p) => p.textContent), said);
      await page.click('#share-one-file');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'download-html', 'the offer leads nowhere');
    } else {
      assert.match(
        await page.$eval('#share-problem', (p) => p.textContent),
        /^The link would be [0-9,]+ characters, more than the 2,097,152 Chromium opens; its largest file is big-font\.png \([0-9,]+ bytes\)\. download one file$/,
      );
      assert.ok(await page.$eval('#share-link', (a) => a.hidden), 'a link past what Chromium opens was given');
    }
  }
  await page.close();
});

test('keyboard and phone: the editor opens from the keyboard, every control has a label, and on a phone it sits below the canvas', async () => {
  const page = await open_page('', { width: 375, height: 667, isMobile: true, hasTouch: true });
  await page.waitForFunction(() => window.copperline.state === 'cover');
  await page.focus('#edit');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#big-text:not([disabled])');
  assert.equal(
    await page.evaluate(() => window.copperline.state),
    'cover',
    "Enter on the editor's control started the show",
  );
  const layout = await page.evaluate(() => {
    const editor = document.getElementById('editor').getBoundingClientRect();
    const canvas = document.getElementById('screen').getBoundingClientRect();
    const unlabelled = [...document.querySelectorAll('#editor input, #editor textarea')]
      .filter((e) => e.labels.length === 0)
      .map((e) => e.id);
    const nameless = [...document.querySelectorAll('#editor button, #edit')]
      .filter((b) => !b.textContent.trim())
      .map((b) => b.id);
    const ids = [
      'edit',
      'big-text',
      'bar-text',
      'logo.png',
      'big-font.png',
      'mini-font.png',
      'bar.png',
      'copper.png',
      'music',
      'share',
      'share-link',
      'download-kit',
      'download-page',
      'record',
    ].filter((id) => !document.getElementById(id));
    return {
      below: editor.top >= canvas.bottom,
      inside: editor.left >= 0 && editor.right <= innerWidth,
      scrolls_sideways: document.documentElement.scrollWidth > innerWidth,
      unlabelled,
      nameless,
      missing: ids,
      expanded: document.getElementById('edit').getAttribute('aria-expanded'),
      rows: ['big-text', 'bar-text'].map((id) => document.getElementById(id).rows),
    };
  });
  assert.deepEqual(layout, {
    below: true,
    inside: true,
    scrolls_sideways: false,
    unlabelled: [],
    nameless: [],
    missing: [],
    expanded: 'true',
    rows: [6, 3],
  });
  // Tab walks from the open control into the editor's fields.
  await page.keyboard.press('Tab');
  const reached = [];
  for (let i = 0; i < 3; i++) {
    reached.push(await page.evaluate(() => document.activeElement.id));
    await page.keyboard.press('Tab');
  }
  assert.ok(reached.includes('big-text'), `Tab from the open control reached ${reached}`);
  await page.screenshot({ path: path.join(output, 'editor-phone.png'), fullPage: true });
  await page.close();
});

test('typing with pauses shorter than the bound restarts the show once, after the last key; leaving the text area restarts it at once', async () => {
  const page = await open_editor();
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.state === 'running');
  const bound = await page.evaluate(async () => (await import('./editor_checks.js')).typing_pause_ms);
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const slow_typist_ms = 600; // between two keys, as one who looks for each
  assert.ok(slow_typist_ms < bound - 200, `the show restarts ${bound} ms after a key`);
  await page.focus('#bar-text');
  const before = await shows(page);
  for (const key of 'SLOWLY') {
    await page.keyboard.type(key);
    await sleep(slow_typist_ms);
  }
  assert.equal(await shows(page), before, `a pause of ${slow_typist_ms} ms between keys restarted the show`);
  await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 2 * bound }, before);
  await sleep(bound);
  assert.equal(await shows(page), before + 1, 'the typing restarted the show more than once');
  assert.ok((await page.$eval('#bar-text', (t) => t.value)).endsWith('SLOWLY'));

  await page.keyboard.type('!');
  const typed = await shows(page);
  await page.focus('#big-text');
  await page.waitForFunction((s) => window.copperline.shows > s, { timeout: bound / 2 }, typed);
  await page.close();
});

test("a touch screen: the cover says tap, the keys' help hides, every target is at least 44 px high", async () => {
  const targets = (page) =>
    page.evaluate(() => ({
      cover: document.getElementById('cover').textContent,
      help: document.getElementById('controls').checkVisibility(),
      low: [
        ...document.querySelectorAll(
          '#edit, #editor button, #editor input, #editor textarea, #editor select, #editor a',
        ),
      ]
        .filter((e) => e.checkVisibility())
        .map((e) => [e.id || e.textContent, Math.round(e.getBoundingClientRect().height)])
        .filter(([, height]) => height < 44),
    }));
  const touch = await open_editor({ width: 390, height: 844, isMobile: true, hasTouch: true });
  await touch.click('#share'); // the link shows
  await touch.waitForFunction(() => !document.getElementById('share-link').hidden);
  assert.deepEqual(await targets(touch), { cover: 'tap to play', help: false, low: [] });
  await touch.close();
  const mouse = await open_editor();
  const desktop = await targets(mouse);
  assert.equal(desktop.cover, 'click or press a key');
  assert.equal(desktop.help, true);
  assert.ok(desktop.low.length > 0, "the mouse's targets are as high as a finger's: the test sees no difference");
  await mouse.close();
});

// The work the page's store holds, read as work_db.js keeps it.
const kept = (page) =>
  page.evaluate(async () => {
    const { kept_work } = await import('./work_db.js');
    const work = await kept_work();
    return work && { texts: work.texts, files: Object.keys(work.files) };
  });

test('the work is kept across a reload and plays; start over asks, then forgets it', async () => {
  const page = await open_editor();
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.state === 'running');
  const before = await shows(page);
  await page.evaluate(() => {
    const area = document.getElementById('bar-text');
    area.value = 'KEPT ACROSS A RELOAD';
    area.dispatchEvent(new Event('input'));
  });
  await drop_file(page, 'logo.png', 'kept-logo.png', png_file(60, 40, logo_pixel));
  await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 4000 }, before);
  const work = { texts: { 'bar-text': 'KEPT ACROSS A RELOAD' }, files: ['logo.png'] };
  // The store is written after the start: it is read until it holds the work, for a few seconds.
  let seen = null;
  for (const until = Date.now() + 3000; Date.now() < until; await new Promise((r) => setTimeout(r, 100)))
    if (JSON.stringify((seen = await kept(page))) === JSON.stringify(work)) break;
  assert.deepEqual(seen, work);

  // Reloaded, the editor opens with the work in its fields, and the show plays it.
  await page.reload();
  await page.waitForFunction(() => document.getElementById('bar-text')?.value === 'KEPT ACROSS A RELOAD', {
    timeout: 5000,
  });
  assert.equal(await page.$eval('[id="logo.png"]', (i) => i.files[0]?.name), 'kept-logo.png');
  assert.equal(await page.$eval('[id="logo.png-problem"]', (p) => p.textContent), '');
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.steps.length >= 60);
  assert.ok((await colour_count(page, logo_colour)) > 0, 'the kept logo does not play');
  await page.click('#share');
  await page.waitForFunction(() => !document.getElementById('share-link').hidden);
  assert.deepEqual(linked_texts(await page.$eval('#share-link', (a) => a.href)), work.texts);

  // A shared link opened in the same browser wins, says the way back, and leaves the work as it was.
  const code = zlib.deflateRawSync(Buffer.from(JSON.stringify({ 'bar-text': 'FROM A LINK' }))).toString('base64url');
  const linked = await page.browserContext().newPage();
  await linked.goto(`${server.url}/index.html#intro=${code}`);
  await linked.waitForFunction(() => document.getElementById('bar-text')?.value === 'FROM A LINK');
  await linked.waitForFunction(() => document.getElementById('start-over-problem').textContent !== '');
  assert.equal(await linked.$eval('#start-over-problem a', (a) => a.href), `${server.url}/index.html`);
  await linked.click('#cover');
  await linked.waitForFunction(() => window.copperline.steps.length >= 10);
  await linked.close();
  assert.deepEqual(await kept(page), work, 'the link replaced the kept work');

  // Start over asks first: no leaves the work, yes forgets it and opens the built-in intro.
  for (const answer of [false, true]) {
    const asked = new Promise((resolve) =>
      page.once('dialog', (d) => resolve((answer ? d.accept() : d.dismiss()).then(() => d.message()))),
    );
    const reloaded = answer && page.waitForNavigation();
    await page.click('#start-over');
    assert.match(await asked, /^Start over/);
    await reloaded;
    assert.deepEqual(await kept(page), answer ? null : work, `start over answered ${answer}`);
  }
  await page.waitForFunction(() => window.copperline.state === 'cover');
  assert.equal(await page.$('#editor'), null, 'the editor came back with nothing kept');
  await page.click('#edit');
  await page.waitForSelector('#bar-text:not([disabled])');
  assert.notEqual(await page.$eval('#bar-text', (t) => t.value), work.texts['bar-text']);
  await page.close();
});

test('the kept work is input: what the kit refuses in it is said by its field, and the rest plays', async () => {
  const page = await open_editor();
  await page.evaluate(async () => {
    const { put_work } = await import('./work_db.js');
    await put_work({
      files: {
        'logo.png': { name: 'notes.png', bytes: new TextEncoder().encode('not a picture at all\n') },
        music: 'not a file',
        'bar.png': null,
      },
      texts: { 'bar-text': 'å'.repeat(600000), 'big-text': 'A KEPT BIG TEXT' },
      settings: 42,
    });
  });
  await page.reload();
  await page.waitForFunction(() => document.getElementById('big-text')?.value === 'A KEPT BIG TEXT');
  const lines = await page.evaluate(() =>
    ['logo.png', 'music', 'bar.png', 'bar-text', 'start-over'].map(
      (id) => document.getElementById(`${id}-problem`).textContent,
    ),
  );
  assert.deepEqual(lines, [
    'notes.png is neither a PNG nor a BMP file; save it as PNG',
    'the file kept for this field cannot be read back: choose it again',
    '',
    'bar-text.txt is 1,200,000 bytes; it may be at most 1,048,576 (1 MiB)',
    'the kept settings cannot be read back (not a text)',
  ]);
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.steps.length >= 20);
  assert.equal(await page.evaluate(() => window.copperline.state), 'running');
  await page.close();
});

// Each of the editor's controls brought into view in turn, as Tab does: where the canvas is then,
// and whether the control is seen or lies under the canvas.
const canvas_beside_each_control = (page) =>
  page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const controls = [...document.querySelectorAll('#editor button, #editor input, #editor textarea, #editor a')];
    return controls
      .filter((c) => c.checkVisibility())
      .map((control) => {
        control.focus();
        const r = control.getBoundingClientRect();
        const box = canvas.getBoundingClientRect();
        const seen = document.elementFromPoint(r.left + Math.min(r.width / 2, 20), r.top + Math.min(r.height / 2, 10));
        return {
          id: control.id || control.textContent,
          scrolled: scrollY,
          canvas: [box.left, box.top, box.right, box.bottom].map(Math.round),
          in_view: box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight && box.right <= innerWidth,
          under_canvas: seen !== control && !control.contains(seen),
          beside: box.right <= r.left,
          above: box.bottom <= r.top,
        };
      });
  });

test('the show stays in view beside each field on a wide window and above them on a phone', async () => {
  // The windows lower than the editor scroll to reach its last controls.
  for (const [viewport, place, scrolls] of [
    [{ width: 1600, height: 900 }, 'beside', false],
    [{ width: 1280, height: 720 }, 'beside', true],
    [{ width: 390, height: 844, isMobile: true, hasTouch: true }, 'above', true],
    [{ width: 800, height: 700 }, 'above', true],
  ]) {
    const page = await open_editor(viewport);
    const seen = await canvas_beside_each_control(page);
    const size = `${viewport.width}x${viewport.height}`;
    assert.ok(seen.length >= 12, `${size}: only ${seen.length} controls`);
    if (scrolls) assert.ok(Math.max(...seen.map((s) => s.scrolled)) > 100, `${size}: the editor did not scroll`);
    for (const s of seen) {
      assert.ok(s.in_view && s[place] && !s.under_canvas, `${size}, ${s.id}: ${JSON.stringify(s)}`);
    }
    const width = seen[0].canvas[2] - seen[0].canvas[0];
    assert.ok(width >= Math.min(viewport.width, 640) / 2, `${size}: the canvas is ${width} px wide`);
    await page.screenshot({ path: path.join(output, `editor-${size}.png`) });
    await page.close();
  }
});

test("a page whose host does not give the kit's module says so in the editor and leaves nothing to edit", async () => {
  const folder = path.join(output, 'without-kit');
  fs.cpSync(web_build, folder, { recursive: true });
  fs.rmSync(path.join(folder, 'kit.wasm'));
  const host = await serve({ '/': folder });
  const page = await browser.newPage();
  try {
    await page.goto(`${host.url}/index.html`);
    await page.waitForFunction(() => window.copperline.state === 'cover');
    await page.click('#edit');
    await page.waitForSelector('#editor [role="alert"]', { timeout: 10000 });
    assert.match(
      await page.$eval('#editor [role="alert"]', (p) => p.textContent),
      /^the editor cannot start \(.+\): reload the page$/,
    );
    // The fields come from the kit's table of files: without the module there are none, and the
    // downloads stay shut.
    const open = await page.$$eval('#editor textarea, #editor input, #editor button[id^="download"]', (controls) =>
      controls.filter((c) => !c.disabled).map((c) => c.id),
    );
    assert.deepEqual(open, []);
    assert.equal(await page.$('#big-text'), null);
  } finally {
    await page.close();
    await host.close();
  }
});

// A PNG of the test's own in any depth and colour type (2 RGB, 6 RGBA), with extra chunks before its
// pixels; sample(x, y, c) is the stored value of channel c.
function png_samples({ width, height, depth, colour, chunks = [] }, sample) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([depth, colour, 0, 0, 0], 8);
  const channels = colour === 6 ? 4 : 3;
  const bytes = depth / 8;
  const stride = 1 + width * channels * bytes;
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++)
      for (let c = 0; c < channels; c++) {
        const at = y * stride + 1 + (x * channels + c) * bytes;
        if (depth === 16) rows.writeUInt16BE(sample(x, y, c), at);
        else rows[at] = sample(x, y, c);
      }
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    png_chunk('IHDR', header),
    ...chunks,
    png_chunk('IDAT', zlib.deflateSync(rows)),
    png_chunk('IEND', Buffer.alloc(0)),
  ]);
}

// The colour of pixel (x, y), top row first, in a 24-bit bottom-up BMP as the kit writes for the loader.
function bmp_rgb(bmp, x, y) {
  const width = bmp.readInt32LE(18);
  const height = bmp.readInt32LE(22);
  const at = bmp.readUInt32LE(10) + (height - 1 - y) * ((3 * width + 3) & ~3) + 3 * x;
  return [bmp[at + 2], bmp[at + 1], bmp[at]];
}

test("pictures: a PNG's stored values reach the intro, its gamma ignored and a 16-bit sample's high byte kept", async () => {
  const page = await open_editor();
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.steps.length >= 30);
  const gamma_1 = png_chunk('gAMA', Buffer.from([0, 1, 0x86, 0xa0])); // 100000: a gamma of 1.0
  // Every stored colour its own, none of them the magenta key; in the 16-bit one, rounding to 8 bits
  // would give one more than the high byte wherever that is below 112.
  const pictures = [
    [
      'gradient-gamma-1.png',
      { width: 64, height: 48, depth: 8, colour: 2, chunks: [gamma_1] },
      (x, y, c) => (c === 0 ? 4 * x : c === 1 ? 5 * y : 247),
    ],
    [
      'deep.png',
      { width: 64, height: 48, depth: 16, colour: 2 },
      (x, y, c) => (c === 0 ? 4 * x : c === 1 ? 5 * y : 247) * 256 + 0xf0,
    ],
  ];
  for (const [name, spec, sample] of pictures) {
    const before = await shows(page);
    await drop_file(page, 'logo.png', name, png_samples(spec, sample));
    await page.waitForFunction((s) => window.copperline.shows > s, { timeout: 2000 }, before);
    const bmp = Buffer.from(
      await page.evaluate(async () => {
        const { engine_asset } = await import('./texts.js');
        return Array.from(engine_asset(window.copperline.engine, 'logo.bmp', true));
      }),
    );
    let differ = 0;
    for (let y = 0; y < spec.height; y++)
      for (let x = 0; x < spec.width; x++) {
        const stored = [0, 1, 2].map((c) => sample(x, y, c) >> (spec.depth - 8));
        if (bmp_rgb(bmp, x, y).some((v, c) => v !== stored[c])) differ += 1;
      }
    assert.equal(differ, 0, `${name}: pixels whose colour is not the stored one`);
  }
  await page.close();
});

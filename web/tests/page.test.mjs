// page.test.mjs -- the web page in headless chromium: the machine test mode's frames against the
// native capture's, the cover, the music, Escape and play again, the keys and full screen.
// Run by ctest as: node page.test.mjs WEB_BUILD CAPTURE_EXECUTABLE OUTPUT_FOLDER
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { promisify } from 'node:util';
import fs from 'node:fs';
import path from 'node:path';
import { serve } from './serve.mjs';
import { launch_chromium } from './browser.mjs';
import { audible, compare_with_png } from './in_page.mjs';

const [web_build, capture, output] = process.argv.slice(2).map((p) => path.resolve(p));
// A key script that exercises every control kind, ranges and a mouse motion before frame 60.
const key_script = [
  '10-40:key:down',
  '20:key:space',
  '25-35:key:left',
  '30:key:shift+up',
  '45-50:mouse:60',
  '300:key:space',
  '400-430:key:up',
  '500-520:mouse:-40',
];
const checked_frames = [1, 60, 600];

let server;
let browser;

async function native_frames(name, inputs) {
  const folder = path.join(output, name);
  fs.rmSync(folder, { recursive: true, force: true });
  const args = ['--frames-only', '--seconds', '10', ...inputs.flatMap((i) => ['--input', i]), folder];
  await promisify(execFile)(capture, args, {
    env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
  });
  return folder;
}

before(async () => {
  // No web build, no test: make test builds it, and a missing emscripten is a failure.
  assert.ok(
    fs.existsSync(path.join(web_build, 'copperline.wasm')),
    `${web_build}/copperline.wasm is missing: make web (it needs emscripten) has not built the page`,
  );
  fs.mkdirSync(output, { recursive: true });
  const [plain, keyed] = await Promise.all([
    native_frames('native-plain', []),
    native_frames('native-keys', key_script),
  ]);
  server = await serve({ '/': web_build, '/native-plain/': plain, '/native-keys/': keyed });
  browser = await launch_chromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function open_page(query = '') {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await page.setViewport({ width: 800, height: 700 });
  await page.goto(`${server.url}/index.html${query}`);
  return page;
}

test("test mode: frames 1, 60 and 600 are the native capture's, with and without a key script", async () => {
  const page = await open_page();
  for (const [folder, inputs] of [
    ['native-plain', []],
    ['native-keys', key_script],
  ])
    for (const n of checked_frames) {
      const query = `?frames=${n}${inputs.map((i) => `&input=${encodeURIComponent(i)}`).join('')}`;
      await page.goto(`${server.url}/index.html${query}`);
      await page.waitForFunction((n) => document.title === `frames ${n}` || document.title.startsWith('failed'), {}, n);
      assert.equal(await page.title(), `frames ${n}`);
      const png = `/${folder}/frame-${String(n - 1).padStart(6, '0')}.png`;
      const result = await page.evaluate(compare_with_png, png);
      assert.deepEqual(result.size, [640, 480]);
      assert.equal(
        result.differing,
        0,
        `${query}: ${result.differing} pixels differ from ${png}, first ${JSON.stringify(result.first)}`,
      );
    }
  // The canvas alone at the top-left corner at scale 1, nothing over it.
  const layout = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const r = canvas.getBoundingClientRect();
    const on_top = [
      [0, 0],
      [639, 0],
      [320, 240],
      [0, 479],
      [639, 479],
    ].every(([x, y]) => document.elementFromPoint(x, y) === canvas);
    return { box: [r.left, r.top, r.width, r.height], on_top };
  });
  assert.deepEqual(layout, { box: [0, 0, 640, 480], on_top: true });
  await page.screenshot({
    path: path.join(output, 'test-mode-frame-600.png'),
    clip: { x: 0, y: 0, width: 640, height: 480 },
  });
  await page.close();
});

// The capture's longest length in frames, read from its own refusal of a longer one.
async function capture_longest_frames() {
  const refused = await promisify(execFile)(capture, [
    '--seconds',
    '1e9',
    '--frames-only',
    path.join(output, 'never'),
  ]).then(
    () => null,
    (e) => e.stderr,
  );
  const [, per_second, seconds] = (/\(1\/([0-9]+)\) to ([0-9]+) seconds/.exec(refused) ?? []).map(Number);
  assert.ok(per_second > 0 && seconds > 0, `no longest length in the capture's refusal: ${refused}`);
  return seconds * per_second;
}

test("test mode: a refused input or frame count (not a whole number up to the capture's longest) is shown on the page and in the title, and nothing runs", async () => {
  const longest = await capture_longest_frames();
  const cases = [
    ['?frames=5&input=7:key:tab', /^bad input: .*unknown key/],
    ['?frames=2147483648', /^bad frames: /],
    [`?frames=${longest + 1}`, new RegExp(`^bad frames: .* ${longest}\\b`)],
    ['?frames=4294967297', /^bad frames: /],
    ['?frames=0', /^bad frames: /],
    ['?frames=-1', /^bad frames: /],
    ['?frames=1e3', /^bad frames: /],
    ['?frames=0x10', /^bad frames: /],
    ['?frames=12abc', /^bad frames: /],
    ['?frames=%2012', /^bad frames: /],
    ['?frames=', /^bad frames: /],
  ];
  const page = await open_page();
  for (const [query, reason] of cases) {
    await page.goto(`${server.url}/index.html${query}`);
    await page.waitForFunction(() => window.copperline.state === 'tested');
    const shown = await page.evaluate(() => ({
      title: document.title,
      text: document.body.innerText,
      failure: window.copperline.failure,
    }));
    assert.match(shown.failure ?? '', reason, `${query}: ${JSON.stringify(shown)}`);
    assert.equal(shown.title, `failed: ${shown.failure}`, query);
    assert.ok(shown.text.includes(shown.failure), `${query}: the page's visible text is ${JSON.stringify(shown.text)}`);
  }
  await page.close();
});

const steps_run = (page) => page.evaluate(() => window.copperline.steps.length / 2);

test('the cover: a click starts the show and its music, Escape leaves "play again" however long it is held, a click starts again', async () => {
  const page = await open_page();
  await page.waitForFunction(() => window.copperline.state === 'cover');
  assert.equal(await page.$eval('#cover', (c) => c.textContent), 'click or press a key');
  assert.equal(await steps_run(page), 0, 'nothing runs before the gesture');
  await page.screenshot({ path: path.join(output, 'cover.png') });
  await page.click('#cover');
  await audible(page, 2000); // throws after two seconds of silence
  await page.waitForFunction(() => window.copperline.steps.length >= 120); // 60 frames
  await page.screenshot({ path: path.join(output, 'running.png') });

  // The page does not scroll under the arrows and space: each such keydown is taken by the page.
  const taken = await page
    .evaluate(() => {
      const seen = [];
      addEventListener('keydown', (e) => seen.push(e.defaultPrevented), { once: false });
      window.copperline.seen = seen;
    })
    .then(async () => {
      for (const key of ['ArrowDown', 'ArrowUp', 'ArrowLeft', 'ArrowRight', 'Space']) await page.keyboard.press(key);
      return page.evaluate(() => window.copperline.seen);
    });
  assert.deepEqual(taken, [true, true, true, true, true]);

  // The viewer turns the wave up before leaving; the next show must start as the first did. The
  // keys above wait in the engine's queue until a step takes them: two steps, and they are all in.
  const amplitude = () => page.evaluate(() => window.copperline.engine._web_wave_amplitude());
  const queued_at = await steps_run(page);
  await page.waitForFunction((n) => window.copperline.steps.length / 2 >= n + 2, {}, queued_at);
  const first_amplitude = await amplitude();
  await page.keyboard.press('ArrowDown');
  await page.waitForFunction((a) => window.copperline.engine._web_wave_amplitude() !== a, {}, first_amplitude);
  await page.evaluate(() => {
    window.copperline.first_engine = window.copperline.engine;
  });

  // Escape held past the end: its repeats reach the cover, which must not take them for a new press.
  await page.keyboard.down('Escape');
  await page.waitForFunction(() => window.copperline.state === 'ended');
  for (let i = 0; i < 3; i++) await page.keyboard.down('Escape'); // a repeat, as puppeteer sends a key already down
  await page.keyboard.up('Escape');
  assert.equal(
    await page.evaluate(() => window.copperline.state),
    'ended',
    'a repeat of the held Escape started the show again',
  );
  assert.equal(await page.$eval('#cover', (c) => !c.hidden && c.textContent), 'play again');
  const ended_at = await steps_run(page);
  await new Promise((r) => setTimeout(r, 200));
  assert.equal(await steps_run(page), ended_at, 'no frame runs after Escape');

  await page.click('#cover');
  await page.waitForFunction((n) => window.copperline.steps.length / 2 >= n + 30, {}, ended_at);
  assert.equal(await page.evaluate(() => window.copperline.state), 'running');
  assert.ok(
    await page.evaluate(() => window.copperline.engine === window.copperline.first_engine),
    'play again runs in the same instance',
  );
  assert.equal(await amplitude(), first_amplitude, 'the second show starts with the controls at their start');
  await audible(page, 2000);
  await page.close();
});

test('a key on the cover starts the show; F toggles full screen at a whole multiple of 640x480', async () => {
  const page = await open_page();
  await page.waitForFunction(() => window.copperline.state === 'cover');
  await page.keyboard.press('KeyX');
  await page.waitForFunction(() => window.copperline.state === 'running');
  await page.keyboard.press('KeyF');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  const sized = await page.evaluate(() => {
    const canvas = document.getElementById('screen').getBoundingClientRect();
    return { width: canvas.width, height: canvas.height, screen: [innerWidth, innerHeight] };
  });
  const fit = Math.min(sized.screen[0] / 640, sized.screen[1] / 480);
  const scale = fit >= 1 ? Math.floor(fit) : fit;
  assert.ok(Math.abs(sized.width - 640 * scale) < 1 && Math.abs(sized.height - 480 * scale) < 1, JSON.stringify(sized));
  await page.keyboard.press('KeyF');
  await page.waitForFunction(() => document.fullscreenElement === null);
  await page.close();
});

test('the canvas fits the window by its width and by its height, at 4:3 and at most 640x480', async () => {
  const page = await open_page();
  // A desktop window, a landscape and a portrait phone, a wide and low window.
  for (const [width, height, isMobile] of [
    [800, 700, false],
    [667, 375, true],
    [375, 667, true],
    [1024, 400, false],
  ]) {
    await page.setViewport({ width, height, isMobile, hasTouch: isMobile });
    const box = await page.$eval('#screen', (c) => {
      const r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, window: [innerWidth, innerHeight] };
    });
    const [w, h] = box.window;
    const fit = Math.min(640, w, (h * 4) / 3);
    const seen = `${width}x${height}: ${JSON.stringify(box)}`;
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= w && box.bottom <= h, `outside the window, ${seen}`);
    assert.ok(
      Math.abs(box.right - box.left - fit) < 1 && Math.abs(box.bottom - box.top - (fit * 3) / 4) < 1,
      `not ${fit} wide at 4:3, ${seen}`,
    );
  }
  await page.close();
});

test('the built page is only the files it serves, and make serve-web serves them on localhost alone', async () => {
  const strays = fs
    .readdirSync(web_build, { withFileTypes: true })
    .filter((e) => !e.isFile() || !['.html', '.js', '.css', '.wasm', '.png'].includes(path.extname(e.name)));
  assert.deepEqual(
    strays.map((e) => e.name),
    [],
    `${web_build} holds more than the page`,
  );

  // The served folder as it stands (-o web: not built again), on a port of the system's choice.
  const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
  const env = { ...process.env, PYTHONUNBUFFERED: '1' };
  for (const name of ['MAKEFLAGS', 'MFLAGS', 'MAKELEVEL']) delete env[name];
  const make = spawn('make', ['-s', '-o', 'web', 'serve-web', `WEB_BUILD=${web_build}`, 'WEB_PORT=0'], {
    cwd: root,
    env,
    detached: true,
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  try {
    const [, host, port] = await new Promise((resolve, reject) => {
      let said = '';
      make.stdout.on('data', (d) => {
        said += d;
        const serving = /Serving HTTP on (\S+) port ([0-9]+)/.exec(said);
        if (serving) resolve(serving);
      });
      make.on('exit', (status) => reject(new Error(`make serve-web ended with ${status}: ${said}`)));
    });
    assert.equal(host, '127.0.0.1', 'make serve-web listens beyond localhost');
    assert.equal((await fetch(`http://127.0.0.1:${port}/index.html`)).status, 200);
  } finally {
    process.kill(-make.pid, 'SIGTERM');
  }
});

// Animation frames at 144 Hz from a stand-in for requestAnimationFrame, which can also stop them as a
// hidden tab does.
function fast_display(page, hz) {
  return page.evaluateOnNewDocument((hz) => {
    let hidden = false;
    window.fake_display = {
      hide: (h) => {
        hidden = h;
      },
    };
    window.requestAnimationFrame = (callback) => {
      const tick = () => (hidden ? setTimeout(tick, 1) : callback(performance.now()));
      setTimeout(tick, 1000 / hz);
      return 1;
    };
  }, hz);
}

const steps_between = (page, from, to) =>
  page.evaluate(
    (from, to) => {
      const s = window.copperline.steps;
      let n = 0;
      for (let i = 0; i < s.length; i += 2) if (s[i] >= from && s[i] < to) n += 1;
      return n;
    },
    from,
    to,
  );

test('pacing: a 144 Hz display shows 60 steps a second, and a tab shown again does not catch up', async () => {
  const page = await browser.newPage();
  await fast_display(page, 144);
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => window.copperline.state === 'cover');
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.steps.length >= 60);
  const t0 = await page.evaluate(() => performance.now());
  await new Promise((r) => setTimeout(r, 2000));
  const per_second = (await steps_between(page, t0, t0 + 2000)) / 2;
  assert.ok(per_second >= 57 && per_second <= 61, `${per_second} steps a second at 144 Hz`);

  const shown_again = await page.evaluate(async () => {
    window.fake_display.hide(true);
    await new Promise((r) => setTimeout(r, 1000));
    window.fake_display.hide(false);
    return performance.now();
  });
  await new Promise((r) => setTimeout(r, 300));
  const after = await steps_between(page, shown_again, shown_again + 100);
  assert.ok(after >= 1 && after <= 7, `${after} steps in the first 100 ms after the pause`);
  await page.close();
});

test("a held key repeats as the program repeats it, and the mouse changes the stars' speed", async () => {
  const page = await open_page();
  await page.waitForFunction(() => window.copperline.state === 'cover');
  await page.click('#cover');
  await page.waitForFunction(() => window.copperline.steps.length >= 60);
  const amplitude = () => page.evaluate(() => window.copperline.engine._web_wave_amplitude());
  const before = await amplitude();
  // The browser sends one keydown; the page's SDL repeats it: the first repeat after 100 ms and
  // then, polled once a frame at 60 Hz with a 20 ms interval, one every second frame.
  await page.keyboard.down('ArrowDown');
  await new Promise((r) => setTimeout(r, 600));
  await page.keyboard.up('ArrowDown');
  await new Promise((r) => setTimeout(r, 100));
  const presses = ((await amplitude()) - before) / 5;
  assert.ok(presses >= 10 && presses <= 17, `${presses} presses from one held Down of 600 ms`);
  const settled = await amplitude();
  await new Promise((r) => setTimeout(r, 200));
  assert.equal(await amplitude(), settled, 'the repeat ends with the key');

  const speed = () => page.evaluate(() => window.copperline.engine._web_star_speed());
  const slowest = await speed();
  const box = await page.$eval('#screen', (c) => {
    const r = c.getBoundingClientRect();
    return [r.left, r.top, r.width];
  });
  await page.mouse.move(box[0] + 10, box[1] + 100);
  for (let x = 10; x <= 610; x += 40) await page.mouse.move(box[0] + (x * box[2]) / 640, box[1] + 100);
  await page.waitForFunction((s) => window.copperline.engine._web_star_speed() > s, {}, slowest);
  await page.close();
});

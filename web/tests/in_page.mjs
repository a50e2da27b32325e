// in_page.mjs -- what the browser tests read off a page: the canvas against a PNG, a show's n-th
// frame, whether the music is heard, and a file it offers for download.
import path from 'node:path';

// Runs in the page (page.evaluate): the canvas's red, green and blue against a PNG's, with the size
// of the PNG, the number of pixels that differ and the first of them.
export async function compare_with_png(png) {
  const bytes = await (await fetch(png)).blob();
  const bitmap = await createImageBitmap(bytes, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
  const expected = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
  expected.drawImage(bitmap, 0, 0);
  const want = expected.getImageData(0, 0, 640, 480).data;
  const canvas = document.getElementById('screen');
  const have = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
  let differing = 0;
  let first = null;
  for (let i = 0; i < want.length; i += 4)
    if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) {
      differing += 1;
      first ??= {
        x: (i / 4) % 640,
        y: Math.floor(i / 4 / 640),
        want: [...want.slice(i, i + 3)],
        have: [...have.slice(i, i + 3)],
      };
    }
  return { size: [bitmap.width, bitmap.height], differing, first };
}

// Each show's n-th presented frame, kept as RGBA bytes in window.kept_frames by show: the engine
// presents every frame through putImageData, so the count since a show started is the frame number
// the test mode counts to.
export function keep_frame(page, n) {
  return page.evaluate((n) => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    let show = -1;
    let presented = 0;
    window.kept_frames = {};
    CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
      put.call(this, image, ...rest);
      if (show !== window.copperline.shows) {
        show = window.copperline.shows;
        presented = 0;
      }
      if (++presented === n) window.kept_frames[show] = Array.from(this.getImageData(0, 0, 640, 480).data);
    };
  }, n);
}

// Resolves once the page's analyser hears something; throws after timeout_ms of silence.
export function audible(page, timeout_ms) {
  return page.waitForFunction(
    () => {
      const analyser = window.copperline.analyser;
      const samples = new Float32Array(analyser.fftSize);
      analyser.getFloatTimeDomainData(samples);
      return samples.some((v) => Math.abs(v) > 1e-3);
    },
    { timeout: timeout_ms, polling: 50 },
  );
}

// The download a click on selector starts, once the browser has written it whole into folder.
export async function download(browser, page, selector, folder) {
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', {
    behavior: 'allow',
    downloadPath: folder,
    eventsEnabled: true,
    browserContextId: page.browserContext().id, // undefined for the default context
  });
  const done = new Promise((resolve, reject) =>
    session.on('Browser.downloadProgress', (e) => {
      if (e.state === 'completed') resolve();
      else if (e.state === 'canceled') reject(new Error('the download was canceled'));
    }),
  );
  const named = new Promise((resolve) => session.on('Browser.downloadWillBegin', (e) => resolve(e.suggestedFilename)));
  await page.click(selector);
  await done;
  return path.join(folder, await named);
}

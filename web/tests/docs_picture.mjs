// docs_picture.mjs -- docs/web.png, the page as a viewer first sees it running: headless chromium at
// 800 × 640, the show started from the cover and a few seconds in. A tool, not a test.
// Run as: node web/tests/docs_picture.mjs WEB_BUILD PICTURE (make web builds WEB_BUILD)
import path from 'node:path';
import { serve } from './serve.mjs';
import { launch_chromium } from './browser.mjs';

const [web_build, picture] = process.argv.slice(2).map((p) => path.resolve(p));
// The frame the picture is taken at: the logo up, the big scroller's wave across it.
const shown_frame = 200;

const server = await serve({ '/': web_build });
const browser = await launch_chromium();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 640 });
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => window.copperline.state === 'cover');
  await page.click('#cover');
  // Each step keeps its start and end: two entries a frame.
  await page.waitForFunction((n) => window.copperline.steps.length >= 2 * n, {}, shown_frame);
  await page.mouse.move(0, 0); // no hover on the page's controls
  await page.screenshot({ path: picture });
} finally {
  await browser.close();
  await server.close();
}

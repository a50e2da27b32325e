// browser.mjs -- Debian's chromium, headless, driven by puppeteer-core; never a downloaded browser.
import puppeteer from 'puppeteer-core';

export function launch_chromium() {
  const args = ['--headless=new', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
}

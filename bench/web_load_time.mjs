// SPDX-License-Identifier: GPL-2.0-or-later
// How long the page takes in headless Chromium from load to its first picture (the live show)
// and to its final picture (the whole show scripted, `?fast`), each a median over fresh tabs,
// beside the render tool's whole show as a process, the three measured in turns.
// Usage: node bench/web_load_time.mjs SITE_DIR RENDER_TOOL [LOADS]   (run by bench/figures)
import { spawnSync } from 'node:child_process';

import { launchBrowser } from '../tests/web/browsers.mjs';
import { serveFolder } from '../tests/web/static_server.mjs';

const [siteDir, renderTool, loads = '7'] = process.argv.slice(2);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Milliseconds from the navigation's start to the page's picture, once `ready` holds.
async function pictureTime(browser, address, ready) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  try {
    const page = await context.newPage();
    await page.goto(address);
    await page.waitForFunction(ready, undefined, { timeout: 30000 });
    return await page.evaluate(() => window.turfomaximatic.firstPictureMilliseconds);
  } finally {
    await context.close();
  }
}

function processTime() {
  const started = performance.now();
  const run = spawnSync(renderTool, ['--scenes', '/dev/null'], { stdio: ['ignore', 'ignore', 'pipe'] });
  if (run.status !== 0) throw new Error(`${renderTool} --scenes failed: ${run.stderr}`);
  return performance.now() - started;
}

async function main() {
  const server = await serveFolder(siteDir);
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await launchBrowser('chromium', { autoplay: true });
  const kinds = {
    live: () => pictureTime(browser, base, () => window.turfomaximatic.firstPictureMilliseconds !== undefined),
    scripted: () => pictureTime(browser, `${base}?fast`, () => document.documentElement.dataset.show === 'ended'),
    anchor: async () => processTime(),
  };
  const results = { live: [], scripted: [], anchor: [] };
  try {
    for (const kind of Object.keys(kinds)) await kinds[kind]();  // a first load only warms the caches
    for (let round = 0; round < Number(loads); round += 1) {
      for (const [kind, measure] of Object.entries(kinds)) results[kind].push(await measure());
    }
  } finally {
    await browser.close();
    server.close();
  }
  const milliseconds = (kind) => `${median(results[kind]).toFixed(0)} ms`;
  const ratio = (kind) => (median(results[kind]) / median(results.anchor)).toFixed(2);
  console.log(`from load to the first picture (live): ${milliseconds('live')}, ${ratio('live')} × the anchor`);
  console.log(`from load to the final picture (?fast, the whole show): ${milliseconds('scripted')}, ` +
              `${ratio('scripted')} × the anchor`);
  console.log(`anchor: the render tool's --scenes, the whole show as a process: ${milliseconds('anchor')} ` +
              `(medians of ${loads} loads each, taken in turns)`);
}

await main();

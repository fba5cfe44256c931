// SPDX-License-Identifier: GPL-2.0-or-later
// What the web page costs Chromium while the show plays live, beside what the same show costs
// as its MP4 in a <video> element: CPU time of the renderer process (and of the whole browser)
// as a share of one core, the two measured in turns, each round on a fresh tab. With --paused,
// what the page costs playing and then paused instead: its CPU time and how often it wakes.
// Usage: node bench/web_page_cost.mjs SITE_DIR SHOW_MP4 [ROUNDS [SECONDS]]
//        node bench/web_page_cost.mjs --paused SITE_DIR [ROUNDS [SECONDS]]
//        (run by bench/web-page-cost, which builds what it needs)
import { readdirSync, readFileSync, symlinkSync, writeFileSync, mkdtempSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { serveFolder } from '../tests/web/static_server.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const paused = process.argv[2] === '--paused';
const [siteDir, video, rounds = '3', seconds = paused ? '10' : '20'] = paused
  ? [process.argv[3], null, ...process.argv.slice(4)]
  : process.argv.slice(2);
const kTicksPerSecond = 100;  // USER_HZ on Linux
const kWarmUpMilliseconds = 3000;

// The site's files and the video, with a page that plays it, in one folder to serve.
function servedFolder() {
  const folder = mkdtempSync(join(tmpdir(), 'turfo-web-cost-'));
  for (const file of readdirSync(siteDir)) symlinkSync(resolve(siteDir, file), join(folder, file));
  if (!video) return folder;
  symlinkSync(resolve(video), join(folder, 'show.mp4'));
  writeFileSync(join(folder, 'video.html'),
                '<!DOCTYPE html><html><body style="margin:0;background:#000">' +
                '<video src="show.mp4" autoplay style="width:100vw;height:100vh"></video></body></html>');
  return folder;
}

// CPU ticks (user and system) of each process under `root`, by pid, with its kind.
function processTicks(root) {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      const cmdline = readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      const kind = /--type=(\w+)/.exec(cmdline)?.[1] ?? 'browser';
      ticks.set(Number(entry), { kind, ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // A process that ended meanwhile.
    }
  }
  const under = (pid) => {
    for (let at = pid; at > 1; at = parents.get(at) ?? 0) if (at === root) return true;
    return false;
  };
  return new Map([...ticks].filter(([pid]) => under(pid)));
}

// Shares of one core over `seconds`: the renderers' and the whole browser's.
async function measure(root, milliseconds) {
  const before = processTicks(root);
  const started = performance.now();
  await sleep(milliseconds);
  const after = processTicks(root);
  const elapsed = (performance.now() - started) / 1000;
  let renderer = 0;
  let all = 0;
  for (const [pid, { kind, ticks }] of after) {
    const used = (ticks - (before.get(pid)?.ticks ?? 0)) / kTicksPerSecond;
    all += used;
    if (kind === 'renderer') renderer += used;
  }
  return { renderer: (100 * renderer) / elapsed, all: (100 * all) / elapsed };
}

// The browser's own process: the Chromium this script started.
function browserProcess() {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const cmdline = readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      if (parent === process.pid && cmdline.includes('chrom')) return Number(entry);
    } catch {
      // A process that ended meanwhile.
    }
  }
  throw new Error('the browser process is not a child of this one');
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function launch() {
  return chromium.launch({
    executablePath: process.env.TURFO_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: process.getuid() !== 0,
    args: ['--autoplay-policy=no-user-gesture-required', '--disable-gpu', '--no-first-run',
           '--disable-background-networking', '--disable-component-update'],
  });
}

// The page a few seconds into the show, playing and then paused, in the same tab: its CPU
// shares, and the worklet's reports that reached it and its own wakes a second (where the page
// counts them).
async function measurePaused(browser, root, base) {
  const results = { playing: [], paused: [] };
  for (let round = 0; round < Number(rounds); round += 1) {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const tab = await context.newPage();
    await tab.goto(`${base}index.html`);
    await tab.waitForFunction(() => window.turfomaximatic.live?.audibleUnit > 0);
    const counts = () => tab.evaluate(() => window.turfomaximatic.live);
    const measureAs = async (name) => {
      await sleep(kWarmUpMilliseconds);
      const before = await counts();
      const shares = await measure(root, Number(seconds) * 1000);
      const after = await counts();
      const perSecond = (count) => (after[count] - before[count]) / Number(seconds);
      results[name].push({ ...shares, reports: perSecond('reports'), wakes: perSecond('wakes') });
    };
    await measureAs('playing');
    await tab.keyboard.press('Pause');
    await tab.waitForFunction(() => document.documentElement.dataset.show === 'paused');
    await measureAs('paused');
    await context.close();
  }
  for (const [name, measured] of Object.entries(results)) {
    const mid = (count) => median(measured.map((result) => result[count]));
    const counted = Number.isNaN(mid('wakes')) ? 'the page counts no wakes'
      : `${mid('reports').toFixed(1)} reports of the worklet and ${mid('wakes').toFixed(1)} wakes of the page a second`;
    console.log(`the page, ${name}: ${mid('renderer').toFixed(1)} % of a core in the renderer, ` +
                `${mid('all').toFixed(1)} % in the whole browser; ${counted}`);
  }
  console.log(`(medians of ${rounds} rounds of ${seconds} s each)`);
}

async function main() {
  const server = await serveFolder(servedFolder());
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  const root = browserProcess();
  if (paused) {
    await measurePaused(browser, root, base);
    await browser.close();
    server.close();
    return;
  }
  const playing = {
    page: (page) => page.waitForFunction(() => window.turfomaximatic.live?.audibleUnit > 0),
    video: (page) => page.waitForFunction(() => document.querySelector('video').currentTime > 0.5),
  };
  const results = { page: [], video: [] };
  for (let round = 0; round < Number(rounds); round += 1) {
    for (const [name, address] of [['page', 'index.html'], ['video', 'video.html']]) {
      const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
      const tab = await context.newPage();
      await tab.goto(base + address);
      await playing[name](tab);
      await sleep(kWarmUpMilliseconds);
      results[name].push(await measure(root, Number(seconds) * 1000));
      await context.close();
    }
  }
  await browser.close();
  server.close();
  const line = (name) => {
    const renderer = median(results[name].map((r) => r.renderer));
    const all = median(results[name].map((r) => r.all));
    return { renderer, text: `${renderer.toFixed(1)} % of a core in the renderer, ${all.toFixed(1)} % in the whole browser` };
  };
  const page = line('page');
  const shown = line('video');
  console.log(`the page, playing live:   ${page.text}`);
  console.log(`the MP4 in a <video>:     ${shown.text}`);
  console.log(`the page's renderer costs ${(page.renderer / shown.renderer).toFixed(2)} times the video's ` +
              `(medians of ${rounds} rounds of ${seconds} s, taken in turns)`);
}

await main();

// SPDX-License-Identifier: GPL-2.0-or-later
// The web edition checked in a headless browser (Chromium, or Firefox: TURFO_BROWSER) against the
// native render tool.
// Usage: node site_checks.mjs CHECK SITE_DIR RENDER_TOOL WORK_DIR
//   CHECK is one of: scripted-logs, scripted-pictures, bad-parameters, live-clock, start-overlay,
//   silent-clock, and the page's own checks of page_checks.mjs
// Exits 0 when the check holds, 1 with the reasons when not, 77 when the site is not built.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { launchBrowser } from './browsers.mjs';
import { calmChecks } from './calm_checks.mjs';
import { kPausedWakes, pageChecks } from './page_checks.mjs';
import { readPng } from './png_reader.mjs';
import { announceShow, watchShow } from './show_watch.mjs';
import { serveFolder } from './static_server.mjs';

const [check, siteDir, renderTool, workDir] = process.argv.slice(2);
const kUnitsPerSecond = 1193180 / 2048;

const failures = [];
function expect(condition, what) {
  if (!condition) failures.push(what);
}

function render(args) {
  execFileSync(renderTool, args, { stdio: ['ignore', 'ignore', 'inherit'] });
}

// --- The browser --------------------------------------------------------------------------------

// TURFO_BROWSER names the browser the check runs in (browsers.mjs), Chromium unless it says.
const kBrowser = process.env.TURFO_BROWSER || 'chromium';

let browser = null;

// Opens `address` in a page of its own and runs `body` on it; errors in the page fail the check
// unless `failing` says the page is meant to fail. `options` are the browser context's (a
// viewport, touch); `init` runs in the page before its own scripts.
async function withPage(address, body, { init, failing = false, ...options } = {}) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, ...options });
  try {
    await context.addInitScript(announceShow);
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    shows.set(page, watchShow(page));
    const problems = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    await page.goto(address);
    try {
      await body(page);
    } catch (error) {
      // A check that gives up (a wait that timed out) says what the page had come to.
      const state = await page.evaluate(() => ({
        show: document.documentElement.dataset.show,
        notice: document.getElementById('notice')?.textContent,
      })).catch(() => ({ show: '?' }));
      const seen = `the show is '${state.show}', the notice '${state.notice ?? ''}'`;
      throw new Error(`${error.message} (${address}: ${seen}; ${problems.join('; ') || 'no page error'})`,
                      { cause: error });
    }
    if (!failing) failures.push(...problems);
  } finally {
    await context.close();
  }
}

// Each open page's announced show state (show_watch.mjs).
const shows = new WeakMap();

// A browser starting its sound on a busy machine may take many seconds before the show plays;
// the checks wait for a state, they do not time it.
const waitForShow = (page, states, timeout = 60000) => shows.get(page).waitFor(states, timeout);

// --- Scripted mode ------------------------------------------------------------------------------

// Key scripts that take the show down each of its paths: none, a space pending from the boot
// screen, a space during the growth, one pending before the greetings, and letters, arrows and
// a modifier alone during pauses.
const kKeyScripts = [
  [],
  ['400:space'],
  ['30000:space'],
  ['100000:space'],
  ['2000:a', '12000:left', '12500:up', '14000:shift', '15000:z', '16000:7', '60500:down'],
];

async function scriptedLogs(base) {
  for (const keys of kKeyScripts) {
    const scenes = join(workDir, 'scenes.tsv');
    const sound = join(workDir, 'sound.tsv');
    render([...keys.flatMap((key) => ['--key', key]), '--scenes', scenes, '--sound', sound]);
    const address = `${base}index.html?keys=${keys.join(',')}&fast`;
    await withPage(address, async (page) => {
      await waitForShow(page, ['ended', 'stopped', 'refused']);
      const got = await page.evaluate(() => ({
        show: document.documentElement.dataset.show,
        sceneLog: window.turfomaximatic.sceneLog,
        soundLog: window.turfomaximatic.soundLog,
      }));
      const name = keys.join(',') || 'no keys';
      expect(got.show === 'ended', `${name}: the page says '${got.show}', not 'ended'`);
      expect(got.sceneLog === readFileSync(scenes, 'utf8'), `${name}: the scene log differs`);
      expect(got.soundLog === readFileSync(sound, 'utf8'), `${name}: the sound log differs`);
    });
  }
}

// Units across the show, the end (the Text40 farewell) and far beyond it.
const kPictureUnits = [0, 5000, 11900, 13152, 20000, 40000, 60400, 75000, 95000, 110000, 119500,
                       120829, 500000];

async function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: canvas.width, height: canvas.height, rgba: Array.from(rgba) };
  });
}

function firstDifference(png, canvas) {
  if (png.width !== canvas.width || png.height !== canvas.height) {
    return `size ${canvas.width}x${canvas.height}, expected ${png.width}x${png.height}`;
  }
  for (let pixel = 0; pixel < png.width * png.height; pixel += 1) {
    for (let channel = 0; channel < 3; channel += 1) {
      if (png.rgb[pixel * 3 + channel] !== canvas.rgba[pixel * 4 + channel]) {
        return `pixel (${pixel % png.width}, ${Math.floor(pixel / png.width)}) differs`;
      }
    }
    if (canvas.rgba[pixel * 4 + 3] !== 255) return `pixel ${pixel} is not opaque`;
  }
  return null;
}

async function scriptedPictures(base) {
  for (const unit of kPictureUnits) {
    const file = join(workDir, `at-${unit}.png`);
    render(['--scale', 'raw', '--png-at', `${unit}:${file}`, '--key', '90000:k']);
    await withPage(`${base}index.html?fast&stop=${unit}&keys=90000:k`, async (page) => {
      await waitForShow(page, ['ended', 'stopped', 'refused']);
      const state = await page.evaluate(() => document.documentElement.dataset.show);
      expect(state === (unit >= 120829 ? 'ended' : 'stopped'), `unit ${unit}: the page says '${state}'`);
      const difference = firstDifference(readPng(file), await canvasPixels(page));
      expect(difference === null, `unit ${unit}: ${difference}`);
    });
  }
}

const kBadParameters = [
  ['?fast&keys=5:tab', "key '5:tab': unknown key 'tab'; KEY is enter, shift, space, up, left, right, down, or one lowercase letter or digit"],
  ['?fast&keys=5x:a', "key '5x:a': UNIT must be a whole number from 0 to 1000000000"],
  ['?fast&keys=5:a,', 'keys end with a comma: UNIT:KEY is missing after it'],
  ['?fast&stop=soon', "stop 'soon': UNIT must be a whole number from 0 to 1000000000"],
  ['?fast&stop=-1', "stop '-1': UNIT must be a whole number from 0 to 1000000000"],
  ['?fast=1', "fast takes no value (given '1')"],
  ['?fast&keys=1:a&keys=2:b', 'keys is given more than once'],
  ['?keys=5:space', 'keys and stop belong to the scripted mode: add &fast to the address'],
  // A NUL or another character outside the grammar is the value's own, not its end.
  ['?fast&keys=0:space%00,9999:notakey', "key '0:space\\x00': unknown key 'space\\x00'; KEY is enter, shift, space, up, left, right, down, or one lowercase letter or digit"],
  ['?fast&stop=5000%00junk', "stop '5000\\x00junk': UNIT must be a whole number from 0 to 1000000000"],
  ['?fast&stop=%EF%BC%95', "stop '\uFF15': UNIT must be a whole number from 0 to 1000000000"],
  ['?fast=%00', "fast takes no value (given '\\x00')"],
  ['?fast=%1F%7F', "fast takes no value (given '\\x1F\\x7F')"],
  ['?fast&keys=5:a%0A6:b', "key '5:a\\x0A6:b': unknown key 'a\\x0A6:b'; KEY is enter, shift, space, up, left, right, down, or one lowercase letter or digit"],
];

async function badParameters(base) {
  for (const [query, message] of kBadParameters) {
    await withPage(`${base}index.html${query}`, async (page) => {
      await waitForShow(page, ['refused', 'ended', 'stopped', 'playing', 'waiting']);
      const got = await page.evaluate(() => ({
        show: document.documentElement.dataset.show,
        notice: document.getElementById('notice').textContent,
        visible: !document.getElementById('notice').hidden,
        ran: window.turfomaximatic.sceneLog !== undefined || window.turfomaximatic.live !== undefined,
      }));
      expect(got.show === 'refused' && got.visible, `${query}: not refused ('${got.show}')`);
      expect(got.notice === message, `${query}: says '${got.notice}'`);
      expect(!got.ran, `${query}: something ran`);
    });
  }
}

// A key script far longer than the module's stack (the 138,688 keys of 1.3 MB of a probe) runs
// as the render tool runs it from a file.
async function longKeys(base) {
  const keys = Array.from({ length: 138688 }, (_, i) => `${i * 7}:${'abcdefghij'[i % 10]}`);
  const file = join(workDir, 'keys.txt');
  writeFileSync(file, `${keys.join('\n')}\n`);
  const scenes = join(workDir, 'scenes.tsv');
  render(['--keys', file, '--scenes', scenes]);
  await withPage(`${base}index.html?fast&keys=${keys.join(',')}`, async (page) => {
    await waitForShow(page, ['ended', 'stopped', 'refused', 'failed']);
    const got = await page.evaluate(() => ({
      show: document.documentElement.dataset.show,
      sceneLog: window.turfomaximatic.sceneLog,
    }));
    expect(got.show === 'ended', `the page says '${got.show}', not 'ended'`);
    expect(got.sceneLog === readFileSync(scenes, 'utf8'), 'the scene log differs from the render tool\'s');
  });
}

// --- Live mode ----------------------------------------------------------------------------------

const liveState = (page) =>
  page.evaluate(() => ({ now: performance.now(), ...window.turfomaximatic.live }));

// A few seconds on the audio clock: sound without gaps, the clock keeping real time, show time
// just ahead of it; then a space during the boot screen ends the show at the growth, and the
// play-again control starts it afresh.
async function liveClock(base) {
  await withPage(`${base}index.html`, async (page) => {
    await waitForShow(page, ['playing']);
    await page.waitForFunction(() => window.turfomaximatic.live?.renderedSamples > 0);
    const first = await liveState(page);
    await page.waitForTimeout(4000);
    await page.keyboard.press('Space');
    await page.waitForTimeout(1000);
    const second = await liveState(page);
    const audioSeconds = (second.renderedSamples - first.renderedSamples) / second.sampleRate;
    const wallSeconds = (second.now - first.now) / 1000;
    expect(Math.abs(audioSeconds / wallSeconds - 1) < 0.01,
           `audio clock ran ${audioSeconds.toFixed(3)} s in ${wallSeconds.toFixed(3)} s`);
    const shownUnits = second.audibleUnit - first.audibleUnit;
    expect(Math.abs(shownUnits / (audioSeconds * kUnitsPerSecond) - 1) < 0.01,
           `show time moved ${shownUnits} units in ${audioSeconds.toFixed(3)} s of sound`);
    for (const state of [first, second]) {
      const lead = state.showUnit - state.audibleUnit;
      expect(lead >= 0 && lead <= 0.06 * kUnitsPerSecond + 2, `show time leads by ${lead} units`);
    }
    expect(second.underruns === 0, `${second.underruns} blocks of the sound came too late`);
    expect(second.peak > 0.05, `the sound peaks at ${second.peak}`);
    await waitForShow(page, ['ended'], 60000);
    const end = await page.evaluate(() => window.turfomaximatic.endUnit);
    expect(end < 54506, `the show ended at unit ${end}, not during the growth`);
    expect(!(await page.isHidden('#again')), 'no play-again control at the end');
    // Play again: the show starts afresh from time 0.
    await page.click('#again');
    await waitForShow(page, ['playing']);
    await page.waitForTimeout(1000);
    const again = await liveState(page);
    expect(again.audibleUnit > 0 && again.audibleUnit < 2 * kUnitsPerSecond,
           `played again, the show is at unit ${again.audibleUnit}`);
    expect(await page.isHidden('#again'), 'the play-again control stays while the show plays');
  });
}

// Where Web Audio is missing the show runs silent on the page's clock, and the page says so;
// paused, the clock stands and the page sleeps until resumed.
async function silentClock(base) {
  const withoutWebAudio = () => {
    delete window.AudioContext;
    delete window.webkitAudioContext;
  };
  await withPage(`${base}index.html`, async (page) => {
    await waitForShow(page, ['playing']);
    await page.waitForFunction(() => window.turfomaximatic.live?.audibleUnit > 0);
    const first = await liveState(page);
    await page.waitForTimeout(3000);
    const second = await liveState(page);
    const units = second.audibleUnit - first.audibleUnit;
    const expected = ((second.now - first.now) / 1000) * kUnitsPerSecond;
    expect(Math.abs(units / expected - 1) < 0.01, `show time moved ${units} units, not ${expected}`);
    const notice = await page.textContent('#notice');
    expect(notice === 'Web Audio is not available here: the show runs silent.', `says '${notice}'`);
    await page.keyboard.press('Pause');
    await waitForShow(page, ['paused']);
    await page.waitForTimeout(300);
    const paused = await liveState(page);
    await page.waitForTimeout(2000);
    const stood = await liveState(page);
    expect(stood.audibleUnit === paused.audibleUnit, 'paused, the silent show moves on');
    expect(stood.wakes - paused.wakes <= kPausedWakes, `over 2 s of pause the page woke ${stood.wakes - paused.wakes} times`);
    await page.keyboard.press('Pause');
    await waitForShow(page, ['playing']);
    await page.waitForTimeout(1000);
    const resumed = await liveState(page);
    expect(resumed.audibleUnit > stood.audibleUnit + kUnitsPerSecond / 2, 'resumed, the silent show stands still');
  }, { init: withoutWebAudio });
}

// Without the autoplay permission the context waits for a gesture: the overlay says so and a
// click starts the show at time 0.
async function startOverlay(base) {
  await withPage(`${base}index.html`, async (page) => {
    await waitForShow(page, ['waiting']);
    expect(await page.isVisible('#start'), 'no start overlay');
    expect(/click or press enter to start/i.test(await page.textContent('#start')), 'overlay text');
    await page.waitForTimeout(500);
    const before = await page.evaluate(() => window.turfomaximatic.live);
    expect(before === undefined, 'the show started before the click');
    await page.click('#start');
    await waitForShow(page, ['playing']);
    await page.waitForFunction(() => window.turfomaximatic.live?.renderedSamples > 48000);
    expect(await page.isHidden('#start'), 'the overlay stays after the click');
  });
}

// --- The sound after a fast-forward and around a pause ---------------------------------------

const kSampleRate = 48000;

// What an unbroken run from time 0 plays from sample `from` on, `count` samples: the worklet's
// own synthesis (the site's synth.wasm) given every change of the render tool's sound log.
async function unbrokenSound(from, count) {
  const soundLog = join(workDir, 'sound.tsv');
  render(['--sound', soundLog]);
  const imports = {
    wasi_snapshot_preview1: { proc_exit() { throw new Error('the synthesis stopped'); } },
    env: { emscripten_notify_memory_growth() {} },
  };
  const { instance } = await WebAssembly.instantiate(readFileSync(join(siteDir, 'synth.wasm')), imports);
  const synth = instance.exports;
  if (synth._initialize) synth._initialize();
  synth.turfo_synth_open(kSampleRate);
  synth.turfo_synth_prelude(0);
  synth.turfo_synth_take_over(0);
  const kinds = { Tone: 0, Gap: 1 };
  for (const line of readFileSync(soundLog, 'utf8').trim().split('\n').slice(1)) {
    const [unit, kind, frequency, length] = line.split('\t');
    synth.turfo_synth_change(Number(unit), kinds[kind], Number(frequency), Number(length));
  }
  const samples = new Float32Array(count);
  const kEveryChange = 1e9;
  for (let at = 0; at < from + count;) {
    const ready = synth.turfo_synth_render(kEveryChange, Math.min(4096, from + count - at));
    const block = new Float32Array(synth.memory.buffer, synth.turfo_synth_samples(), ready);
    for (let i = 0; i < ready; i += 1) if (at + i >= from) samples[at + i - from] = block[i];
    at += ready;
  }
  return samples;
}

// The largest difference between `played` and `expected` over the length of `played`.
function largestDifference(played, expected) {
  let largest = 0;
  for (let i = 0; i < played.length; i += 1) largest = Math.max(largest, Math.abs(played[i] - expected[i]));
  return largest;
}

const peakOf = (samples) => samples.reduce((peak, sample) => Math.max(peak, Math.abs(sample)), 0);

// Started at a moment by the fast-forward, the page plays on with the samples of an unbroken run
// (a second of them, from the first the worklet plays); paused and resumed, it plays the same
// samples with one silence between. The second moment is one where the sound is loud.
async function liveSound(base) {
  for (const moment of ['t=1:00', 'scene=greetingsScene']) {
    await withPage(`${base}index.html?${moment}`, async (page) => {
      await waitForShow(page, ['playing']);
      const played = await page.evaluate(() => window.turfomaximatic.captureSound(48000));
      // Enough for the pause's two seconds after this one.
      const expected = await unbrokenSound(played.from, 6 * kSampleRate);
      const difference = largestDifference(played.samples, expected);
      expect(difference < 1e-6, `${moment}: the sound differs from an unbroken run's by ${difference}`);
      if (moment.startsWith('scene')) {
        expect(peakOf(expected.subarray(0, kSampleRate)) > 0.05, `${moment}: no sound to compare`);
        await pausedSound(page, played.from, expected, moment);
      }
    });
  }
}

// Two seconds played around a pause of half a second: the unbroken run's samples up to the
// pause, zeros, then the unbroken run's samples on from where the pause began. `expected`
// holds the unbroken run's from sample `expectedFrom` on.
async function pausedSound(page, expectedFrom, expected, moment) {
  const capture = page.evaluate(() => window.turfomaximatic.captureSound(96000));
  await page.waitForTimeout(300);
  await page.keyboard.press('Pause');
  await page.waitForTimeout(500);
  await page.keyboard.press('Pause');
  const played = await capture;
  const reference = expected.subarray(played.from - expectedFrom);
  let paused = 0;
  while (paused < played.samples.length && Math.abs(played.samples[paused] - reference[paused]) < 1e-6) paused += 1;
  let silence = paused;
  while (silence < played.samples.length && played.samples[silence] === 0) silence += 1;
  const pauseSamples = silence - paused;
  expect(pauseSamples > 0.3 * kSampleRate && pauseSamples < 0.8 * kSampleRate,
         `${moment}: the pause was ${pauseSamples} samples of silence`);
  const after = played.samples.slice(silence);
  const difference = largestDifference(after, reference.subarray(paused));
  expect(after.length > 0.5 * kSampleRate && difference < 1e-6,
         `${moment}: after the pause the sound differs from the unpaused run's by ${difference}`);
}

const kChecks = {
  'scripted-logs': { run: scriptedLogs, autoplay: false },
  'scripted-pictures': { run: scriptedPictures, autoplay: false },
  'bad-parameters': { run: badParameters, autoplay: true },
  'long-keys': { run: longKeys, autoplay: false },
  'live-clock': { run: liveClock, autoplay: true },
  'start-overlay': { run: startOverlay, autoplay: false },
  'silent-clock': { run: silentClock, autoplay: false },
  'live-sound': { run: liveSound, autoplay: true },
};
Object.assign(kChecks, pageChecks({ withPage, waitForShow, expect, render, siteDir, workDir }));
Object.assign(kChecks, calmChecks({ withPage, waitForShow, expect }));

async function main() {
  if (!kChecks[check]) {
    console.error(`unknown check '${check}'; checks: ${Object.keys(kChecks).join(', ')}`);
    return 2;
  }
  if (!existsSync(join(siteDir, 'index.html'))) {
    console.log(`no site in ${siteDir}: build it with tools/web --no-serve`);
    return 77;
  }
  mkdirSync(workDir, { recursive: true });
  const server = await serveFolder(siteDir);
  browser = await launchBrowser(kBrowser, { ...kChecks[check], workDir });
  try {
    await kChecks[check].run(`http://127.0.0.1:${server.address().port}/`);
  } finally {
    await browser.close();
    server.close();
  }
  for (const failure of failures) console.error(`FAIL ${check}: ${failure}`);
  return failures.length === 0 ? 0 : 1;
}

process.exitCode = await main();

// SPDX-License-Identifier: GPL-2.0-or-later
// The browsers the web checks run in, each behind the same small interface: Playwright's own
// contexts and pages for Chromium, and the same calls made through puppeteer-core and WebDriver
// BiDi for the system's Firefox. A check written against the calls below runs in either.
//
//   launchBrowser(name, { autoplay, workDir }) -> browser
//   browser.newContext({ viewport, hasTouch, isMobile, reducedMotion }) -> context;
//   browser.close() (touch and reduced motion are emulated in Chromium only)
//   context.addInitScript(fn), context.newPage() -> page, context.close()
//   page: goto, on('pageerror'), evaluate(fn, arg), $eval, $$eval,
//         waitForFunction(fn, arg, { timeout }), waitForTimeout, keyboard.press, click, focus,
//         textContent, inputValue, getAttribute, isHidden, isVisible, screenshot({ clip, type }), addScriptTag, mouse.move, viewportSize, request.get,
//         locator(selector).boundingBox(); tap in Chromium only.
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const require = createRequire(import.meta.url);

export const kBrowsers = ['chromium', 'firefox'];

// --- Chromium, through Playwright ----------------------------------------------------------

// Headless with a fresh profile of Playwright's own; `autoplay` lets sound start without a
// gesture.
function launchChromium({ autoplay }) {
  const { chromium } = require('playwright-core');
  const args = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ];
  if (autoplay) args.push('--autoplay-policy=no-user-gesture-required');
  return chromium.launch({
    executablePath: process.env.TURFO_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: process.getuid() !== 0,
    args,
  });
}

// --- Firefox, through puppeteer-core and WebDriver BiDi -----------------------------------

// Firefox plays Web Audio only into a sound server: a private PulseAudio with a sink that
// plays into nothing, for as long as the browser runs.
async function startSoundServer(workDir) {
  const runtime = join(workDir, 'pulse');
  mkdirSync(runtime, { recursive: true, mode: 0o700 });
  const server = spawn('pulseaudio', ['--daemonize=no', '--exit-idle-time=-1', '--disallow-exit', '-n',
    '--load=module-null-sink sink_name=checks', '--load=module-native-protocol-unix'],
  { env: { ...process.env, XDG_RUNTIME_DIR: runtime, HOME: runtime }, stdio: 'ignore' });
  await new Promise((resolve, reject) => {
    server.once('spawn', resolve);
    server.once('error', (error) => reject(new Error(`pulseaudio: ${error.message}`)));
  });
  // The server is ready once its socket is there.
  const { existsSync } = await import('node:fs');
  for (let tries = 0; tries < 100 && !existsSync(join(runtime, 'pulse', 'native')); tries += 1) {
    await sleep(50);
  }
  return { runtime, stop: () => server.kill() };
}

// Playwright's key names as puppeteer presses them: "Control+ArrowRight" holds Control; Space
// is its character, and Enter the main keyboard's Return key (WebDriver's Enter is the keypad's).
const kPuppeteerKeys = { Space: ' ', Enter: '\uE006' };

async function pressKeys(keyboard, keys) {
  const parts = keys.split('+');
  const key = parts.pop();
  for (const modifier of parts) await keyboard.down(modifier);
  await keyboard.press(kPuppeteerKeys[key] ?? key);
  for (const modifier of parts.reverse()) await keyboard.up(modifier);
}

// A puppeteer page with the calls the checks make of a Playwright page.
function playwrightLike(page, viewport) {
  const visible = (selector) =>
    page.evaluate((wanted) => {
      const element = document.querySelector(wanted);
      if (!element) return false;
      const box = element.getBoundingClientRect();
      return getComputedStyle(element).visibility !== 'hidden' && box.width > 0 && box.height > 0;
    }, selector);
  return {
    goto: (address) => page.goto(address),
    on: (event, handler) => page.on(event, handler),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    $eval: (selector, fn, arg) => page.$eval(selector, fn, arg),
    $$eval: (selector, fn, arg) => page.$$eval(selector, fn, arg),
    waitForFunction: (fn, arg, options = {}) =>
      page.waitForFunction(fn, { timeout: options.timeout ?? 30000, polling: 100 }, arg),
    waitForTimeout: (milliseconds) => sleep(milliseconds),
    keyboard: { press: (keys) => pressKeys(page.keyboard, keys) },
    mouse: { move: (x, y) => page.mouse.move(x, y) },
    click: (selector) => page.click(selector),
    focus: (selector) => page.focus(selector),
    textContent: (selector) => page.$eval(selector, (element) => element.textContent),
    inputValue: (selector) => page.$eval(selector, (element) => element.value),
    getAttribute: (selector, name) =>
      page.$eval(selector, (element, wanted) => element.getAttribute(wanted), name),
    isVisible: visible,
    isHidden: async (selector) => !(await visible(selector)),
    screenshot: ({ clip, type }) => page.screenshot({ clip, type }),
    addScriptTag: (options) => page.addScriptTag(options),
    viewportSize: () => viewport,
    locator: (selector) => ({
      boundingBox: () =>
        page.$eval(selector, (element) => {
          const { x, y, width, height } = element.getBoundingClientRect();
          return { x, y, width, height };
        }),
    }),
    request: {
      get: async (address) => {
        const response = await fetch(address);
        const body = Buffer.from(await response.arrayBuffer());
        return { ok: () => response.ok, body: async () => body, json: async () => JSON.parse(body.toString()),
          headers: () => Object.fromEntries(response.headers) };
      },
    },
    tap: () => {
      throw new Error('touch is checked in Chromium only');
    },
  };
}

async function launchFirefox({ autoplay, workDir }) {
  const puppeteer = require('puppeteer-core');
  const sound = await startSoundServer(workDir);
  const prefs = autoplay
    ? { 'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0, 'media.autoplay.block-webaudio': false }
    : {};
  const firefox = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.TURFO_FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    extraPrefsFirefox: prefs,
    env: { ...process.env, XDG_RUNTIME_DIR: sound.runtime },
  });
  return {
    async newContext({ viewport = { width: 800, height: 600 } } = {}) {
      const context = await firefox.createBrowserContext();
      const scripts = [];
      return {
        addInitScript: (fn) => scripts.push(fn),
        async newPage() {
          const page = await context.newPage();
          await page.setViewport(viewport);
          for (const script of scripts) await page.evaluateOnNewDocument(script);
          return playwrightLike(page, viewport);
        },
        close: () => context.close(),
      };
    },
    async close() {
      await firefox.close();
      sound.stop();
    },
  };
}

// `name` is one of kBrowsers.
export function launchBrowser(name, options) {
  if (name === 'firefox') return launchFirefox(options);
  return launchChromium(options);
}

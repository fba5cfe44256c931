// SPDX-License-Identifier: GPL-2.0-or-later
// The page as a player, checked in headless Chromium: its controls by keyboard, pointer and
// touch, its layout, contrast and accessibility, how it introduces itself, and how it fails.
// site_checks.mjs runs these with its tools.
import { readFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { decodePng } from './png_reader.mjs';
import { serveFolder } from './static_server.mjs';

const require = createRequire(import.meta.url);

const kPhone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
const kUnitsPerSecond = 1193180 / 2048;
const kControlSize = 44;
const kSiteBudget = 150 * 1024;
// The policy the README gives for the site.
const kSitePolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";
// The most the worklet may report, and the page wake, over two seconds of a pause that has
// taken effect: a handful, where a playing page wakes about 47 times a second.
export const kPausedWakes = 4;

// --- Measuring pixels ------------------------------------------------------------------------

function luminance([r, g, b]) {
  const linear = (c) => {
    const v = c / 255;
    return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

function contrast(a, b) {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

const colourAt = (image, pixel) => {
  const at = pixel * image.channels;
  return [image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]];
};

// The most common colour of an image (a control's background) and the contrast of the pixel
// that stands out most from it (its text or icon).
function inkContrast(image) {
  const counts = new Map();
  for (let pixel = 0; pixel < image.width * image.height; pixel += 1) {
    const [r, g, b] = colourAt(image, pixel);
    const key = (r << 16) | (g << 8) | b;
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  const mostCommon = [...counts.entries()].sort((x, y) => y[1] - x[1])[0][0];
  const background = [mostCommon >> 16, (mostCommon >> 8) & 255, mostCommon & 255];
  let best = 1;
  for (const key of counts.keys()) {
    best = Math.max(best, contrast(background, [key >> 16, (key >> 8) & 255, key & 255]));
  }
  return best;
}

// A screenshot of `box` on the page, one pixel a CSS pixel.
const pixelsOf = async (page, box) =>
  decodePng(await page.screenshot({ clip: box, type: 'png', scale: 'css' }), 'the screenshot');

// The whole pixels of `image`, a screenshot of the page, inside `box`.
function cropped(image, box) {
  const left = Math.ceil(box.x);
  const top = Math.ceil(box.y);
  const width = Math.floor(box.x + box.width) - left;
  const height = Math.floor(box.y + box.height) - top;
  const row = width * image.channels;
  const pixels = new Uint8Array(row * height);
  for (let y = 0; y < height; y += 1) {
    const from = ((top + y) * image.width + left) * image.channels;
    pixels.set(image.pixels.subarray(from, from + row), y * row);
  }
  return { width, height, channels: image.channels, pixels };
}

// The share of the pixels of a ring around a control, `width` px wide just outside it, that
// changed by 3:1 or more between `before` and `after`: what its focus ring shows.
function ringShare(before, after, width) {
  let changed = 0;
  let ring = 0;
  for (let y = 0; y < before.height; y += 1) {
    for (let x = 0; x < before.width; x += 1) {
      const inside = x >= width && y >= width && x < before.width - width && y < before.height - width;
      if (inside) continue;
      const pixel = y * before.width + x;
      ring += 1;
      if (contrast(colourAt(before, pixel), colourAt(after, pixel)) >= 3) changed += 1;
    }
  }
  return changed / ring;
}

// --- Page helpers ----------------------------------------------------------------------------

const kControls = '#controls .control:not([hidden]):not(:disabled)';

// The id of each control of the bar a Tab can reach, in order.
const reachableControls = (page) =>
  page.$$eval(kControls, (controls) => controls.map((control) => control.id));

const focusedId = (page) => page.evaluate(() => document.activeElement?.id ?? '');

const keysToShow = (page) => page.evaluate(() => window.turfomaximatic.keysToShow.length);

// Dispatches a key press the page cannot tell from the user's and says whether it was prevented.
const dispatchKey = (page, init) =>
  page.evaluate((fields) => {
    const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...fields });
    return !document.activeElement.dispatchEvent(event);
  }, init);

// --- The checks ------------------------------------------------------------------------------

export function pageChecks({ withPage, waitForShow, expect, render, siteDir, workDir }) {
  const playing = async (page) => {
    await waitForShow(page, ['playing']);
    await page.waitForFunction(() => window.turfomaximatic.live?.renderedSamples > 0);
  };

  // The render tool's run with `keys`: each scene's first unit and the unit of the end.
  function renderedRun(keys = []) {
    const log = join(workDir, 'scenes.tsv');
    render([...keys.flatMap((key) => ['--key', key]), '--scenes', log]);
    const rows = readFileSync(log, 'utf8').trim().split('\n').slice(1).map((line) => line.split('\t'));
    const starts = new Map();
    rows.forEach(([, scene], row) => starts.set(scene, row === 0 ? 0 : Number(rows[row - 1][2])));
    return { starts, end: Number(rows[rows.length - 1][2]) };
  }

  // Where the show stands once paused by the Pause key: the unit heard and the canvas.
  async function pausedAt(page) {
    await page.keyboard.press('Pause');
    await waitForShow(page, ['paused']);
    await page.waitForTimeout(300);
    return page.evaluate(() => window.turfomaximatic.live.audibleUnit);
  }

  // The unit from `unit` on, up to `span` after it, whose picture in the render tool is the
  // canvas; null when none is. (The clock stops a few samples before the last picture shown.)
  async function canvasUnitNear(page, unit, span) {
    const units = Array.from({ length: span + 1 }, (_, step) => unit + step);
    render(['--scale', 'raw', ...units.flatMap((at) => ['--png-at', `${at}:${join(workDir, `at-${at}.png`)}`])]);
    const canvas = await page.evaluate(() => {
      const screen = document.getElementById('screen');
      return Array.from(screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data);
    });
    const same = (png) => canvas.length === png.width * png.height * 4 &&
      png.pixels.every((value, at) => value === canvas[Math.floor(at / 3) * 4 + (at % 3)]);
    return units.find((at) => same(decodePng(readFileSync(join(workDir, `at-${at}.png`))))) ?? null;
  }

  // Tab and Shift+Tab go round every control and back, and never reach the show; Enter and
  // Space on a control press it and never reach the show; the player's keys are prevented,
  // the browser's are not.
  async function keyboard(base) {
    await withPage(`${base}index.html`, async (page) => {
      await playing(page);
      const controls = await reachableControls(page);
      expect(controls.length >= 5, `only ${controls.length} controls are reachable: ${controls}`);
      const visited = [];
      for (let press = 0; press < controls.length * 2 + 2; press += 1) {
        await page.keyboard.press('Tab');
        const id = await focusedId(page);
        if (controls.includes(id)) visited.push(id);
      }
      const once = visited.slice(0, controls.length);
      expect(once.join() === controls.join(), `Tab visits ${once}, not ${controls}`);
      expect(visited.slice(controls.length, 2 * controls.length).join() === controls.join(),
             `a second round of Tab visits ${visited.slice(controls.length)}`);
      await page.focus(`#${controls[1]}`);
      await page.keyboard.press('Shift+Tab');
      expect((await focusedId(page)) === controls[0], 'Shift+Tab does not go back');

      await page.focus('#fullscreen');
      await page.keyboard.press('Enter');
      // The control follows the fullscreenchange event, which comes after fullscreenElement is set.
      await page.waitForFunction(() => document.querySelector('#fullscreen').getAttribute('aria-pressed') === 'true',
                                 null, { timeout: 3000 }).catch(() => {});
      const pressed = await page.getAttribute('#fullscreen', 'aria-pressed');
      expect(pressed === 'true', `in fullscreen the Fullscreen control's aria-pressed is ${pressed}`);
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 3000 }).catch(() => {});

      // Only the Space button gives the show anything: a space for each press.
      const shownBefore = await page.evaluate(() => window.turfomaximatic.keysToShow.length);
      for (const id of controls) {
        for (const key of ['Enter', 'Space']) {
          await page.focus(`#${id}`);
          await page.keyboard.press(key);
          await page.evaluate(() => document.getElementById('about').close());
        }
      }
      const got = await page.evaluate((from) => window.turfomaximatic.keysToShow.slice(from), shownBefore);
      const expected = controls.includes('space') ? ['Space', 'Space'] : [];
      expect(got.join() === expected.join(), `Enter and Space on the controls gave the show ${got}`);

      // Away from the controls the same keys are the show's; a modifier is the show's only
      // when it begins none of the player's keys, as in the live player, and goes before the
      // key it came with.
      const kHandedOver = [
        [['Enter', 'KeyA'], ['Enter', 'KeyA']],
        [['Shift'], ['ShiftLeft']],
        [['Shift+KeyA'], ['ShiftLeft', 'KeyA']],
        [['Control+KeyP', 'Control+KeyP'], []],
        [['Shift+Tab', 'Tab'], []],
      ];
      for (const [presses, expected] of kHandedOver) {
        await page.evaluate(() => document.activeElement.blur());
        const from = await keysToShow(page);
        for (const press of presses) await page.keyboard.press(press);
        const handed = await page.evaluate((at) => window.turfomaximatic.keysToShow.slice(at), from);
        expect(handed.join() === expected.join(), `${presses} gave the show ${handed}, not ${expected}`);
      }
      // A modifier held when the page loses the keyboard goes to the show then, as its release
      // may never come; a late release adds nothing.
      const handedSince = (at) => page.evaluate((from) => window.turfomaximatic.keysToShow.slice(from).join(), at);
      const beforeBlur = await keysToShow(page);
      await dispatchKey(page, { key: 'Shift', code: 'ShiftLeft', shiftKey: true });
      await page.evaluate(() => window.dispatchEvent(new Event('blur')));
      const lost = await handedSince(beforeBlur);
      expect(lost === 'ShiftLeft', `a Shift held as the page lost the keyboard gave the show '${lost}'`);
      await page.evaluate(() => window.dispatchEvent(new KeyboardEvent('keyup', { key: 'Shift', code: 'ShiftLeft' })));
      const released = await handedSince(beforeBlur);
      expect(released === 'ShiftLeft', `its release after the loss gave the show '${released}'`);
      // A lock begins no key of the player's: the show has it as it goes down.
      const beforeLock = await keysToShow(page);
      await dispatchKey(page, { key: 'CapsLock', code: 'CapsLock' });
      const locked = await handedSince(beforeLock);
      expect(locked === 'CapsLock', `Caps Lock going down gave the show '${locked}'`);
      await page.evaluate(() => window.dispatchEvent(new KeyboardEvent('keyup', { key: 'CapsLock', code: 'CapsLock' })));
      const unlocked = await handedSince(beforeLock);
      expect(unlocked === 'CapsLock', `its release gave the show '${unlocked}'`);

      const kPrevented = [
        [{ key: 'p', code: 'KeyP', ctrlKey: true }, true],
        [{ key: 'Pause', code: 'Pause' }, true],
        [{ key: 'ArrowRight', code: 'ArrowRight', ctrlKey: true }, true],
        [{ key: 'a', code: 'KeyA' }, true],
        [{ key: 'F5', code: 'F5' }, false],
        [{ key: 'F6', code: 'F6' }, false],
        [{ key: 'F1', code: 'F1' }, false],
        [{ key: 'r', code: 'KeyR', ctrlKey: true }, false],
        [{ key: 'l', code: 'KeyL', ctrlKey: true }, false],
        [{ key: 'ArrowLeft', code: 'ArrowLeft', altKey: true }, false],
        [{ key: 'Tab', code: 'Tab' }, false],
      ];
      // The media keys, where the system passes them to the page, mute and set the level.
      for (const [key, muted] of [['AudioVolumeMute', 'true'], ['AudioVolumeMute', 'false']]) {
        expect(await dispatchKey(page, { key, code: key }), `${key} is not prevented`);
        const pressed = await page.getAttribute('#mute', 'aria-pressed');
        expect(pressed === muted, `after ${key} the Mute control's aria-pressed is ${pressed}`);
      }
      await dispatchKey(page, { key: 'AudioVolumeDown', code: 'AudioVolumeDown' });
      const level = await page.inputValue('#volume');
      expect(level === '90', `after AudioVolumeDown the volume is ${level}`);
      for (const [init, prevented] of kPrevented) {
        const got = await dispatchKey(page, init);
        expect(got === prevented, `${JSON.stringify(init)} is ${got ? '' : 'not '}prevented`);
      }
    });
  }

  // Only Enter, Space or a click starts the show from the overlay; a touch screen is told to
  // tap, and a tap starts it.
  async function start(base) {
    await withPage(`${base}index.html`, async (page) => {
      await waitForShow(page, ['waiting']);
      expect((await focusedId(page)) === 'start-button', 'the start button has no focus');
      await page.keyboard.press('Tab');
      await page.keyboard.press('Shift');
      await page.waitForTimeout(300);
      const state = await page.evaluate(() => document.documentElement.dataset.show);
      expect(state === 'waiting', `Tab or Shift started the show ('${state}')`);
      await page.focus('#start-button');
      await page.keyboard.press('Enter');
      await playing(page);
      expect((await keysToShow(page)) === 0, 'the key that started the show reached it');
    });
    await withPage(`${base}index.html`, async (page) => {
      await waitForShow(page, ['waiting']);
      const text = await page.textContent('#start-button');
      expect(text === 'Tap or press a key to start', `a touch screen is told '${text}'`);
      expect(/Space/.test(await page.textContent('#start-help')), 'the overlay does not explain the Space button');
      await page.tap('#start-panel');
      await playing(page);
    }, kPhone);
    // On a small screen on its side the overlay scrolls: its start button stays in sight.
    await withPage(`${base}index.html`, async (page) => {
      await waitForShow(page, ['waiting']);
      const box = await page.locator('#start-button').boundingBox();
      expect(box.y >= 0 && box.y + box.height <= 300, `the start button is at y ${box.y}`);
      const scrolls = await page.$eval('#start', (overlay) => overlay.scrollHeight > overlay.clientHeight);
      expect(scrolls, 'the overlay is cut off instead of scrolling');
    }, { ...kPhone, viewport: { width: 740, height: 300 } });
  }

  // Upright on a phone the picture fills the width at the top with the bar under it; on its
  // side and on a desktop the picture is as large as fits. Every control is 44 px or more and
  // inside the window.
  async function layout(base) {
    const kLayouts = [
      { name: 'phone upright', options: kPhone, top: 0, width: 390 },
      { name: 'phone on its side', options: { ...kPhone, viewport: { width: 844, height: 390 } }, width: 520 },
      { name: 'desktop', options: {}, width: 800 },
    ];
    for (const { name, options, top, width } of kLayouts) {
      await withPage(`${base}index.html`, async (page) => {
        await playing(page);
        const viewport = page.viewportSize();
        const picture = await page.locator('#screen').boundingBox();
        const bar = await page.locator('#controls').boundingBox();
        expect(Math.abs(picture.width - width) <= 1, `${name}: the picture is ${picture.width} px wide`);
        expect(Math.abs(picture.height - (picture.width * 3) / 4) <= 1, `${name}: the picture is not 4:3`);
        if (top !== undefined) {
          expect(picture.y === top, `${name}: the picture starts at ${picture.y}`);
          expect(bar.y >= picture.y + picture.height - 1, `${name}: the bar is not under the picture`);
        }
        for (const id of await reachableControls(page)) {
          const box = await page.locator(`#${id}`).boundingBox();
          expect(box.width >= kControlSize && box.height >= kControlSize,
                 `${name}: #${id} is ${box.width}x${box.height}`);
          expect(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width &&
                   box.y + box.height <= viewport.height, `${name}: #${id} is outside the window`);
        }
        const touchAction = await page.$eval('#player', (player) => getComputedStyle(player).touchAction);
        expect(touchAction === 'manipulation', `${name}: touch-action is ${touchAction}`);
        // The sound keeps up on a phone as on a desktop: no gap, show time just ahead of it.
        await page.waitForTimeout(3000);
        const live = await page.evaluate(() => window.turfomaximatic.live);
        const lead = live.showUnit - live.audibleUnit;
        expect(live.underruns === 0, `${name}: ${live.underruns} blocks of the sound came too late`);
        expect(lead >= 0 && lead <= 0.06 * kUnitsPerSecond + 2, `${name}: show time leads by ${lead} units`);
      }, options);
    }
  }

  // Every control's text or icon stands out at least 4.5:1 from its background, shown or
  // idle; the bar goes while the show plays without input and comes back on a pointer move or
  // a Tab; the focus ring stands out from the picture around it. On a dark picture (the night)
  // and a light one (the burning lawn under the sun).
  async function controlContrast(base) {
    for (const moment of ['t=0:40', 't=2:09']) {
      await withPage(`${base}index.html?${moment}`, async (page) => {
        await playing(page);
        await page.mouse.move(5, 5);
        // One picture of every control, taken once the bar is fully shown: on a busy machine a
        // picture per control may take longer than the bar stays without input.
        await page.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '1');
        const shot = decodePng(await page.screenshot({ type: 'png', scale: 'css' }), 'the screenshot');
        const barOpacity = () => page.$eval('#controls', (bar) => Number(getComputedStyle(bar).opacity));
        for (const id of await reachableControls(page)) {
          const box = await page.locator(`#${id}`).boundingBox();
          // Inside its edge and rounded corners: the text or icon, not the border, must stand out.
          const inside = { x: box.x + 6, y: box.y + 6, width: box.width - 12, height: box.height - 12 };
          const ratio = inkContrast(cropped(shot, inside));
          expect(ratio >= 4.5, `${moment}: #${id}: contrast ${ratio.toFixed(2)}:1`);
        }
        await page.waitForTimeout(4000);
        const hidden = await barOpacity();
        expect(hidden === 0, `${moment}: after 4 s without input the bar's opacity is ${hidden}`);
        await page.keyboard.press('Tab');
        const focused = await focusedId(page);
        await page.waitForTimeout(400);
        const shown = await barOpacity();
        expect(shown === 1, `${moment}: after a Tab the bar's opacity is ${shown}`);
        const box = await page.locator(`#${focused}`).boundingBox();
        const around = { x: box.x - 3, y: box.y - 3, width: box.width + 6, height: box.height + 6 };
        const withRing = await pixelsOf(page, around);
        await page.evaluate(() => document.activeElement.blur());
        const share = ringShare(await pixelsOf(page, around), withRing, 3);
        expect(share >= 0.8, `${moment}: the focus ring of #${focused} changes ${(share * 100).toFixed(0)} % of its place`);
      });
    }
  }

  // With the site's policy the page plays with its sound and breaks no rule of it; with a
  // policy that refuses WebAssembly, or with no WebAssembly at all, it says so in one line.
  async function failures(base) {
    const kCases = [
      { name: 'the site policy', headers: { 'Content-Security-Policy': kSitePolicy }, plays: true },
      { name: "default-src 'self'", headers: { 'Content-Security-Policy': "default-src 'self'" },
        says: /Content-Security-Policy.*wasm-unsafe-eval/ },
      { name: 'no WebAssembly', init: () => delete window.WebAssembly, says: /no WebAssembly/ },
    ];
    for (const { name, headers, init, plays, says } of kCases) {
      const server = await serveFolder(siteDir, headers);
      const address = `http://127.0.0.1:${server.address().port}/index.html`;
      try {
        await withPage(address, async (page) => {
          await page.evaluate(() => {
            window.violations = [];
            document.addEventListener('securitypolicyviolation', (event) => window.violations.push(event.violatedDirective));
          });
          if (plays) {
            await playing(page);
            await page.waitForFunction(() => window.turfomaximatic.live.peak > 0.05, null, { timeout: 60000 });
            const violations = await page.evaluate(() => window.violations);
            expect(violations.length === 0, `${name}: the policy refused ${violations}`);
            const styled = await page.$eval('#controls', (bar) => getComputedStyle(bar).display);
            expect(styled === 'flex', `${name}: the style sheet was not applied`);
            return;
          }
          await waitForShow(page, ['failed']);
          const notice = await page.evaluate(() => {
            const line = document.getElementById('notice');
            return { text: line.textContent, visible: line.checkVisibility(), lines: line.getClientRects().length };
          });
          expect(notice.visible && says.test(notice.text), `${name}: says '${notice.text}'`);
          expect(!notice.text.includes('\n'), `${name}: says more than one line`);
        }, { init, failing: !plays });
      } finally {
        server.close();
      }
    }
  }

  // axe-core finds nothing on the start overlay, while playing and at the end.
  async function accessibility(base) {
    const axe = require.resolve('axe-core/axe.min.js');
    const audit = async (page, moment) => {
      // The bar fades in and out; a control caught half-way has no contrast worth measuring.
      await page.waitForTimeout(500);
      await page.addScriptTag({ path: axe });
      const violations = await page.evaluate(async () =>
        (await window.axe.run(document)).violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target).join(' ')})`));
      expect(violations.length === 0, `${moment}: ${violations.join('; ')}`);
    };
    await withPage(`${base}index.html`, async (page) => {
      await waitForShow(page, ['waiting']);
      await audit(page, 'start overlay');
      await page.click('#start-button');
      await playing(page);
      await audit(page, 'playing');
      // A space during the boot screen ends the show at the growth.
      await page.keyboard.press('Space');
      await waitForShow(page, ['ended'], 60000);
      await audit(page, 'the end');
    });
  }

  // The page's description, card tags, icon and manifest, all served with the site; the
  // preview is the show's own picture; the About names the version, the licence and the
  // source; the site keeps within its budget.
  async function introduction(base) {
    await withPage(`${base}index.html?fast&stop=0`, async (page) => {
      await waitForShow(page, ['stopped']);
      const head = await page.evaluate(() => {
        const content = (selector) => document.querySelector(selector)?.getAttribute('content') ?? '';
        return {
          description: content('meta[name="description"]'),
          ogImage: content('meta[property="og:image"]'),
          twitterImage: content('meta[name="twitter:image"]'),
          icon: document.querySelector('link[rel="icon"]')?.href,
          manifest: document.querySelector('link[rel="manifest"]')?.href,
          about: document.getElementById('about').textContent,
        };
      });
      expect(head.description.length > 40, `the description is '${head.description}'`);
      expect(head.ogImage === 'preview.png' && head.twitterImage === 'preview.png', 'no preview picture');
      for (const file of [head.icon, head.manifest]) {
        const response = await page.request.get(file);
        expect(response.ok(), `${file} is not served`);
      }
      const manifest = await (await page.request.get(head.manifest)).json();
      expect(manifest.name === 'Turfomaximatic' && manifest.start_url && manifest.display, 'the manifest lacks a name, start or display');
      for (const icon of manifest.icons) {
        expect((await page.request.get(new URL(icon.src, head.manifest).href)).ok(), `the manifest's ${icon.src} is missing`);
      }
      const version = readFileSync(join(siteDir, 'index.html'), 'utf8').match(/Turfomaximatic (\d+\.\d+\.\d+)/)?.[1];
      expect(version && /General Public License/.test(head.about), `the About says '${head.about}'`);
    });
    const preview = join(workDir, 'preview.png');
    render(['--png-at', `40000:${preview}`]);
    expect(readFileSync(preview).equals(readFileSync(join(siteDir, 'preview.png'))),
           'the preview is not the show at unit 40000');
    // Measured as tools/web measures it: all the files in one gzip stream.
    const files = readdirSync(siteDir).sort().map((file) => readFileSync(join(siteDir, file)));
    const size = gzipSync(Buffer.concat(files), { level: 9 }).length;
    expect(size <= kSiteBudget, `the site is ${size} bytes gzipped`);
  }

  // A moment in the address starts the show there by the fast-forward: the picture is the
  // render tool's at the unit heard, every form of a time names the same unit, a bad value
  // says so and plays from the start, and Copy link gives back the moment being heard.
  async function moments(base) {
    const { starts } = renderedRun();
    const kForms = [
      ['t=2:31', Math.floor(151 * kUnitsPerSecond)],
      ['t=151', Math.floor(151 * kUnitsPerSecond)],
      ['t=2m31s', Math.floor(151 * kUnitsPerSecond)],
      ['scene=greetingsScene', starts.get('greetingsScene')],
    ];
    for (const [query, unit] of kForms) {
      await withPage(`${base}index.html?${query}`, async (page) => {
        await playing(page);
        const from = await page.evaluate(() => window.turfomaximatic.startUnit);
        expect(Math.abs(from - unit) <= 1, `${query} starts at unit ${from}, not ${unit}`);
      });
    }
    const kBad = ['t=soon', 't=99:00', 'scene=nightScen', 't=1:00&t=2:00', 't=1:00&scene=nightScene'];
    for (const query of kBad) {
      await withPage(`${base}index.html?${query}`, async (page) => {
        await playing(page);
        const got = await page.evaluate(() => ({
          from: window.turfomaximatic.startUnit,
          notice: document.getElementById('notice').textContent,
          visible: document.getElementById('notice').checkVisibility(),
        }));
        expect(got.from === 0, `${query}: starts at ${got.from}`);
        expect(got.visible && got.notice.length > 0 && !got.notice.includes('\n'), `${query}: says '${got.notice}'`);
      });
    }
    
    await withPage(`${base}index.html?t=1:00`, async (page) => {
      await playing(page);
      const heard = await pausedAt(page);
      const from = await page.evaluate(() => window.turfomaximatic.startUnit);
      expect(from <= heard && heard - from < kUnitsPerSecond, `from ${from} the show stands at ${heard}`);
      const shown = await canvasUnitNear(page, heard, 30);
      expect(shown !== null, `the picture at unit ${heard} is not the render tool's`);
      // The second whose first unit (where ?t= starts it) is the latest not after `heard`.
      let seconds = Math.floor(heard / kUnitsPerSecond);
      while (Math.floor((seconds + 1) * kUnitsPerSecond) <= heard) seconds += 1;
      const time = `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
      const clock = await page.textContent('#clock');
      expect(clock === time, `at unit ${heard} the bar says ${clock}, not ${time}`);
      await page.click('#copy-link');
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      const expected = `t=${time}`;
      expect(new URL(copied).search === `?${expected.replace(':', '%3A')}`, `copied '${copied}', not ${expected}`);
      // The link starts within the second it was copied in, never after the moment.
      await page.goto(copied);
      await playing(page);
      const again = await page.evaluate(() => window.turfomaximatic.startUnit);
      expect(again <= heard && heard - again < kUnitsPerSecond, `the copied link starts at ${again}, not by ${heard}`);
    }, { permissions: ['clipboard-read', 'clipboard-write'] });
  }

  // Pause and resume by key and by button (a paused page stays quiet: the worklet does not
  // report and the page does not wake); the previous and next scene by key and by button, with
  // the scene's name on the bar and in the picture's label, also while paused.
  async function pauseAndScenes(base) {
    const { starts } = renderedRun();
    const scenes = [...starts.entries()].sort((a, b) => a[1] - b[1]);
    const sceneAt = (unit) => scenes.filter(([, start]) => start <= unit).pop()[0];
    // The fire moves all the time, so the picture shows whether the show plays on.
    await withPage(`${base}index.html?scene=wildfireScene`, async (page) => {
      await playing(page);
      const live = () => page.evaluate(() => window.turfomaximatic.live);
      const heard = async () => (await live()).audibleUnit;
      const session = () => page.evaluate(() => [navigator.mediaSession.metadata?.title, navigator.mediaSession.playbackState]);
      const shownScene = () => page.evaluate(() => ({
        bar: document.getElementById('scene-name').textContent,
        label: document.getElementById('screen').getAttribute('aria-label'),
      }));
      const pause = () => dispatchKey(page, { key: 'p', code: 'KeyP', ctrlKey: true });
      for (const press of [pause, () => page.click('#pause')]) {
        expect((await session()).join() === 'Turfomaximatic,playing', `the media session says ${await session()}`);
        await press();
        await waitForShow(page, ['paused']);
        expect((await session())[1] === 'paused', 'the media session does not know of the pause');
        // The clock stops at the last samples the worklet played, a few ms after the press.
        await page.waitForTimeout(300);
        const first = await live();
        await page.waitForTimeout(2000);
        const quiet = await live();
        expect(quiet.audibleUnit === first.audibleUnit, 'the show moves on while paused');
        const reports = quiet.reports - first.reports;
        const wakes = quiet.wakes - first.wakes;
        expect(reports <= kPausedWakes && wakes <= kPausedWakes,
               `over 2 s of pause the worklet reported ${reports} times and the page woke ${wakes} times`);
        await press();
        await waitForShow(page, ['playing']);
        await page.waitForTimeout(1000);
        const resumed = await live();
        expect(resumed.audibleUnit > first.audibleUnit + kUnitsPerSecond / 2, 'the show does not move on when resumed');
        expect(resumed.underruns === first.underruns, `resumed, the sound had ${resumed.underruns - first.underruns} gaps`);
        expect(resumed.shownUnit > first.shownUnit, `resumed, the picture stays at unit ${resumed.shownUnit}`);
      }
      for (const [key, button] of [['ArrowRight', '#next'], ['ArrowLeft', '#previous']]) {
        for (const press of [() => page.keyboard.press(`Control+${key}`), () => page.click(button)]) {
          const before = sceneAt(await heard());
          await press();
          await page.waitForTimeout(800);
          const unit = await heard();
          const scene = sceneAt(unit);
          const order = (name) => scenes.findIndex(([other]) => other === name);
          expect(key === 'ArrowRight' ? order(scene) > order(before) : order(scene) <= order(before),
                 `${key}: from ${before} to ${scene}`);
          const shown = await shownScene();
          expect(shown.bar === scene && shown.label.includes(scene), `at ${scene} the page names ${shown.bar}`);
        }
      }
      // A jump while paused goes to the next scene and stays paused there.
      await pause();
      await waitForShow(page, ['paused']);
      const before = sceneAt(await heard());
      await page.keyboard.press('Control+ArrowRight');
      await page.waitForFunction((name) => document.getElementById('scene-name').textContent !== name, before);
      await page.waitForTimeout(500);
      const landed = await heard();
      const shown = await shownScene();
      expect(shown.bar === sceneAt(landed) && sceneAt(landed) !== before, `paused, the jump from ${before} shows ${shown.bar}`);
      await page.waitForTimeout(500);
      expect((await heard()) === landed && (await page.evaluate(() => document.documentElement.dataset.show)) === 'paused',
             'after a jump while paused the show plays on');
      await pause();
      await waitForShow(page, ['playing']);
      await page.waitForTimeout(1000);
      expect((await heard()) > landed + kUnitsPerSecond / 2, 'resumed after a jump, the show does not move on');
    });
  }

  // On a phone: the Space button during the growth ends the show where a space at that unit
  // ends it in the render tool; a tap on the picture during one of the show's pauses ends it.
  async function touchKeys(base) {
    const { starts } = renderedRun();
    const pressedBetween = async (page, press) => {
      const low = await page.evaluate(() => window.turfomaximatic.live.audibleUnit);
      await press();
      const high = await page.evaluate(() => window.turfomaximatic.live.showUnit);
      return [low, high + 1];
    };
    await withPage(`${base}index.html?t=0:40`, async (page) => {
      await playing(page);
      await page.waitForTimeout(1000);
      const span = await pressedBetween(page, () => page.tap('#space'));
      await waitForShow(page, ['ended']);
      const end = await page.evaluate(() => window.turfomaximatic.endUnit);
      const ends = span.map((unit) => renderedRun([`${unit}:space`]).end);
      expect(end >= ends[0] && end <= ends[1], `the Space button at ${span} ended the show at ${end}, not ${ends}`);
    }, kPhone);
    await withPage(`${base}index.html?scene=lighterScene`, async (page) => {
      await playing(page);
      await page.waitForTimeout(300);
      const span = await pressedBetween(page, () => page.tap('#screen'));
      const next = 'wildfireScene';
      await page.waitForFunction((name) => document.getElementById('scene-name').textContent === name, next, { timeout: 20000 });
      const heard = await page.evaluate(() => window.turfomaximatic.live.audibleUnit);
      const shifted = span.map((unit) => renderedRun([`${unit}:enter`]).starts.get(next));
      expect(shifted[0] < starts.get(next), 'a key at the pause does not end it in the render tool');
      // The scene's name is read once a display frame, a few units after it changes.
      expect(heard >= shifted[0] && heard <= shifted[1] + kUnitsPerSecond / 10,
             `after a tap at ${span} the next scene starts at ${heard}, not ${shifted}`);
    }, kPhone);
  }

  // Every line the show prints is said once, in order, through the live region: from a moment
  // on, the lines the scripted run prints from there.
  async function spokenLines(base) {
    let textLog = [];
    await withPage(`${base}index.html?fast`, async (page) => {
      await waitForShow(page, ['ended']);
      textLog = await page.evaluate(() => window.turfomaximatic.textLog);
    });
    await withPage(`${base}index.html?scene=fireEngineScene`, async (page) => {
      await playing(page);
      await waitForShow(page, ['ended'], 60000);
      await page.waitForTimeout(500);
      const from = await page.evaluate(() => window.turfomaximatic.startUnit);
      const said = await page.$$eval('#spoken p', (lines) => lines.map((line) => line.textContent));
      const expected = textLog.filter((line) => line.unit >= from).map((line) => line.text);
      expect(said.length > 0 && said.join('\n') === expected.join('\n'),
             `the live region said ${JSON.stringify(said)}, not ${JSON.stringify(expected)}`);
      const region = await page.$eval('#spoken', (live) => ({ live: live.getAttribute('aria-live'), seen: live.checkVisibility() && live.offsetWidth > 1 }));
      expect(region.live === 'polite' && !region.seen, 'the lines are not in a polite region out of sight');
    });
  }

  return {
    'page-moments': { run: moments, autoplay: true },
    'page-pause-scenes': { run: pauseAndScenes, autoplay: true },
    'page-touch-keys': { run: touchKeys, autoplay: true },
    'page-spoken-lines': { run: spokenLines, autoplay: true },
    'page-keyboard': { run: keyboard, autoplay: true },
    'page-start': { run: start, autoplay: false },
    'page-layout': { run: layout, autoplay: true },
    'page-contrast': { run: controlContrast, autoplay: true },
    'page-failures': { run: failures, autoplay: true },
    'page-accessibility': { run: accessibility, autoplay: false },
    'page-introduction': { run: introduction, autoplay: false },
  };
}

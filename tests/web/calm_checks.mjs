// SPDX-License-Identifier: GPL-2.0-or-later
// The page's photosensitivity warning and calm mode, checked in headless Chromium.
export function calmChecks({ withPage, waitForShow, expect }) {
  const switchState = (page) =>
    page.evaluate(() => ({
      on: document.getElementById('calm').checked,
      reason: document.getElementById('calm-reason').checkVisibility(),
      calm: document.documentElement.dataset.calm,
      show: document.documentElement.dataset.show,
    }));

  // The warning names the passages before the first click; the switch follows ?calm and the
  // browser's wish for less motion, says why it is on, and never starts the show itself.
  async function calmSwitch(base) {
    const kCases = [
      ['', 'no-preference', false, false],
      ['', 'reduce', true, true],
      ['?calm', 'no-preference', true, false],
      ['?calm=1', 'reduce', true, false],
      ['?calm=0', 'reduce', false, false],
    ];
    for (const [query, reducedMotion, on, reason] of kCases) {
      await withPage(`${base}index.html${query}`, async (page) => {
        await waitForShow(page, ['waiting']);
        const warning = await page.textContent('#flash-warning');
        expect(/0:20\.3.*0:22\.6.*1:54\.1.*2:00\.0/s.test(warning), `the warning says '${warning}'`);
        expect(await page.isVisible('#flash-warning'), 'the warning is not visible');
        const state = await switchState(page);
        const name = `${query || 'no query'}, ${reducedMotion}`;
        expect(state.on === on && state.calm === (on ? 'on' : 'off'), `${name}: calm is ${state.calm}`);
        expect(state.reason === reason, `${name}: the reason is ${reason ? 'hidden' : 'shown'}`);
      }, { reducedMotion });
    }
    await withPage(`${base}index.html`, async (page) => {
      await waitForShow(page, ['waiting']);
      await page.click('#calm');
      await page.focus('#calm');
      await page.keyboard.press('Space');
      await page.keyboard.press('Space');
      const state = await switchState(page);
      expect(state.on && state.show === 'waiting', `the switch: on ${state.on}, show ${state.show}`);
      await page.keyboard.press('Enter');
      await waitForShow(page, ['playing']);
    }, { reducedMotion: 'no-preference' });
  }

  // Played calm through the loader's flashing, the page holds pictures back; played normally
  // it holds none.
  async function calmPresentation(base) {
    for (const calm of [true, false]) {
      await withPage(`${base}index.html?t=0:20${calm ? '&calm' : ''}`, async (page) => {
        await waitForShow(page, ['playing']);
        await page.waitForFunction(() => window.turfomaximatic.live?.audibleUnit > 13200,
                                   null, { timeout: 45000 });
        const held = await page.evaluate(() => window.turfomaximatic.calmHeldFrames ?? 0);
        expect(calm ? held > 0 : held === 0, `${calm ? 'calm' : 'normal'}: ${held} frames held`);
      });
    }
  }

  return {
    'calm-switch': { run: calmSwitch, autoplay: false },
    'calm-presentation': { run: calmPresentation, autoplay: true },
  };
}

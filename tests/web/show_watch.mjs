// SPDX-License-Identifier: GPL-2.0-or-later
// The page's show state (`data-show` on the root element) as the page itself announces it.
//
// A check must not ask the page for it: every call Playwright makes into a Chromium page runs
// as a user gesture, so a check that polled the page before the page had made its audio context
// would itself let the sound start, and the start overlay would never come. Instead a script run
// before the page's own writes each state to the console, and the check listens.
const kMark = 'turfo-checks: show=';

// Runs in the page before its own scripts (an init script: it may use nothing from here).
export function announceShow() {
  const announce = (state) => console.debug(`turfo-checks: show=${state}`);
  // Several changes may come in one callback: each record's old value is the state before it.
  new MutationObserver((records) => {
    for (const record of records.slice(1)) announce(record.oldValue);
    announce(document.documentElement.dataset.show);
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-show'],
                         attributeOldValue: true });
}

// Follows the announced states of `page`; waitFor(states, timeout) resolves once the show is in
// one of `states`, and fails with the states seen when it is not within `timeout` ms.
export function watchShow(page) {
  const seen = [];
  const waiters = new Set();
  page.on('console', (message) => {
    const text = message.text();
    if (!text.startsWith(kMark)) return;
    seen.push(text.slice(kMark.length));
    for (const waiter of waiters) waiter();
  });
  const waitFor = (states, timeout) =>
    new Promise((resolve, reject) => {
      const settle = (outcome) => {
        clearTimeout(timer);
        waiters.delete(check);
        outcome();
      };
      const check = () => {
        if (states.includes(seen.at(-1))) settle(resolve);
      };
      const timer = setTimeout(() => settle(() => reject(new Error(
        `the show was not ${states.join(' or ')} within ${timeout} ms (it was: ${seen.join(', ') || 'nothing'})`))),
      timeout);
      waiters.add(check);
      check();
    });
  return { waitFor };
}

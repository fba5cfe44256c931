// SPDX-License-Identifier: GPL-2.0-or-later
// The show's printed lines for screen readers: each line goes into a polite live region that
// is not seen, once, when the unit it was printed at is being heard.
(() => {
  'use strict';

  const region = document.getElementById('spoken');
  let waiting = [];

  // A new run (or a jump): nothing said so far belongs to it.
  function clear() {
    waiting = [];
    region.replaceChildren();
  }

  function add(unit, text) {
    waiting.push({ unit, text });
  }

  // Says every waiting line printed at or before `unit`, in the order printed.
  function reach(unit) {
    let due = 0;
    while (due < waiting.length && waiting[due].unit <= unit) due += 1;
    if (due === 0) return;
    for (const line of waiting.splice(0, due)) {
      const paragraph = document.createElement('p');
      paragraph.textContent = line.text;
      region.append(paragraph);
    }
  }

  // The unit of the first line still to say (Infinity when none waits).
  function nextUnit() {
    return waiting.length > 0 ? waiting[0].unit : Infinity;
  }

  turfoPlayer.spokenLines = { clear, add, reach, nextUnit };
})();

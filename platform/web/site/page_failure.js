// SPDX-License-Identifier: GPL-2.0-or-later
// Runs before the show's module: wherever the module cannot be compiled or started (no
// WebAssembly, a policy that refuses to compile it, a file that does not load), the page says
// so in one visible line and marks itself failed instead of staying blank.
(() => {
  'use strict';

  const root = document.documentElement;

  // The first reason is the one worth reading: what follows from it adds nothing.
  function fail(line) {
    if (root.dataset.show === 'failed') return;
    const notice = document.getElementById('notice');
    notice.textContent = line;
    notice.hidden = false;
    for (const id of ['start', 'controls']) document.getElementById(id).hidden = true;
    root.dataset.show = 'failed';
  }

  function lineFor(reason) {
    const text = String(reason?.message ?? reason);
    if (/refused|blocked by CSP|content.security.policy/i.test(text)) {
      return "The show cannot start: this site's Content-Security-Policy does not let the browser " +
             "compile WebAssembly (it needs script-src 'self' 'wasm-unsafe-eval').";
    }
    const started = root.dataset.show === 'playing' || root.dataset.show === 'paused';
    return `${started ? 'The show stopped' : 'The show cannot start'}: ${text.split('\n')[0]}`;
  }

  window.turfoPlayer = { fail, failureLine: lineFor };
  // The show's module reads its settings from here when it loads.
  window.Module = { onAbort: (reason) => fail(lineFor(reason)) };

  if (typeof WebAssembly !== 'object') {
    fail('The show cannot start: this browser has no WebAssembly, or it is turned off.');
  }
})();

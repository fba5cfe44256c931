// SPDX-License-Identifier: GPL-2.0-or-later
// The calm mode's switch on the start overlay: on with ?calm (off with ?calm=0), and by default
// when the browser asks for reduced motion, which the page then says. The show is the same
// either way; only the pictures put on the canvas wait (see turfo_calm_allows).
'use strict';

const calmMode = (() => {
  const asked = new URLSearchParams(location.search).get('calm');
  const askedOn = asked === null ? null : !['0', 'off', 'false', 'no'].includes(asked);
  const lessMotion = window.matchMedia?.('(prefers-reduced-motion: reduce)').matches ?? false;
  const toggle = document.getElementById('calm');
  const reason = document.getElementById('calm-reason');
  const publish = () => {
    document.documentElement.dataset.calm = toggle.checked ? 'on' : 'off';
  };
  toggle.checked = askedOn ?? lessMotion;
  reason.hidden = !(askedOn === null && lessMotion);
  publish();
  toggle.addEventListener('change', () => {
    reason.hidden = true;
    publish();
  });
  return {
    get on() {
      return toggle.checked;
    },
  };
})();

// SPDX-License-Identifier: GPL-2.0-or-later
// Where a key press goes while the show plays: to the player (its own keys, the controls'
// keys, moving the focus) or to the show, which gets every other key as it always did.
(() => {
  'use strict';

  // The player's own keys, as the live player has them, and the media keys. None reaches the
  // show, and the browser does nothing else with them (Ctrl+P opens no print dialog).
  const kPlayerKeys = [
    { matches: (event) => event.code === 'Pause', action: 'pause' },
    { matches: (event) => event.ctrlKey && event.key.toLowerCase() === 'p', action: 'pause' },
    { matches: (event) => event.ctrlKey && event.code === 'ArrowLeft', action: 'previous' },
    { matches: (event) => event.ctrlKey && event.code === 'ArrowRight', action: 'next' },
    { matches: (event) => event.key === 'MediaPlayPause', action: 'pause' },
    { matches: (event) => event.key === 'MediaTrackPrevious', action: 'previous' },
    { matches: (event) => event.key === 'MediaTrackNext', action: 'next' },
    { matches: (event) => event.key === 'AudioVolumeMute', action: 'toggleMute' },
    { matches: (event) => event.key === 'AudioVolumeUp', action: 'volumeUp' },
    { matches: (event) => event.key === 'AudioVolumeDown', action: 'volumeDown' },
  ];

  // The keys a focused control takes for itself.
  const kButtonKeys = ['Enter', ' '];
  const kSliderKeys = [...kButtonKeys, 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home',
                       'End', 'PageUp', 'PageDown'];

  // Keys the browser needs for itself (help, reload, the address bar, developer tools): the
  // show still hears them, but the browser's own action is left alone.
  const kBrowserKeys = /^F([1-9]|10|12)$/;

  function takenByControl(event) {
    const target = event.target;
    if (!(target instanceof Element)) return false;
    if (target.closest('dialog')) return true;
    if (target.matches('input[type="range"]')) return kSliderKeys.includes(event.key);
    if (target.matches('button, a')) return kButtonKeys.includes(event.key);
    return false;
  }

  // `player` holds the player's actions by name. `show` is the show's side of the keyboard:
  // `key(event)` hands it a key and says whether the key switches the full screen instead;
  // `modifierDown(code)`, `modifierUp(code)`, `claimed()` (a key of the player's or the page's
  // came) and `lost()` (the page lost the keyboard) tell it the rest. A modifier going down ends
  // a pause of the show but may begin a key of the player's (Ctrl+P, Alt+Enter, Shift+Tab), so
  // the show's side holds it back until it is known whose it is, as the live player does:
  // `modifierDown` says whether it did. It decides which keys it holds (Shift, Ctrl, Alt and
  // Meta); every other key, the locks included, is handed on as it goes down.
  function attach(player, show) {
    window.addEventListener('keydown', (event) => {
      const playerKey = kPlayerKeys.find((key) => key.matches(event));
      if (playerKey) {
        event.preventDefault();
        show.claimed();
        if (!event.repeat) player[playerKey.action]?.();
        return;
      }
      if (event.key === 'Tab') {
        show.claimed();
        turfoPlayer.controls.wake();
        return;
      }
      if (takenByControl(event)) {
        show.claimed();
        return;
      }
      if (event.repeat) {
        event.preventDefault();
        return;
      }
      if (show.modifierDown(event.code)) return;
      const toggles = show.key(event);
      if (toggles) turfoPlayer.controls.toggleFullscreen();
      const leftToBrowser = event.ctrlKey || event.metaKey || event.altKey || kBrowserKeys.test(event.key);
      if (toggles || !leftToBrowser) event.preventDefault();
    });
    window.addEventListener('keyup', (event) => show.modifierUp(event.code));
    window.addEventListener('blur', () => show.lost());
  }

  turfoPlayer.keyboard = { attach };
})();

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

  const kModifiers = /^(Shift|Control|Alt|Meta|OS)(Left|Right)$/;

  // A modifier going down ends a pause of the show, but it may begin a key of the player's
  // (Ctrl+P, Alt+Enter, Shift+Tab). So, as in the live player, it reaches the show only once
  // it is known to be the show's: with the next key of the show's while it is held, or at its
  // release when nothing came meanwhile; a key of the player's keeps it from the show.
  const held = new Map(); // code -> { key, decided }

  function decideHeld() {
    const undecided = [...held.entries()].filter(([, modifier]) => !modifier.decided);
    for (const [, modifier] of undecided) modifier.decided = true;
    return undecided.map(([code, modifier]) => ({ code, key: modifier.key }));
  }

  // `player` holds the player's actions by name; `toShow(key)` hands a key ({code, key,
  // ctrlKey, altKey}) to the show and says whether the show turned it into a switch of the full
  // screen instead.
  function attach(player, toShow) {
    const passHeld = () => {
      for (const modifier of decideHeld()) toShow(modifier);
    };
    // A key of the player's, or one the page keeps: the modifiers held never reach the show.
    const claim = () => decideHeld();

    window.addEventListener('keydown', (event) => {
      const playerKey = kPlayerKeys.find((key) => key.matches(event));
      if (playerKey) {
        event.preventDefault();
        claim();
        if (!event.repeat) player[playerKey.action]?.();
        return;
      }
      if (event.key === 'Tab') {
        claim();
        turfoPlayer.controls.wake();
        return;
      }
      if (takenByControl(event)) {
        claim();
        return;
      }
      if (event.repeat) {
        event.preventDefault();
        return;
      }
      if (kModifiers.test(event.code)) {
        if (!held.has(event.code)) held.set(event.code, { key: event.key, decided: false });
        return;
      }
      const toggles = toShow(event);
      if (toggles) {
        claim();
        turfoPlayer.controls.toggleFullscreen();
      } else {
        passHeld();
      }
      const leftToBrowser = event.ctrlKey || event.metaKey || event.altKey || kBrowserKeys.test(event.key);
      if (toggles || !leftToBrowser) event.preventDefault();
    });
    window.addEventListener('keyup', (event) => {
      const modifier = held.get(event.code);
      if (!modifier) return;
      held.delete(event.code);
      if (!modifier.decided) toShow({ code: event.code, key: modifier.key });
    });
    // Without the keyboard no release comes: what is held goes to the show now.
    window.addEventListener('blur', () => {
      passHeld();
      held.clear();
    });
  }

  turfoPlayer.keyboard = { attach };
})();

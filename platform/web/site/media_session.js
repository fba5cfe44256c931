// SPDX-License-Identifier: GPL-2.0-or-later
// The show as the system's media controls see it (a phone's lock screen, a keyboard's media
// keys): its title and icon, play and pause, and the previous and next scene.
(() => {
  'use strict';

  const session = navigator.mediaSession;
  if (!session || typeof MediaMetadata !== 'function') return;

  function attach(actions) {
    session.metadata = new MediaMetadata({
      title: 'Turfomaximatic',
      artwork: [{ src: 'icon.png', sizes: '256x256', type: 'image/png' }],
    });
    const handlers = {
      play: () => turfoPlayer.controls.state() === 'paused' && actions.pause?.(),
      pause: () => turfoPlayer.controls.state() === 'playing' && actions.pause?.(),
      previoustrack: actions.previous,
      nexttrack: actions.next,
    };
    for (const [name, handler] of Object.entries(handlers)) {
      try {
        session.setActionHandler(name, handler ?? null);
      } catch {
        // A browser that does not know an action has no control for it either.
      }
    }
  }

  function setState(state) {
    if (state === 'playing' || state === 'paused') session.playbackState = state;
    else session.playbackState = 'none';
  }

  turfoPlayer.mediaSession = { attach, setState };
})();

// SPDX-License-Identifier: GPL-2.0-or-later
// The player around the picture: its layout, the bar of controls, the start overlay, the
// About dialog and the media keys of the system. The show itself is reached only through the
// actions the page hands to attach(); this file never calls the show's module.
(() => {
  'use strict';

  // Without input for this long while the show plays, the bar gets out of the picture's way.
  const kIdleMilliseconds = 3000;
  // How long a line that answers a control stays.
  const kAnswerMilliseconds = 5000;
  const kVolumeStep = 10;

  const root = document.documentElement;
  const byId = (id) => document.getElementById(id);
  const canvas = byId('screen');
  const bar = byId('controls');
  const buttons = {
    pause: byId('pause'),
    previous: byId('previous'),
    next: byId('next'),
    space: byId('space'),
    mute: byId('mute'),
    copyLink: byId('copy-link'),
    fullscreen: byId('fullscreen'),
    about: byId('about-button'),
    again: byId('again'),
  };
  const volume = byId('volume');
  const clock = byId('clock');
  const sceneName = byId('scene-name');
  const about = byId('about');
  const notice = byId('notice');

  let actions = null;
  let state = 'loading';
  let idleTimer = 0;
  let answerTimer = 0;

  function say(line) {
    clearTimeout(answerTimer);
    notice.textContent = line;
    notice.hidden = false;
  }

  // A line that answers a press of a control goes after a while; lines about the page stay.
  function answer(line) {
    say(line);
    answerTimer = setTimeout(() => {
      notice.hidden = true;
    }, kAnswerMilliseconds);
  }

  // --- Layout --------------------------------------------------------------------------------

  // The largest 4:3 frame that fits, its edges on whole device pixels so that the pixels stay
  // sharp on any screen. When the window is tall enough for the bar under a full-width
  // picture (a phone held upright), the picture goes to the top and the bar under it;
  // otherwise the picture is centred and the bar lies over its foot.
  function fitFrame() {
    const density = window.devicePixelRatio || 1;
    const onDevice = (length) => Math.floor(length * density) / density;
    const barHeight = bar.hidden ? 0 : bar.offsetHeight;
    const roomBelow = window.innerHeight - (window.innerWidth * 3) / 4;
    const below = !document.fullscreenElement && barHeight > 0 && roomBelow >= barHeight;
    const usableHeight = below ? window.innerHeight - barHeight : window.innerHeight;
    const width = onDevice(Math.min(window.innerWidth, (usableHeight * 4) / 3));
    const height = onDevice((width * 3) / 4);
    const top = below ? 0 : onDevice((window.innerHeight - height) / 2);
    root.dataset.layout = below ? 'below' : 'over';
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    canvas.style.left = `${onDevice((window.innerWidth - width) / 2)}px`;
    canvas.style.top = `${top}px`;
    bar.style.top = below ? `${top + height}px` : '';
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (root.requestFullscreen) {
      root.requestFullscreen().catch(() => say('The browser refused the full screen.'));
    }
  }

  function fullscreenChanged() {
    buttons.fullscreen.setAttribute('aria-pressed', String(Boolean(document.fullscreenElement)));
    fitFrame();
  }

  // --- Showing and hiding the bar -------------------------------------------------------------

  function wake() {
    root.classList.remove('idle');
    clearTimeout(idleTimer);
    if (state === 'playing') {
      idleTimer = setTimeout(() => root.classList.add('idle'), kIdleMilliseconds);
    }
  }

  // --- State shown by the controls ------------------------------------------------------------

  function setState(next) {
    state = next;
    root.classList.toggle('paused', state === 'paused');
    const label = state === 'paused' ? 'Resume' : 'Pause';
    buttons.pause.setAttribute('aria-label', label);
    buttons.pause.title = `${label} (Pause, Ctrl+P)`;
    const live = state === 'playing' || state === 'paused';
    for (const name of ['pause', 'previous', 'next', 'space', 'copyLink']) {
      buttons[name].disabled = !live || !actions?.[name];
    }
    buttons.again.hidden = state !== 'ended';
    wake();
    turfoPlayer.mediaSession?.setState(state);
  }

  // The second a unit is in: the latest whose first unit (floor(s × 1193180 / 2048), where a
  // ?t= moment starts) is not after it, so that a copied link starts where it was copied and
  // ?t=1:00 shows 1:00, not the 0:59 its first unit began a fraction of a unit before.
  function clockText(unit) {
    const seconds = Math.floor(((unit + 1) * 2048 - 1) / 1193180);
    return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
  }

  let shownClock = '';
  let shownScene = null;

  // The moment being heard: the clock to the second, and the scene's name on the bar and in
  // the picture's label.
  function setPosition(unit, scene) {
    const text = clockText(unit);
    if (text !== shownClock) {
      clock.textContent = text;
      shownClock = text;
    }
    if (scene !== shownScene) {
      sceneName.textContent = scene ?? '';
      canvas.setAttribute('aria-label', scene ? `Turfomaximatic, now playing: ${scene}` : 'Turfomaximatic');
      shownScene = scene;
    }
  }

  // --- Volume --------------------------------------------------------------------------------

  function applyVolume() {
    const muted = buttons.mute.getAttribute('aria-pressed') === 'true';
    actions?.setVolume?.(muted ? 0 : Number(volume.value) / 100);
  }

  function setMuted(muted) {
    buttons.mute.setAttribute('aria-pressed', String(muted));
    buttons.mute.setAttribute('aria-label', muted ? 'Unmute' : 'Mute');
    buttons.mute.title = muted ? 'Unmute' : 'Mute';
    applyVolume();
  }

  function stepVolume(steps) {
    volume.value = String(Number(volume.value) + steps * kVolumeStep);
    setMuted(false);
  }

  // --- Copy link -----------------------------------------------------------------------------

  // The address of the moment being heard, to the second; other parameters stay as given.
  function momentAddress(unit) {
    const address = new URL(window.location.href);
    address.searchParams.delete('scene');
    address.searchParams.set('t', clockText(unit));
    return address.href;
  }

  async function copyLink() {
    const address = momentAddress(actions.copyLink());
    try {
      await navigator.clipboard.writeText(address);
      answer(`Link copied: ${address}`);
    } catch {
      // Where the clipboard is closed to the page, the link is at least there to be copied.
      say(`Copy this link: ${address}`);
    }
  }

  // --- Start overlay -------------------------------------------------------------------------

  const touchScreen = () =>
    window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;

  // Resolves on a click or tap on the overlay, or Enter or Space: browsers start sound only
  // after such a gesture. The show gets none of these presses; Tab moves the focus as usual.
  // Clicks among the notes under the start button are theirs. A browser that lets sound start
  // unasked may start `context` only seconds later on a busy machine: the show starts then.
  function waitForStart(context) {
    const overlay = byId('start');
    const startButton = byId('start-button');
    startButton.textContent = touchScreen() ? 'Tap or press a key to start'
                                            : 'Click or press Enter to start';
    overlay.hidden = false;
    startButton.focus({ preventScroll: true });
    root.dataset.show = 'waiting';
    return new Promise((resolve) => {
      const finish = () => {
        window.removeEventListener('keydown', onKey, true);
        overlay.removeEventListener('click', onClick);
        context?.removeEventListener('statechange', onState);
        overlay.hidden = true;
        startButton.blur();
        resolve();
      };
      const start = (event) => {
        event.preventDefault();
        finish();
      };
      const onKey = (event) => {
        // A space on the overlay's own controls (the calm switch) is theirs.
        const onNotes = event.target.closest?.('#start-notes');
        if (event.key === 'Enter' || (event.key === ' ' && !onNotes)) start(event);
      };
      const onClick = (event) => {
        if (!event.target.closest('#start-notes')) start(event);
      };
      const onState = () => {
        if (context.state === 'running') finish();
      };
      window.addEventListener('keydown', onKey, true);
      overlay.addEventListener('click', onClick);
      context?.addEventListener('statechange', onState);
    });
  }

  // --- Wiring --------------------------------------------------------------------------------

  // A control pressed with a pointer gives the focus back to the page, so that the next space
  // bar press is the show's, not another press of the control.
  function press(button, action) {
    button.addEventListener('click', (event) => {
      if (event.detail > 0) button.blur();
      action();
    });
  }

  // `given` holds the page's actions; any missing one leaves its control disabled.
  function attach(given) {
    actions = given;
    press(buttons.pause, () => actions.pause?.());
    press(buttons.previous, () => actions.previous?.());
    press(buttons.next, () => actions.next?.());
    press(buttons.space, () => actions.space?.());
    press(buttons.mute, () => setMuted(buttons.mute.getAttribute('aria-pressed') !== 'true'));
    press(buttons.copyLink, () => copyLink());
    press(buttons.fullscreen, toggleFullscreen);
    press(buttons.about, () => about.showModal());
    press(buttons.again, () => actions.again?.());
    volume.addEventListener('input', () => setMuted(false));
    // A tap or click on the picture is a key for the show; two of them toggle the full screen.
    canvas.addEventListener('click', () => actions.tap?.());
    canvas.addEventListener('dblclick', toggleFullscreen);
    bar.hidden = false;
    fitFrame();
    setState(state);
    turfoPlayer.mediaSession?.attach(actions);
  }

  function start() {
    fitFrame();
    window.addEventListener('resize', fitFrame);
    new ResizeObserver(fitFrame).observe(bar);
    document.addEventListener('fullscreenchange', fullscreenChanged);
    buttons.fullscreen.hidden = !document.fullscreenEnabled;
    for (const type of ['pointermove', 'pointerdown']) window.addEventListener(type, wake, { passive: true });
    bar.addEventListener('focusin', wake);
  }

  start();

  turfoPlayer.controls = {
    attach,
    waitForStart,
    setState,
    setPosition,
    say,
    wake,
    toggleFullscreen,
    toggleMute: () => setMuted(buttons.mute.getAttribute('aria-pressed') !== 'true'),
    stepVolume,
    state: () => state,
  };
})();

// SPDX-License-Identifier: GPL-2.0-or-later
// The page's side of the show's module (appended to emscripten's script): reads the page's
// parameters, then plays the show live, paced by the audio worklet, or runs the scripted mode.
// It is the only script that calls the module; the controls (controls.js) and the keyboard
// (keyboard.js) reach the show through the actions it hands them.
(() => {
  'use strict';

  const kSampleRate = 48000;
  // The live mode's ends, as turfo_live_play numbers them.
  const kFailed = 3;
  // A free-running clock never runs out of samples.
  const kEndlessSamples = 1e15;
  // With sound the show wakes at each report of the worklet (every few blocks, and every block
  // while the worklet waits for it): audio threads are not throttled, so the show keeps the
  // sound supplied in a background tab too, and the lead (turfo_live_play's) covers the time
  // between reports. While the context is not running (the browser suspended it) and without
  // sound, a timer wakes it. While paused nothing wakes it until something happens: the pause
  // ends, the worklet reports or the run is stopped.
  const kTimerWakeMilliseconds = 20;
  // The presenter asks for an animation frame only when something is due within one; while
  // paused, only when a report, a frame or a line may have made something due.
  const kFrameMilliseconds = 1000 / 60;
  const kUnitsPerSecond = 1193180 / 2048;
  // How long a context that may start by itself is given before the page asks for a gesture.
  const kResumeMilliseconds = 500;

  const root = document.documentElement;
  const canvas = document.getElementById('screen');
  const painter = canvas.getContext('2d');

  // What tests and embedding pages read; keysToShow names each key handed to the live show.
  const published = (window.turfomaximatic = { keysToShow: [] });

  const controls = turfoPlayer.controls;
  const spokenLines = turfoPlayer.spokenLines;
  const say = controls.say;

  // --- The picture ---------------------------------------------------------------------------

  function imageOf(rgb, width, height) {
    const image = new ImageData(width, height);
    const rgba = image.data;
    for (let from = 0, to = 0; from < rgb.length; from += 3, to += 4) {
      rgba[to] = rgb[from];
      rgba[to + 1] = rgb[from + 1];
      rgba[to + 2] = rgb[from + 2];
      rgba[to + 3] = 255;
    }
    return image;
  }

  // A page's pixel values through its 16 colours (0xRRGGBB).
  function imageOfPage(pixels, palette, width, height) {
    const image = new ImageData(width, height);
    const rgba = new Uint32Array(image.data.buffer);
    // ImageData is RGBA in memory: little-endian words 0xAABBGGRR.
    const words = Array.from(palette, (colour) =>
      (0xff000000 | ((colour & 0xff) << 16) | (colour & 0xff00) | ((colour >> 16) & 0xff)) >>> 0);
    for (let at = 0; at < pixels.length; at += 1) rgba[at] = words[pixels[at] & 0x0f];
    return image;
  }

  // Whether the calm mode lets `image` be shown at `now`; a picture it holds back stays
  // waiting until it may, while the canvas keeps the one before.
  function calmAllows(image, now) {
    HEAPU8.set(image.data, _turfo_calm_picture());
    return _turfo_calm_allows(image.width, image.height, now) !== 0;
  }

  // A picture the show drew, seen from `fromUnit` on. Most are never seen (the picture changes
  // far more often than the display's frames), so each is made an image only when shown.
  class Frame {
    // `convert` makes the image from what the frame keeps.
    constructor(fromUnit, convert) {
      this.fromUnit = fromUnit;
      this.convert = convert;
      this.converted = null;
    }

    image() {
      this.converted ??= this.convert();
      this.convert = null;
      return this.converted;
    }
  }

  function paint(image) {
    if (canvas.width !== image.width || canvas.height !== image.height) {
      canvas.width = image.width;
      canvas.height = image.height;
    }
    painter.putImageData(image, 0, 0);
    published.firstPictureMilliseconds ??= performance.now();
  }

  // --- Page parameters -----------------------------------------------------------------------

  // The moment the live show starts at: `t` (a time) or `scene` (a scene's name), read by the
  // module. A moment that cannot be read is a line to show while the show plays from the start.
  function momentFrom(parameters) {
    const given = ['t', 'scene'].flatMap((name) => parameters.getAll(name).map((value) => ({ name, value })));
    if (given.length === 0) return null;
    if (given.length > 1) return { problem: 'the address names more than one moment (t or scene)' };
    return given[0];
  }

  // `line` with each control character written as \xNN, as the module writes its refusals, so
  // that a NUL or a line break in a parameter shows instead of cutting the line short.
  function printable(line) {
    return line.replace(/[\x00-\x1F\x7F]/g, (character) =>
      `\\x${character.charCodeAt(0).toString(16).toUpperCase().padStart(2, '0')}`);
  }

  // The mode the address asks for: `fast` is the scripted mode, `keys` and `stop` its
  // parameters; the live mode may start at a moment. Other parameters belong to whoever links
  // the page and are left alone.
  function requestFrom(search) {
    const parameters = new URLSearchParams(search);
    const given = {};
    for (const name of ['fast', 'keys', 'stop']) {
      const values = parameters.getAll(name);
      if (values.length > 1) return { refusal: `${name} is given more than once` };
      given[name] = values.length === 1 ? values[0] : null;
    }
    const moment = momentFrom(parameters);
    if (given.fast === null) {
      if (given.keys !== null || given.stop !== null) {
        return { refusal: 'keys and stop belong to the scripted mode: add &fast to the address' };
      }
      return { mode: 'live', moment };
    }
    if (given.fast !== '') return { refusal: `fast takes no value (given '${given.fast}')` };
    if (moment) return { refusal: 't and scene belong to the live show: remove fast from the address' };
    return { mode: 'scripted', keys: given.keys ?? '', stop: given.stop };
  }

  // --- The scripted mode ---------------------------------------------------------------------

  function runScripted(request) {
    const stop = request.stop === null ? -1 : null;
    const ran = withTexts([request.keys, request.stop ?? ''], (keys, keysLength, stopAt, stopLength) =>
      _turfo_scripted_run(keys, keysLength, stopAt, stop ?? stopLength)) !== 0;
    if (!ran) {
      say(UTF8ToString(_turfo_scripted_error()));
      root.dataset.show = 'refused';
      return;
    }
    const width = _turfo_scripted_picture_width();
    const height = _turfo_scripted_picture_height();
    const picture = _turfo_scripted_picture();
    paint(imageOf(HEAPU8.subarray(picture, picture + width * height * 3), width, height));
    published.sceneLog = UTF8ToString(_turfo_scripted_scene_log());
    published.soundLog = UTF8ToString(_turfo_scripted_sound_log());
    published.textLog = UTF8ToString(_turfo_scripted_text_log()).split('\n').filter(Boolean).map((line) => {
      const tab = line.indexOf('\t');
      return { unit: Number(line.slice(0, tab)), text: line.slice(tab + 1) };
    });
    published.unit = _turfo_scripted_unit();
    root.dataset.show = _turfo_scripted_ended() ? 'ended' : 'stopped';
  }

  // --- The live mode -------------------------------------------------------------------------

  // One run of the show: its frames, its speaker changes on their way to the worklet, and the
  // worklet's latest report of the samples it rendered.
  class LiveRun {
    constructor(sound, volume) {
      this.frames = [];
      this.events = [];
      this.completeBefore = 0;
      this.position = { before: 0, after: 0, atMilliseconds: performance.now() };
      this.report = { underruns: 0, peak: 0 };
      this.wakers = [];
      this.shown = null;
      this.ended = false;
      this.captures = [];
      this.takeOvers = 0;
      this.posted = null;
      this.paused = false;
      // How often the worklet's reports reached the page, and how often the page woke (the
      // show and the presenter): what a paused page is to keep small.
      this.reports = 0;
      this.wakes = 0;
      // The calm mode is chosen on the start overlay, for the whole run.
      this.calm = calmMode.on;
      if (this.calm) _turfo_calm_start();
      if (sound) {
        this.rate = sound.context.sampleRate;
        this.context = sound.context;
        this.node = new AudioWorkletNode(sound.context, 'turfomaximatic-speaker', {
          numberOfInputs: 0,
          outputChannelCount: [1],
          processorOptions: { module: sound.module },
        });
        this.node.port.onmessage = (message) => this.heard(message.data);
        this.node.onprocessorerror = () => this.goSilent();
        // A show waiting for reports that stopped goes on waiting on a timer.
        this.contextChanged = () => this.wakeWaiters();
        this.context.addEventListener('statechange', this.contextChanged);
        this.node.connect(sound.context.destination);
        this.setVolume(volume);
      } else {
        this.rate = 0;
        this.position.after = kEndlessSamples;
      }
    }

    // The worklet reported: the clock moved on, or the samples a test asked for are here.
    heard(report) {
      if (report.captured) {
        const resolve = this.captures.shift();
        if (resolve) resolve({ from: report.from, samples: report.captured });
        return;
      }
      // What the synthesis of a run before the latest take-over rendered is no clock of this one.
      if (report.takeOvers !== this.takeOvers) return;
      this.position = { before: report.before, after: report.after, atMilliseconds: performance.now() };
      this.report = report;
      this.reports += 1;
      this.wakeWaiters();
      // Paused, the presenter looks only when the clock may have moved (as the pause began).
      if (this.paused) schedulePresent();
    }

    wakeWaiters() {
      const wakers = this.wakers;
      this.wakers = [];
      for (const wake of wakers) wake();
    }

    // The worklet failed: from the samples it had rendered on, the clock runs free.
    goSilent() {
      say('The sound stopped: the show goes on silent.');
      this.node = null;
      this.position = { before: this.position.after, after: kEndlessSamples, atMilliseconds: performance.now() };
      this.wakeWaiters();
    }

    // The unit heard now, on the show's own clock (the worklet's samples or the page's clock).
    audibleUnit() {
      return _turfo_live_audible_unit();
    }

    // --- What the show's host calls ---
    frame(fromUnit, rgb, width, height) {
      const kept = rgb.slice();
      this.keep(new Frame(fromUnit, () => imageOf(kept, width, height)));
    }

    pageFrame(fromUnit, pixels, width, height, palette) {
      const kept = pixels.slice();
      const colours = palette.slice();
      this.keep(new Frame(fromUnit, () => imageOfPage(kept, colours, width, height)));
    }

    keep(frame) {
      this.frames.push(frame);
      this.dropUnseen(this.audibleUnit());
      schedulePresent();
    }

    sound(unit, kind, frequency, length) {
      this.events.push(unit, kind, frequency, length);
    }

    // The show plays from `unit` (its first sample `sample`) after a silent fast-forward: the
    // frames of the run before are void, and the worklet's synthesis takes over from `prelude`.
    takeOver(unit, sample, prelude) {
      this.frames = [];
      this.shown = null;
      this.posted = null;
      this.position = { before: sample, after: sample, atMilliseconds: performance.now() };
      this.takeOvers += 1;
      if (this.node) this.node.port.postMessage({ takeOver: unit, prelude });
    }

    // Without sound the show's own clock stands still; a resumed show is woken to go on.
    setPaused(paused) {
      this.paused = paused;
      if (this.node) this.node.port.postMessage({ paused });
      if (!paused) this.wakeWaiters();
    }

    // Resolves with the next `frames` samples the worklet plays and the synthesis' sample count
    // where they start (a check's copy).
    capture(frames) {
      if (!this.node) return Promise.resolve(null);
      return new Promise((resolve) => {
        this.captures.push(resolve);
        this.node.port.postMessage({ capture: frames });
      });
    }

    setCompleteBefore(unit) {
      this.completeBefore = unit;
    }

    line(unit, text) {
      spokenLines.add(unit, text);
      schedulePresent();
    }

    // Resolves when the worklet reports again, or after `milliseconds` at the earliest where no
    // reports come; while paused, when something happens.
    wait(milliseconds) {
      this.post();
      return new Promise((resolve) => {
        const wake = () => {
          this.wakes += 1;
          resolve();
        };
        if (this.paused || (this.node && this.context.state === 'running')) {
          this.wakers.push(wake);
        } else {
          setTimeout(wake, Math.max(milliseconds, kTimerWakeMilliseconds));
        }
      });
    }

    // Hands the worklet what the show added since the last time, if anything.
    post() {
      if (!this.node) return;
      const posted = this.posted;
      if (this.events.length === 0 && posted && posted.completeBefore === this.completeBefore &&
          posted.finished === this.ended) {
        return;
      }
      this.posted = { completeBefore: this.completeBefore, finished: this.ended };
      this.node.port.postMessage({
        events: Float64Array.from(this.events),
        completeBefore: this.completeBefore,
        finished: this.ended,
      });
      this.events = [];
    }

    // --- The presenter ---
    // Frames older than the one on screen at `unit` are never seen (a tab in the background).
    dropUnseen(unit) {
      let current = 0;
      while (current + 1 < this.frames.length && this.frames[current + 1].fromUnit <= unit) current += 1;
      if (current > 0) this.frames.splice(0, current);
    }

    // Shows what is heard at `unit`; true once the last frame of the run is on screen.
    present(unit) {
      this.dropUnseen(unit);
      const frame = this.frames[0];
      if (frame && frame.fromUnit <= unit && frame !== this.shown) {
        if (!this.calm || calmAllows(frame.image(), performance.now())) {
          paint(frame.image());
          this.shown = frame;
        } else {
          published.calmHeldFrames = (published.calmHeldFrames ?? 0) + 1;
        }
      }
      spokenLines.reach(unit);
      return frame && frame.fromUnit <= unit && this.frames.length === 1;
    }

    // The first unit after those shown at `unit` at which the page shows or says something new:
    // a picture, a line, the clock's next second or the next scene's name.
    nextDueUnit(unit) {
      const waiting = this.frames[0] === this.shown ? this.frames[1] : this.frames[0];
      const nextSecond = Math.floor(((Math.floor(unit / kUnitsPerSecond) + 1) * 1193180 + 2047) / 2048);
      const sceneStart = showCalls.nextSceneStart ? showCalls.nextSceneStart(unit) : -1;
      return Math.min(waiting ? waiting.fromUnit : Infinity, spokenLines.nextUnit(), nextSecond,
                      sceneStart < 0 ? Infinity : sceneStart);
    }

    // Where the run stands, read when asked (tests and embedding pages).
    state() {
      return {
        audibleUnit: this.audibleUnit(),
        showUnit: this.completeBefore,
        renderedSamples: this.position.after,
        sampleRate: this.rate,
        underruns: this.report.underruns,
        peak: this.report.peak,
        ended: this.ended,
        shownUnit: this.shown ? this.shown.fromUnit : -1,
        reports: this.reports,
        wakes: this.wakes,
      };
    }

    // The worklet scales what it plays; the show's samples and clock are the same at any volume.
    setVolume(volume) {
      if (this.node) this.node.port.postMessage({ gain: volume });
    }

    stop() {
      if (this.node) {
        this.node.disconnect();
        this.node.port.close();
      }
      if (this.context) this.context.removeEventListener('statechange', this.contextChanged);
    }
  }

  let run = null;
  Object.defineProperty(published, 'live', { enumerable: true, get: () => (run ? run.state() : undefined) });

  // The host's calls, forwarded to the run in progress.
  Module.turfoPage = {
    frame: (fromUnit, rgb, width, height) => run.frame(fromUnit, rgb, width, height),
    pageFrame: (fromUnit, pixels, width, height, palette) =>
      run.pageFrame(fromUnit, pixels, width, height, palette),
    sound: (unit, kind, frequency, length) => run.sound(unit, kind, frequency, length),
    completeBefore: (unit) => run.setCompleteBefore(unit),
    audioPosition: () => run.position,
    wait: (milliseconds) => run.wait(milliseconds),
    line: (unit, text) => run.line(unit, text),
    takeOver: (unit, sample, prelude) => run.takeOver(unit, sample, prelude),
    setPaused: (paused) => run.setPaused(paused),
    wake: () => run.wakeWaiters(),
    keyHanded: (code) => published.keysToShow.push(code),
  };
  // For the checks: the next `frames` samples the worklet plays, as { from, samples }.
  published.captureSound = (frames) =>
    (run ? run.capture(frames) : Promise.resolve(null)).then(
      (played) => played && { from: played.from, samples: Array.from(played.samples) });

  // --- The module's calls ----------------------------------------------------------------------

  // Calls `call` with each text as a pointer into the module's heap and its length in bytes:
  // never on the module's stack, which a long text would overflow, and any character included.
  function withTexts(texts, call) {
    const places = texts.map((text) => {
      const size = lengthBytesUTF8(text);
      const at = _malloc(size + 1);
      stringToUTF8(text, at, size + 1);
      return [at, size];
    });
    try {
      return call(...places.flat());
    } finally {
      for (const place of places) _free(place[0]);
    }
  }

  // Everything the page asks of the live show. Calls a module build does not have are null, and
  // the controls that need them stay disabled.
  const exported = (name) => (typeof Module[`_${name}`] === 'function' ? Module[`_${name}`] : null);
  const showCalls = {
    // A key of the page's own for the show (the Space button, a tap on the picture). The key
    // calls are made directly: ccall while the show is suspended would take over its promise.
    key: (code, key) => withTexts([code, key], _turfo_live_key),
    // The keyboard's keys, for keyboard.js; `key` is true when the key switches the full screen
    // instead of reaching the show. The module holds a modifier back from the show until it is
    // known whether it begins a key of the player's: `modifierDown` is true for a key it holds.
    keyboard: {
      key: (event) => withTexts([event.code, event.key], (codeAt, codeLength, keyAt, keyLength) =>
        _turfo_live_keyboard_key(codeAt, codeLength, keyAt, keyLength, event.ctrlKey, event.altKey)) !== 0,
      modifierDown: (code) => withTexts([code], _turfo_live_modifier_down) !== 0,
      modifierUp: (code) => withTexts([code], _turfo_live_modifier_up),
      claimed: () => _turfo_live_keys_claimed(),
      lost: () => _turfo_live_keyboard_lost(),
    },
    pause: exported('turfo_live_pause'),
    jump: exported('turfo_live_jump'),
    sceneAt: exported('turfo_live_scene_at'),
    nextSceneStart: exported('turfo_live_next_scene_start'),
    // The unit the address's `t` or `scene` names, or the line that says why it names none.
    moment: (name, value) => {
      const unit = withTexts([name, value], (nameAt, nameLength, valueAt, valueLength) =>
        _turfo_moment(nameAt, nameLength, valueAt, valueLength));
      return unit < 0 ? { error: UTF8ToString(_turfo_moment_refusal()) } : { unit };
    },
  };

  // --- The live mode's player ------------------------------------------------------------------

  let volume = 1;
  let paused = false;

  function sceneAt(unit) {
    return showCalls.sceneAt ? UTF8ToString(showCalls.sceneAt(unit)) : null;
  }

  // The presenter: what is heard is shown in the animation frame in which it becomes due; in
  // between, the page asks for none. Paused, the clock stands still and nothing comes due by
  // itself, so no timer is set.
  let presentTimer = null;
  let presentRequested = false;

  function schedulePresent() {
    if (!run || presentRequested || root.dataset.show === 'ended') return;
    clearTimeout(presentTimer);
    presentTimer = null;
    const unit = run.audibleUnit();
    const due = Math.max(0, run.nextDueUnit(unit) - unit) * (1000 / kUnitsPerSecond);
    if (due <= (paused ? 0 : kFrameMilliseconds)) {
      presentRequested = true;
      requestAnimationFrame(present);
    } else if (due !== Infinity && !paused) {
      presentTimer = setTimeout(() => {
        presentTimer = null;
        run.wakes += 1;
        schedulePresent();
      }, due - kFrameMilliseconds);
    }
  }

  function present() {
    presentRequested = false;
    if (!run) return;
    run.wakes += 1;
    const unit = run.audibleUnit();
    const caughtUp = run.present(unit);
    controls.setPosition(unit, sceneAt(unit));
    if (run.ended && caughtUp && root.dataset.show !== 'ended') {
      root.dataset.show = 'ended';
      controls.setState('ended');
    }
    schedulePresent();
  }

  function setPaused(next) {
    if (!run || run.ended || !showCalls.pause) return;
    paused = next;
    showCalls.pause(paused);
    root.dataset.show = paused ? 'paused' : 'playing';
    controls.setState(root.dataset.show);
    schedulePresent();
  }

  // The unit a moment of the address names, or 0 with the line that says why the show plays
  // from the start instead.
  function startOf(moment) {
    if (!moment) return { unit: 0 };
    if (moment.problem) return { unit: 0, line: `${moment.problem}: the show plays from the start` };
    if (!showCalls.moment) return { unit: 0, line: 'this page cannot start at a moment: the show plays from the start' };
    const read = showCalls.moment(moment.name, moment.value);
    if (read.error) return { unit: 0, line: `${read.error}: the show plays from the start` };
    return { unit: read.unit };
  }

  async function playLive(sound, from = 0) {
    if (run) run.stop();
    published.startUnit = from;
    run = new LiveRun(sound, volume);
    paused = false;
    spokenLines.clear();
    root.dataset.show = 'playing';
    controls.setState('playing');
    let end = kFailed;
    try {
      end = await ccall('turfo_live_play', 'number', ['number', 'number'], [run.rate, from], { async: true });
    } catch (error) {
      turfoPlayer.fail(turfoPlayer.failureLine(error));
      return;
    }
    run.ended = true;
    run.post();
    schedulePresent();
    published.endUnit = _turfo_live_end_unit();
    if (end === kFailed) say(UTF8ToString(_turfo_live_failure()));
  }

  // The controls' and the keyboard's actions on the live show.
  function liveActions(sound) {
    const jump = showCalls.jump && ((direction) => run && !run.ended && showCalls.jump(direction));
    return {
      pause: showCalls.pause && (() => setPaused(!paused)),
      previous: jump && (() => jump(-1)),
      next: jump && (() => jump(1)),
      space: () => showCalls.key('Space', ' '),
      // A key of the show's other than space: it ends the show's pauses and nothing else.
      tap: () => showCalls.key('Enter', 'Enter'),
      setVolume: (level) => {
        volume = level;
        if (run) run.setVolume(level);
      },
      copyLink: () => (run ? run.audibleUnit() : 0),
      again: () => playLive(sound),
    };
  }

  // The audio context and the worklet's compiled module; nothing where Web Audio is missing.
  async function prepareSound() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return null;
    try {
      const context = new Context({ sampleRate: kSampleRate, latencyHint: 'interactive' });
      if (!context.audioWorklet) {
        context.close();
        return null;
      }
      const fetched = fetch('synth.wasm').then((response) => {
        if (!response.ok) throw new Error(`synth.wasm: ${response.status}`);
        return response.arrayBuffer();
      });
      const [module] = await Promise.all([
        fetched.then((bytes) => WebAssembly.compile(bytes)),
        context.audioWorklet.addModule('audio_worklet.js'),
      ]);
      // A browser that lets sound start unasked may still start its context a moment later
      // (Firefox does). It is not asked to resume: a resume left pending would start the show
      // at the viewer's first gesture of any kind.
      if (context.state !== 'running') {
        await new Promise((resolve) => {
          context.addEventListener('statechange', resolve, { once: true });
          setTimeout(resolve, kResumeMilliseconds);
        });
      }
      return { context, module };
    } catch (error) {
      return null;
    }
  }

  async function startLive(moment) {
    const start = startOf(moment);
    if (start.line) say(start.line);
    const sound = await prepareSound();
    if (!sound) {
      say('Web Audio is not available here: the show runs silent.');
    } else if (sound.context.state !== 'running') {
      // Browsers start sound only after a gesture: the show starts (at time 0) with it.
      await controls.waitForStart(sound.context);
      await sound.context.resume().catch(() => {});
    }
    const actions = liveActions(sound);
    controls.attach(actions);
    turfoPlayer.keyboard.attach(
      Object.assign({
        toggleMute: controls.toggleMute,
        volumeUp: () => controls.stepVolume(1),
        volumeDown: () => controls.stepVolume(-1),
      }, actions),
      showCalls.keyboard);
    playLive(sound, start.unit);
  }

  // --- Start ---------------------------------------------------------------------------------

  function startPage() {
    const request = requestFrom(window.location.search);
    if (request.refusal) {
      say(printable(request.refusal));
      root.dataset.show = 'refused';
    } else if (request.mode === 'scripted') {
      runScripted(request);
    } else {
      startLive(request.moment);
    }
  }

  Module.onRuntimeInitialized = startPage;
})();

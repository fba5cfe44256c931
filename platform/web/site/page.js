// SPDX-License-Identifier: GPL-2.0-or-later
// The page around the show's module (appended to emscripten's script): reads the page's
// parameters, then plays the show live, paced by the audio worklet, or runs the scripted mode;
// shows the picture in a 4:3 frame; hands keys to the show.
(() => {
  'use strict';

  const kSampleRate = 48000;
  // The live mode's ends, as turfo_live_play numbers them.
  const kFailed = 3;
  // A free-running clock never runs out of samples.
  const kEndlessSamples = 1e15;

  const root = document.documentElement;
  const canvas = document.getElementById('screen');
  const painter = canvas.getContext('2d');
  const notice = document.getElementById('notice');
  const startButton = document.getElementById('start');
  const againButton = document.getElementById('again');
  const fullscreenButton = document.getElementById('fullscreen');

  // What tests and embedding pages read.
  const published = (window.turfomaximatic = {});

  function say(line) {
    notice.textContent = line;
    notice.hidden = false;
  }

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

  function paint(image) {
    if (canvas.width !== image.width || canvas.height !== image.height) {
      canvas.width = image.width;
      canvas.height = image.height;
    }
    painter.putImageData(image, 0, 0);
    published.firstPictureMilliseconds ??= performance.now();
  }

  // The largest 4:3 frame in the window, centred, its edges on whole device pixels so that
  // the pixels stay sharp on any screen.
  function fitFrame() {
    const density = window.devicePixelRatio || 1;
    const onDevice = (length) => Math.floor(length * density) / density;
    const width = onDevice(Math.min(window.innerWidth, (window.innerHeight * 4) / 3));
    const height = onDevice((width * 3) / 4);
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    canvas.style.left = `${onDevice((window.innerWidth - width) / 2)}px`;
    canvas.style.top = `${onDevice((window.innerHeight - height) / 2)}px`;
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (root.requestFullscreen) {
      root.requestFullscreen().catch(() => say('The browser refused the full screen.'));
    }
  }

  // --- Page parameters -----------------------------------------------------------------------

  // The mode the address asks for: `fast` is the scripted mode, `keys` and `stop` its
  // parameters. Other parameters belong to whoever links the page and are left alone.
  function requestFrom(search) {
    const parameters = new URLSearchParams(search);
    const given = {};
    for (const name of ['fast', 'keys', 'stop']) {
      const values = parameters.getAll(name);
      if (values.length > 1) return { refusal: `${name} is given more than once` };
      given[name] = values.length === 1 ? values[0] : null;
    }
    if (given.fast === null) {
      if (given.keys !== null || given.stop !== null) {
        return { refusal: 'keys and stop belong to the scripted mode: add &fast to the address' };
      }
      return { mode: 'live' };
    }
    if (given.fast !== '') return { refusal: `fast takes no value (given '${given.fast}')` };
    return { mode: 'scripted', keys: given.keys ?? '', stop: given.stop };
  }

  // --- The scripted mode ---------------------------------------------------------------------

  function runScripted(request) {
    const ran = ccall('turfo_scripted_run', 'boolean', ['string', 'string'], [request.keys, request.stop]);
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
    published.unit = _turfo_scripted_unit();
    root.dataset.show = _turfo_scripted_ended() ? 'ended' : 'stopped';
  }

  // --- The live mode -------------------------------------------------------------------------

  // One run of the show: its frames, its speaker changes on their way to the worklet, and the
  // worklet's latest report of the samples it rendered.
  class LiveRun {
    constructor(sound) {
      this.frames = [];
      this.events = [];
      this.completeBefore = 0;
      this.position = { before: 0, after: 0, atMilliseconds: performance.now() };
      this.report = { underruns: 0, peak: 0 };
      this.wakers = [];
      this.shown = null;
      this.ended = false;
      if (sound) {
        this.rate = sound.context.sampleRate;
        this.node = new AudioWorkletNode(sound.context, 'turfomaximatic-speaker', {
          numberOfInputs: 0,
          outputChannelCount: [1],
          processorOptions: { module: sound.module },
        });
        this.node.port.onmessage = (message) => this.heard(message.data);
        this.node.onprocessorerror = () => this.goSilent();
        this.node.connect(sound.context.destination);
      } else {
        this.rate = 0;
        this.position.after = kEndlessSamples;
      }
    }

    // The worklet rendered another block: the clock moved on.
    heard(report) {
      this.position = { before: report.before, after: report.after, atMilliseconds: performance.now() };
      this.report = report;
      this.wakeWaiters();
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

    audibleUnit(now) {
      const position = this.position;
      return _turfo_audible_unit(position.before, position.after, position.atMilliseconds, now,
                                 this.rate || kSampleRate);
    }

    // --- What the show's host calls ---
    frame(fromUnit, rgb, width, height) {
      this.frames.push({ fromUnit, image: imageOf(rgb, width, height) });
      this.dropUnseen(this.audibleUnit(performance.now()));
    }

    sound(unit, kind, frequency, length) {
      this.events.push(unit, kind, frequency, length);
    }

    setCompleteBefore(unit) {
      this.completeBefore = unit;
    }

    // Resolves when the worklet reports again, or after `milliseconds` at the latest.
    wait(milliseconds) {
      this.post();
      return new Promise((resolve) => {
        const timer = setTimeout(resolve, milliseconds);
        if (this.node) {
          this.wakers.push(() => {
            clearTimeout(timer);
            resolve();
          });
        }
      });
    }

    post() {
      if (!this.node) return;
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

    present(now) {
      const unit = this.audibleUnit(now);
      this.dropUnseen(unit);
      const frame = this.frames[0];
      if (frame && frame.fromUnit <= unit && frame !== this.shown) {
        paint(frame.image);
        this.shown = frame;
      }
      published.live = {
        audibleUnit: unit,
        showUnit: this.completeBefore,
        renderedSamples: this.position.after,
        sampleRate: this.rate,
        underruns: this.report.underruns,
        peak: this.report.peak,
        ended: this.ended,
      };
      return frame && frame.fromUnit <= unit && this.frames.length === 1;
    }

    stop() {
      if (this.node) {
        this.node.disconnect();
        this.node.port.close();
      }
    }
  }

  let run = null;

  // The host's calls, forwarded to the run in progress.
  Module.turfoPage = {
    frame: (fromUnit, rgb, width, height) => run.frame(fromUnit, rgb, width, height),
    sound: (unit, kind, frequency, length) => run.sound(unit, kind, frequency, length),
    completeBefore: (unit) => run.setCompleteBefore(unit),
    audioPosition: () => run.position,
    wait: (milliseconds) => run.wait(milliseconds),
  };

  function presentFrames() {
    if (!run) return;
    const caughtUp = run.present(performance.now());
    if (run.ended && caughtUp) {
      againButton.hidden = false;
      root.dataset.show = 'ended';
    }
    requestAnimationFrame(presentFrames);
  }

  async function playLive(sound) {
    if (run) run.stop();
    run = new LiveRun(sound);
    againButton.hidden = true;
    root.dataset.show = 'playing';
    let end = kFailed;
    try {
      end = await ccall('turfo_live_play', 'number', ['number'], [run.rate], { async: true });
    } catch (error) {
      say(`The show stopped: ${error.message ?? error}`);
      return;
    }
    run.ended = true;
    run.post();
    published.endUnit = _turfo_live_end_unit();
    if (end === kFailed) say(UTF8ToString(_turfo_live_failure()));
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
      return { context, module };
    } catch (error) {
      return null;
    }
  }

  // Browsers start sound only after a gesture: the show starts (at time 0) with it.
  function gesture(context) {
    return new Promise((resolve) => {
      startButton.hidden = false;
      root.dataset.show = 'waiting';
      const start = (event) => {
        event.preventDefault();
        window.removeEventListener('keydown', start, true);
        startButton.removeEventListener('click', start);
        startButton.hidden = true;
        context.resume().then(resolve, resolve);
      };
      window.addEventListener('keydown', start, true);
      startButton.addEventListener('click', start);
    });
  }

  async function startLive() {
    const sound = await prepareSound();
    if (!sound) {
      say('Web Audio is not available here: the show runs silent.');
    } else if (sound.context.state !== 'running') {
      await gesture(sound.context);
    }
    window.addEventListener('keydown', keyWentDown);
    againButton.addEventListener('click', () => playLive(sound));
    requestAnimationFrame(presentFrames);
    playLive(sound);
  }

  function onStack(text) {
    const size = lengthBytesUTF8(text) + 1;
    const at = stackAlloc(size);
    stringToUTF8(text, at, size);
    return at;
  }

  function keyWentDown(event) {
    if (event.repeat) {
      event.preventDefault();
      return;
    }
    // Called directly: ccall while the show is suspended would take over the show's promise.
    const stack = stackSave();
    const toggles = _turfo_live_key(onStack(event.code), onStack(event.key), event.ctrlKey,
                                    event.altKey) !== 0;
    stackRestore(stack);
    if (toggles) toggleFullscreen();
    // Keys the show takes do nothing else in the page; the browser keeps its own shortcuts.
    if (toggles || !(event.ctrlKey || event.metaKey || event.altKey)) event.preventDefault();
  }

  // --- Start ---------------------------------------------------------------------------------

  function startPage() {
    fitFrame();
    window.addEventListener('resize', fitFrame);
    fullscreenButton.addEventListener('click', toggleFullscreen);
    canvas.addEventListener('dblclick', toggleFullscreen);
    const request = requestFrom(window.location.search);
    if (request.refusal) {
      say(request.refusal);
      root.dataset.show = 'refused';
    } else if (request.mode === 'scripted') {
      runScripted(request);
    } else {
      startLive();
    }
  }

  Module.onRuntimeInitialized = startPage;
})();

// SPDX-License-Identifier: GPL-2.0-or-later
// The show's sound: the project's square-wave synthesis (synth.wasm, handed over compiled by
// the page) rendering the speaker's changes the show posts. The page's show clock is the count
// of samples rendered here, reported every few blocks and whenever the sound is held up.

// What the module may ask of its surroundings; it asks nothing in normal running.
const moduleImports = {
  wasi_snapshot_preview1: {
    proc_exit() {
      throw new Error('the synthesis stopped');
    },
  },
  env: {
    emscripten_notify_memory_growth() {},
  },
};

// Blocks (of 128 samples) between reports while the sound runs on: the page's clock runs on
// between them, and each report wakes the show once, to supply what the lead asks for. While
// paused the clock stands still, so the worklet reports only as the pause begins and ends.
const kReportBlocks = 8;
// The most samples the synthesis renders at once (turfo_synth_render's limit).
const kLargestRender = 4096;

class SpeakerProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const instance = new WebAssembly.Instance(options.processorOptions.module, moduleImports);
    this.synth = instance.exports;
    if (this.synth._initialize) this.synth._initialize();
    this.synth.turfo_synth_open(sampleRate);
    this.started = false;
    this.sounding = false;
    this.takeOvers = 0;
    this.completeBefore = 0;
    this.finished = false;
    this.paused = false;
    this.gain = 1;
    this.underruns = 0;
    this.peak = 0;
    this.blocksSinceReport = 0;
    this.capture = null;
    this.samples = null;
    this.port.onmessage = (message) => this.take(message.data);
  }

  // A message of the page: a take-over (the first), speaker changes as (unit, kind, frequency,
  // length) quadruples with kind -1 for a stop and the unit before which they are complete,
  // pause, volume, or a request for the next samples played.
  take(message) {
    if (message.takeOver !== undefined) this.takeOver(message.takeOver, message.prelude);
    if (message.events) {
      const events = message.events;
      for (let i = 0; i < events.length; i += 4) {
        this.synth.turfo_synth_change(events[i], events[i + 1], events[i + 2], events[i + 3]);
      }
      this.completeBefore = message.completeBefore;
      this.finished = message.finished;
    }
    if (message.paused !== undefined) {
      this.paused = message.paused;
      this.report(this.synth.turfo_synth_rendered(), 0, this.paused);
    }
    if (message.gain !== undefined) this.gain = message.gain;
    if (message.capture !== undefined) this.capture = { samples: new Float32Array(message.capture), filled: 0 };
  }

  takeOver(unit, prelude) {
    const changes = prelude.length / 4;
    const at = this.synth.turfo_synth_prelude(changes);
    new Float64Array(this.synth.memory.buffer, at, prelude.length).set(prelude);
    this.synth.turfo_synth_take_over(unit);
    // Nothing sounds until the show has supplied its first changes.
    this.completeBefore = unit;
    this.started = true;
    this.sounding = false;
    this.takeOvers += 1;
    this.report(this.synth.turfo_synth_rendered(), 0, false);
  }

  process(inputs, outputs) {
    if (!this.started) return true;
    const channels = outputs[0];
    const out = channels[0];
    const frames = out.length;
    const before = this.synth.turfo_synth_rendered();
    const ready = this.paused ? 0 : this.synth.turfo_synth_render(this.completeBefore, frames);
    const samples = this.rendered();
    const gain = this.gain;
    let peak = this.peak;
    for (let i = 0; i < ready; i += 1) {
      const sample = samples[i];
      if (sample > peak) peak = sample;
      else if (-sample > peak) peak = -sample;
      out[i] = sample * gain;
    }
    this.peak = peak;
    out.fill(0, ready);
    for (let c = 1; c < channels.length; c += 1) channels[c].set(out);
    this.keep(out, before);
    // Once the sound has begun, a block the show had not supplied in time is a gap in it.
    const heldUp = ready < frames && !this.paused && !this.finished;
    if (heldUp && this.sounding) this.underruns += 1;
    // The clock starts with the sound, not a report later.
    const starting = ready > 0 && !this.sounding;
    if (ready > 0) this.sounding = true;
    this.blocksSinceReport += 1;
    const due = !this.paused && this.blocksSinceReport >= kReportBlocks;
    if (heldUp || starting || due) {
      this.report(before, ready, this.paused || ready < frames);
    }
    return true;
  }

  // The synthesis' output buffer, looked at anew only when its memory has grown.
  rendered() {
    if (!this.samples || this.samples.buffer !== this.synth.memory.buffer) {
      this.samples = new Float32Array(this.synth.memory.buffer, this.synth.turfo_synth_samples(), kLargestRender);
    }
    return this.samples;
  }

  // Where the clock stands: `before` samples rendered at the start of this block, and how far
  // it can run on without the show (no further while paused or held up).
  report(before, ready, heldUp) {
    this.port.postMessage({
      before,
      after: heldUp ? before + ready : this.synth.turfo_synth_ready_until(this.completeBefore),
      takeOvers: this.takeOvers,
      underruns: this.underruns,
      peak: this.peak,
    });
    this.blocksSinceReport = 0;
  }

  // A check's copy of what is played from the block that starts at sample `before`, paused
  // silence included.
  keep(out, before) {
    const capture = this.capture;
    if (!capture) return;
    if (capture.filled === 0) capture.from = before;
    const taken = Math.min(out.length, capture.samples.length - capture.filled);
    capture.samples.set(out.subarray(0, taken), capture.filled);
    capture.filled += taken;
    if (capture.filled === capture.samples.length) {
      this.port.postMessage({ captured: capture.samples, from: capture.from });
      this.capture = null;
    }
  }
}

registerProcessor('turfomaximatic-speaker', SpeakerProcessor);

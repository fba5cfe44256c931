// SPDX-License-Identifier: GPL-2.0-or-later
// The show's sound: the project's square-wave synthesis (synth.wasm, handed over compiled by
// the page) rendering the speaker's changes the show posts. The page's show clock is the count
// of samples rendered here, reported after every block.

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

class SpeakerProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const instance = new WebAssembly.Instance(options.processorOptions.module, moduleImports);
    this.synth = instance.exports;
    if (this.synth._initialize) this.synth._initialize();
    this.synth.turfo_synth_open(sampleRate);
    this.completeBefore = 0;
    this.finished = false;
    this.rendered = 0;
    this.underruns = 0;
    this.peak = 0;
    this.port.onmessage = (message) => this.take(message.data);
  }

  // Speaker changes as (unit, kind, frequency, length) quadruples, kind -1 for a stop, and the
  // unit before which they are complete.
  take({ events, completeBefore, finished }) {
    for (let i = 0; i < events.length; i += 4) {
      if (events[i + 1] < 0) {
        this.synth.turfo_synth_stop(events[i]);
      } else {
        this.synth.turfo_synth_start(events[i], events[i + 1], events[i + 2], events[i + 3]);
      }
    }
    this.completeBefore = completeBefore;
    this.finished = finished;
  }

  process(inputs, outputs) {
    const channels = outputs[0];
    const frames = channels[0].length;
    const before = this.rendered;
    const ready = this.synth.turfo_synth_render(this.completeBefore, frames);
    const samples = new Float32Array(this.synth.memory.buffer, this.synth.turfo_synth_samples(), ready);
    for (const channel of channels) {
      channel.set(samples);
      channel.fill(0, ready);
    }
    for (const sample of samples) this.peak = Math.max(this.peak, Math.abs(sample));
    // Once the show has started, a block the show had not supplied in time is a gap in the sound.
    if (ready < frames && before > 0 && !this.finished) this.underruns += 1;
    this.rendered += ready;
    this.port.postMessage({
      before,
      after: this.rendered,
      underruns: this.underruns,
      peak: this.peak,
    });
    return true;
  }
}

registerProcessor('turfomaximatic-speaker', SpeakerProcessor);

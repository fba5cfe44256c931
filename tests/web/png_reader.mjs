// SPDX-License-Identifier: GPL-2.0-or-later
// Reads the render tool's PNG files: 8-bit RGB, not interlaced, any row filters.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

const kSignature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
const kBytesPerPixel = 3;

function paeth(left, up, upLeft) {
  const estimate = left + up - upLeft;
  const toLeft = Math.abs(estimate - left);
  const toUp = Math.abs(estimate - up);
  const toUpLeft = Math.abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Undoes the row filters of `data` (one filter byte per row, then the row's bytes).
function unfilter(data, width, height) {
  const stride = width * kBytesPerPixel;
  const rgb = new Uint8Array(stride * height);
  for (let row = 0; row < height; row += 1) {
    const filter = data[row * (stride + 1)];
    const source = row * (stride + 1) + 1;
    const target = row * stride;
    for (let i = 0; i < stride; i += 1) {
      const left = i >= kBytesPerPixel ? rgb[target + i - kBytesPerPixel] : 0;
      const up = row > 0 ? rgb[target + i - stride] : 0;
      const upLeft = row > 0 && i >= kBytesPerPixel ? rgb[target + i - stride - kBytesPerPixel] : 0;
      const predictions = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)];
      if (predictions[filter] === undefined) throw new Error(`unknown PNG row filter ${filter}`);
      rgb[target + i] = (data[source + i] + predictions[filter]) & 0xff;
    }
  }
  return rgb;
}

export function readPng(path) {
  const file = readFileSync(path);
  if (!file.subarray(0, 8).equals(kSignature)) throw new Error(`${path} is not a PNG file`);
  let width = 0;
  let height = 0;
  const compressed = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colourType, , , interlace] = body.subarray(8);
      if (depth !== 8 || colourType !== 2 || interlace !== 0) {
        throw new Error(`${path}: only 8-bit RGB without interlacing is read`);
      }
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
    at += 12 + length;
  }
  return { width, height, rgb: unfilter(inflateSync(Buffer.concat(compressed)), width, height) };
}

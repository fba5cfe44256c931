// SPDX-License-Identifier: GPL-2.0-or-later
// Reads the render tool's PNG files and the browser's screenshots: 8-bit RGB or RGBA, not
// interlaced, any row filters.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

const kSignature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

function paeth(left, up, upLeft) {
  const estimate = left + up - upLeft;
  const toLeft = Math.abs(estimate - left);
  const toUp = Math.abs(estimate - up);
  const toUpLeft = Math.abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Undoes the row filters of `data` (one filter byte per row, then the row's bytes).
function unfilter(data, width, height, bytesPerPixel) {
  const stride = width * bytesPerPixel;
  const rgb = new Uint8Array(stride * height);
  for (let row = 0; row < height; row += 1) {
    const filter = data[row * (stride + 1)];
    const source = row * (stride + 1) + 1;
    const target = row * stride;
    for (let i = 0; i < stride; i += 1) {
      const left = i >= bytesPerPixel ? rgb[target + i - bytesPerPixel] : 0;
      const up = row > 0 ? rgb[target + i - stride] : 0;
      const upLeft = row > 0 && i >= bytesPerPixel ? rgb[target + i - stride - bytesPerPixel] : 0;
      const predictions = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)];
      if (predictions[filter] === undefined) throw new Error(`unknown PNG row filter ${filter}`);
      rgb[target + i] = (data[source + i] + predictions[filter]) & 0xff;
    }
  }
  return rgb;
}

// The pixels of a PNG file's bytes: `channels` bytes each, 3 (RGB) or 4 (RGBA), row by row.
export function decodePng(file, name = 'the PNG') {
  if (!file.subarray(0, 8).equals(kSignature)) throw new Error(`${name} is not a PNG file`);
  let width = 0;
  let height = 0;
  let channels = 0;
  const compressed = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colourType, , , interlace] = body.subarray(8);
      if (depth !== 8 || (colourType !== 2 && colourType !== 6) || interlace !== 0) {
        throw new Error(`${name}: only 8-bit RGB or RGBA without interlacing is read`);
      }
      channels = colourType === 2 ? 3 : 4;
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
    at += 12 + length;
  }
  const pixels = unfilter(inflateSync(Buffer.concat(compressed)), width, height, channels);
  return { width, height, channels, pixels };
}

// A render tool's PNG file: its RGB pixels.
export function readPng(path) {
  const { width, height, channels, pixels } = decodePng(readFileSync(path), path);
  if (channels !== 3) throw new Error(`${path}: not an RGB picture`);
  return { width, height, rgb: pixels };
}

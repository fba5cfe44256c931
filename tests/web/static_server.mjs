// SPDX-License-Identifier: GPL-2.0-or-later
// A static file server on the loopback for the checks, on a port of the system's choosing;
// `headers` go with every file (a Content-Security-Policy, say).
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
};

// Addresses as long as a browser sends (the scripted mode's key scripts may be megabytes long).
const kLongestAddress = 4 * 1024 * 1024;

export function serveFolder(folder, headers = {}) {
  const server = createServer({ maxHeaderSize: kLongestAddress }, async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path.endsWith('/') ? `${path}index.html` : path);
    try {
      const body = await readFile(file);
      response.writeHead(200, { ...headers, 'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

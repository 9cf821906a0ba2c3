'use strict';
// What the page's test and its benchmark share: a static server for the built page on a free
// port of the loopback address, and the flags that keep headless Chromium off the network.

const fs = require('fs');
const http = require('http');
const path = require('path');

function serve(dir) {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                  '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                  '.svg': 'image/svg+xml', '.png': 'image/png' };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`,
               close: () => { server.close(); server.closeAllConnections(); } });
    });
  });
}

// --no-sandbox only where the browser runs as root, which it refuses otherwise.
const chromiumFlags = ['--headless', '--disable-gpu', '--no-first-run',
                       '--disable-background-networking', '--disable-component-update',
                       '--disable-sync', '--disable-quic'];
if (process.getuid?.() === 0) chromiumFlags.push('--no-sandbox');

module.exports = { serve, chromiumFlags };

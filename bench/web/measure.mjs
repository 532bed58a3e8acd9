// The web build's bars, measured in headless Chromium with the page's own performance.now
// figures (window.quorvel.figures()):
//   download   the bytes of the page, script, WebAssembly and data, raw and gzip -9
//   start      navigation to the first drawn frame of level 1's board (median of 5 fresh loads)
//   frame      update + draw-list build + WebGL submission per frame during a slide on the
//              largest board (level 467 unless given), one finger move per frame for 3 s
//   still      draw calls in one second after 25 s without a touch
// Usage: node bench/web/measure.mjs [build-web] [level]
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { serve } from '../../tests/web/serve.mjs';

const build = resolve(process.argv[2] || 'build-web');
const level = Number(process.argv[3] || 467);
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

const files = ['index.html', 'page.js', 'quorvel.js', 'quorvel.wasm', 'quorvel.data'];
let raw = 0, gz = 0;
for (const f of files) {
  const bytes = readFileSync(join(build, f));
  const packed = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gz += packed;
  console.log(`download  ${f.padEnd(14)} ${(bytes.length / 1024).toFixed(0).padStart(6)} KiB  gzip ${(packed / 1024).toFixed(0).padStart(6)} KiB`);
}
console.log(`download  total          ${(raw / 1048576).toFixed(2)} MiB  gzip ${(gz / 1048576).toFixed(2)} MiB  (bar 4 MB, 2 MB gzip)`);

const server = await serve(build);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
const ready = (page) => page.waitForFunction(() => window.quorvel && window.quorvel.ready(), null, { timeout: 30000 });
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const starts = [];
for (let i = 0; i < 5; ++i) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(server.url);
  await ready(page);
  starts.push((await page.evaluate(() => window.quorvel.figures())).firstDrawnMs);
  await context.close();
}
console.log(`start     first drawn frame ${median(starts).toFixed(0)} ms median of [${starts.map((s) => s.toFixed(0)).join(', ')}]  (bar 1500 ms)`);

const context = await browser.newContext(phone);
const page = await context.newPage();
await page.goto(server.url);
await ready(page);
const dump = () => page.evaluate(() => window.quorvel.dump());
const waitPlaying = async (level) => {
  for (let i = 0; i < 200; ++i) {
    const d = await dump();
    if (d.state.playing && d.state.level === level) return d;
    await page.waitForTimeout(100);
  }
  throw new Error(`level ${level} does not take touches`);
};
await waitPlaying(1);
await page.evaluate((l) => window.quorvel.playLevel(l), level);
const board = await waitPlaying(level);
await page.waitForTimeout(1500);

// The drag: the middle tile of the board, moved along the vertical axis by up to three steps.
const tiles = board.state.cells.filter((c) => 'px' in c && c.mask);
const mid = tiles.sort((a, b) => a.py - b.py)[Math.floor(tiles.length / 2)];
const [sx, sy] = board.state.axisSteps['1'];
const cdp = await context.newCDPSession(page);
const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
  type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
});
await touch('touchStart', mid.px, mid.py);
await page.evaluate(() => window.quorvel.resetFigures());
const before = await page.evaluate(() => window.quorvel.figures());
const t0 = Date.now();
for (let i = 0; Date.now() - t0 < 3000; ++i) {
  const k = 3 * Math.sin(i / 20);
  await touch('touchMove', mid.px + k * sx, mid.py + k * sy);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
}
const during = await page.evaluate(() => window.quorvel.figures());
await touch('touchEnd', 0, 0);
console.log(`frame     slide on level ${level} (${tiles.length} tiles): ${during.frames - before.frames} frames, ` +
            `${during.drawnFrames - before.drawnFrames} drawn, work mean ${during.workMsMean.toFixed(2)} ms, ` +
            `p95 ${during.workMsP95.toFixed(2)} ms, max ${during.workMsMax.toFixed(2)} ms  (bar 4 ms)`);

await page.waitForTimeout(25000);
const a = await page.evaluate(() => window.quorvel.figures());
await page.waitForTimeout(1000);
const b = await page.evaluate(() => window.quorvel.figures());
console.log(`still     ${b.drawCalls - a.drawCalls} draw calls and ${b.drawnFrames - a.drawnFrames} drawn frames of ${b.frames - a.frames} in 1 s after 25 s without a touch  (bar 0)`);

await browser.close();
await server.close();

// The web build's bars, measured in headless Chromium with the page's own performance.now
// figures (window.quorvel.figures()):
//   download   the bytes of the page, script, WebAssembly and data, raw and gzip -9
//   start      navigation to the first drawn frame of level 1's board (median of 5 fresh loads)
//   frame      update + draw-list build + WebGL submission per frame during a slide on the
//              largest board (level 467 unless given, its prompts answered), one finger move
//              per frame for 3 s
//   still      draw calls in one second once the screen has come to rest (a second without a
//              draw call, waited for up to two minutes after the last touch)
// Usage: node bench/web/measure.mjs [build-web] [level]
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { serve } from '../../tests/web/serve.mjs';

const build = resolve(process.argv[2] || 'build-web');
const level = Number(process.argv[3] || 467);
// How long the still screen may take to come to rest before its draw calls are counted anyway.
const StillWaitMs = 120000;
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
await waitPlaying(level);
// Levels from 10 on bring up the consent prompt (and later the rating one): answer them with
// their "No"/"Later" buttons where the dump puts them, so the slide moves the board.
for (let i = 0; i < 100; ++i) {
  const d = await dump();
  const button = d.nodes.find((n) => /BtnGDPRNo$|BtnRateLater$/.test(n.path) && n.rect[2] > 0);
  if (button) await page.touchscreen.tap(button.rect[0] + button.rect[2] / 2, button.rect[1] + button.rect[3] / 2);
  else if (d.state.playing && !d.state.screens.some((s) => s.startsWith('Panel'))) break;
  await page.waitForTimeout(300);
}
const board = await waitPlaying(level);
if (board.state.screens.some((s) => s.startsWith('Panel')))
  throw new Error(`a prompt stays over level ${level}: ${JSON.stringify(board.state.screens)}`);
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

// The decorative layers rest 20 s of game time after the last touch, later when frames are
// slow: wait for them, then count one more second.
const untouched = Date.now();
let a = await page.evaluate(() => window.quorvel.figures()), b;
for (;;) {
  await page.waitForTimeout(1000);
  b = await page.evaluate(() => window.quorvel.figures());
  if (b.drawCalls === a.drawCalls || Date.now() - untouched > StillWaitMs) break;
  a = b;
}
const rested = ((Date.now() - untouched) / 1000).toFixed(0);
a = b;
await page.waitForTimeout(1000);
b = await page.evaluate(() => window.quorvel.figures());
console.log(`still     ${b.drawCalls - a.drawCalls} draw calls and ${b.drawnFrames - a.drawnFrames} drawn frames of ${b.frames - a.frames} in 1 s, ` +
            `once the screen rested (${rested} s without a touch, at most ${StillWaitMs / 1000})  (bar 0)`);

await browser.close();
await server.close();

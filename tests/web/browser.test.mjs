// The web build in Chromium, as a phone (390 x 844 CSS pixels at 3x, touch) and as a tablet
// (1024 x 1366 at 2x): it loads cleanly and only from its own origin, draws level 1, is won by
// taps where the dump says the tiles are, keeps its save over a reload and draws nothing while
// the board is still. Screenshots with a merge in flight go to build-web/shots/.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const build = process.env.QV_WEB_BUILD;
const solutions = JSON.parse(readFileSync(new URL('../../assets/Levels/solutions.json', import.meta.url)));
const shots = join(build, 'shots');
// No browser step may hang the suite: each test fails after this long.
const Budget = 120000;
mkdirSync(shots, { recursive: true });

const shapes = {
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  tablet: { viewport: { width: 1024, height: 1366 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
};

let server, browser;
before(async () => {
  server = await serve(build);
  browser = await chromium.launch({ executablePath: process.env.QV_CHROMIUM, args: ['--no-sandbox'] });
});
after(async () => {
  await browser?.close();
  await server?.close();
});

/// A page in a fresh profile of the given shape, with what it logged and asked for recorded.
async function open(shape) {
  const context = await browser.newContext(shapes[shape]);
  const page = await context.newPage();
  const seen = { errors: [], foreign: [] };
  const origin = new URL(server.url).origin;
  page.on('console', (m) => { if (m.type() === 'error') seen.errors.push(m.text()); });
  page.on('pageerror', (e) => seen.errors.push(String(e)));
  context.on('request', (r) => {
    const url = new URL(r.url());
    if (url.protocol.startsWith('http') && url.origin !== origin) seen.foreign.push(r.url());
  });
  await page.goto(server.url);
  await waitReady(page);
  return { context, page, seen };
}

async function waitReady(page) {
  await page.waitForFunction(() => window.quorvel && window.quorvel.ready(), null, { timeout: 30000 });
}

const dump = (page) => page.evaluate(() => window.quorvel.dump());
const figures = (page) => page.evaluate(() => window.quorvel.figures());

/// Waits until the dump satisfies `ok`, polling every `pause` ms; fails with the last dump's
/// state.
async function until(page, ok, what, seconds = 20, pause = 100) {
  let last;
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
    last = await dump(page);
    if (ok(last.state, last)) return last;
    await page.waitForTimeout(pause);
  }
  const { cells, ...rest } = last?.state || {};
  assert.fail(`${what}; the game says ${JSON.stringify(rest).slice(0, 400)}`);
}

/// The colour of one page point of the canvas's last frame.
function pixelAt(page, x, y) {
  return page.evaluate(([x, y]) => {
    const canvas = document.getElementById('canvas');
    const gl = canvas.getContext('webgl');
    const r = canvas.getBoundingClientRect(), s = canvas.width / r.width;
    const out = new Uint8Array(4);
    gl.readPixels(Math.round((x - r.left) * s), Math.round(canvas.height - (y - r.top) * s), 1, 1,
                  gl.RGBA, gl.UNSIGNED_BYTE, out);
    return Array.from(out.slice(0, 3));
  }, [x, y]);
}

/// Holds the page's animation frames: the game stands still between the test's `step`s, each
/// a frame of at most the game's longest step (a tenth of a second), until `release`.
function holdFrames(page) {
  return page.evaluate(() => {
    const held = [], browserFrame = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (frame) => held.push(frame);
    window.quorvelFrames = {
      step: () => held.splice(0).forEach((frame) => frame(performance.now())),
      release: () => {
        window.requestAnimationFrame = browserFrame;
        held.splice(0).forEach((frame) => browserFrame(frame));
      },
    };
  });
}

/// Wins level 1 with the taps of its certificate, aimed where the dump puts the cells; takes a
/// screenshot of the first merge with its copies a fifth of a second into their flight.
async function winLevelOne(page, shot) {
  const board = await until(page, (s) => s.level === 1 && s.playing, 'level 1 does not take touches');
  const moves = solutions.levels.find((l) => l.level === 1).moves;
  for (const [i, [kind, row, col]] of moves.entries()) {
    assert.equal(kind, 'tap', 'level 1 is won by taps alone');
    const cell = board.state.cells.find((c) => c.row === row && c.col === col);
    assert.ok(cell && 'px' in cell, `cell ${row},${col} is drawn`);
    if (i === 0) await holdFrames(page);
    await page.touchscreen.tap(cell.px, cell.py);
    if (i === 0) {
      const step = async () => {
        await page.waitForTimeout(120);
        await page.evaluate(() => window.quorvelFrames.step());
      };
      for (let n = 0; n < 10 && !(await dump(page)).state.merging; ++n) await step();
      assert.ok((await dump(page)).state.merging, 'the tap starts no merge');
      await step();
      await step();
      await page.screenshot({ path: join(shots, shot) });
      await page.evaluate(() => window.quorvelFrames.release());
    }
    await until(page, (s) => s.merging || s.openLevel > 1, 'the tap starts no merge', 5);
  }
  await until(page, (s) => s.openLevel === 2, 'level 2 does not open after the win');
}

describe('the web build on a phone', () => {
  test('loads, draws level 1, is won by touch and keeps the save over a reload', { timeout: Budget }, async () => {
    const { context, page, seen } = await open('phone');
    const first = await dump(page);
    assert.equal(first.state.level, 1);
    assert.deepEqual(first.screen, [390, 844], 'the canvas fills the phone');
    assert.equal(first.pixelRatio, 3, 'drawn at the phone\'s pixel ratio');

    // The board is on the canvas: an empty board cell is not the backdrop around the board.
    const board = await until(page, (s) => s.cells.some((c) => 'px' in c), 'no cell is drawn');
    const empty = board.state.cells.find((c) => 'px' in c && c.mask === 0);
    const [top] = board.state.cells.filter((c) => 'px' in c).sort((a, b) => a.py - b.py);
    await page.waitForTimeout(1500);  // the start-up cover has gone
    assert.notDeepEqual(await pixelAt(page, empty.px, empty.py), await pixelAt(page, empty.px, top.py - 150),
                        'a board cell is drawn over the backdrop');

    await winLevelOne(page, 'phone-merge.png');
    // The taps unlocked the sound: the audio context runs and the game's clips reached it.
    const sound = await page.evaluate(() => ({
      state: Module.quorvelAudio?.context.state,
      clips: Object.keys(Module.quorvelAudio?.buffers || {}),
    }));
    assert.equal(sound.state, 'running');
    assert.ok(sound.clips.length > 0, 'a clip was handed to Web Audio');
    await page.evaluate(() => window.quorvel.saved());
    await page.reload();
    await waitReady(page);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: join(shots, 'phone-reloaded.png') });
    const reloaded = await dump(page);
    assert.equal(reloaded.state.openLevel, 2, 'the save kept by the browser opens level 2');

    assert.deepEqual(seen.errors, [], 'no console error');
    assert.deepEqual(seen.foreign, [], 'no request leaves the page\'s origin');
    await context.close();
  });

  test('keeps the winning merge when the tab is closed right after it', { timeout: Budget }, async () => {
    // The browser's storage is slower than the game: a few tries catch a save that only
    // sometimes lands.
    const [[, row, col]] = solutions.levels.find((l) => l.level === 1).moves;
    for (let attempt = 1; attempt <= 3; ++attempt) {
      const { context, page, seen } = await open('phone');
      const board = await until(page, (s) => s.level === 1 && s.playing, 'level 1 does not take touches');
      const cell = board.state.cells.find((c) => c.row === row && c.col === col);
      await page.touchscreen.tap(cell.px, cell.py);
      // The tap's save holds the tile's coin: close the moment the game has it.
      await until(page, (s) => s.coins === 501 || s.openLevel === 2, 'the winning tap gives no coin', 5, 0);
      await page.close({ runBeforeUnload: false });

      const again = await context.newPage();
      await again.goto(server.url);
      await waitReady(again);
      const reopened = await until(again, (s) => s.started, 'the reopened game does not start');
      assert.equal(reopened.state.openLevel, 2, `try ${attempt}: the reopened game has level 2 open`);
      assert.equal(reopened.state.coins, 501, `try ${attempt}: the reopened game has the tile's coin`);
      assert.deepEqual(seen.errors, [], 'no console error');
      await context.close();
    }
  });

  test('keeps the later of two saves made within one millisecond', { timeout: Budget }, async () => {
    // One frame may save the game more than once; saves within the same millisecond leave the
    // file's time stamp as it was.
    const { context, page } = await open('phone');
    const kept = await page.evaluate(() => {
      const clock = Date.now, frozen = clock();
      Date.now = () => frozen;
      try {
        for (const text of ['first', 'second']) {
          FS.writeFile('/data/probe.tmp', text);
          FS.rename('/data/probe.tmp', '/data/probe.dat');
        }
      } finally {
        Date.now = clock;
      }
      return atob(JSON.parse(localStorage.getItem('quorvel-save:/data/probe.dat')).b);
    });
    assert.equal(kept, 'second', 'the browser keeps the file as last saved');
    await context.close();
  });

  test('a still board draws nothing for a second', { timeout: 2 * Budget }, async () => {
    const { context, page } = await open('phone');
    // A board past the tutorial's levels: their hints animate for as long as they are up.
    await until(page, (s) => s.playing, 'the board does not take touches');
    await page.evaluate(() => window.quorvel.playLevel(60));
    await until(page, (s) => s.level === 60 && s.playing, 'level 60 does not take touches');
    // Wait for a still second: the board's animations end and the decorative layers rest 20 s
    // of game time after the last touch. A slow machine's frames are capped at a tenth of a
    // second each, so its game time runs behind the clock: the wait allows for a quarter speed.
    let still = false;
    for (const end = Date.now() + 90000; !still && Date.now() < end;) {
      const a = await figures(page);
      await page.waitForTimeout(1000);
      const b = await figures(page);
      assert.ok(b.frames > a.frames, 'the frame loop runs');
      still = b.drawCalls === a.drawCalls;
    }
    assert.ok(still, 'a second with no draw call');
    await context.close();
  });
});

describe('the page as an installed app', () => {
  test('plays with no network after the first visit', { timeout: Budget }, async () => {
    const { context, page } = await open('phone');
    await page.evaluate(() => navigator.serviceWorker.ready.then((r) => !!r.active));
    await context.setOffline(true);
    await page.reload();
    await waitReady(page);
    await until(page, (s) => s.level === 1 && s.cells.some((c) => 'px' in c), 'no board offline');
    await context.close();
  });

  test('says plainly what the browser lacks', { timeout: Budget }, async () => {
    // A browser with WebGL switched off, and one without WebAssembly (taken away before the page
    // runs: Chromium has no switch for it).
    const cases = [
      { args: ['--disable-webgl'], says: /WebGL/ },
      { args: [], init: () => { delete globalThis.WebAssembly; }, says: /WebAssembly/ },
    ];
    for (const { args, init, says } of cases) {
      const lacking = await chromium.launch({ executablePath: process.env.QV_CHROMIUM,
                                              args: ['--no-sandbox', ...args] });
      const page = await lacking.newPage();
      if (init) await page.addInitScript(init);
      await page.goto(server.url);
      await page.waitForFunction(() => !/Loading/.test(document.getElementById('message').textContent),
                                 null, { timeout: 10000 });
      assert.match(await page.textContent('#message'), says);
      assert.equal(await page.evaluate(() => !!window.Module), false, 'the game is not started');
      await lacking.close();
    }
  });
});

describe('the web build on a tablet', () => {
  test('fills the tablet, draws level 1 and is won by touch', { timeout: Budget }, async () => {
    const { context, page, seen } = await open('tablet');
    const first = await dump(page);
    assert.deepEqual(first.screen, [1024, 1366]);
    await winLevelOne(page, 'tablet-merge.png');
    assert.deepEqual(seen.errors, [], 'no console error');
    assert.deepEqual(seen.foreign, [], 'no request leaves the page\'s origin');
    await context.close();
  });
});

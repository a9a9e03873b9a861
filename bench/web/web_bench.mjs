// The web build's figures, beside the desktop build's on the same machine:
//   node bench/web/web_bench.mjs [--desktop build/release/jigswap]      (make web-bench)
// - what the browser downloads for the page (bytes, assets included);
// - page load to the first drawn frame (jigswap.ready; median of 5 loads in fresh profiles);
// - frame time of a 4 x 5 swap level and of the EPIC jigsaw: the driver's `frames 300` in wall time
//   per frame (update, draw and WebGL's answer to the game's error check each frame), and the
//   intervals between the browser's animation frames while the mouse drags a piece for 3 s (what a
//   player sees; the display's 60 Hz is the floor);
// - with --desktop, the desktop program's `frames 300` off screen (SDL_VIDEODRIVER=offscreen, Mesa's
//   llvmpipe) on the same scenes.
import { spawn } from 'node:child_process';
import readline from 'node:readline';

import { drive, launch, newTab, serve, visit } from '../../tests/web/support.mjs';
import { solveSwapLevel, swapPieces } from '../../tests/web/playing.mjs';

const kViewport = { width: 540, height: 960 };
const kFrames = 300;
const args = process.argv.slice(2);
const desktopBinary = args.includes('--desktop') ? args[args.indexOf('--desktop') + 1] : null;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];
const ms = (v) => `${v.toFixed(1)} ms`;

async function framesPerSecondOfWork(target) {
  const started = performance.now();
  await drive(target, `frames ${kFrames}`);
  return (performance.now() - started) / kFrames;
}

// From the menu of a fresh profile to the 4 x 5 level, as a player gets there: the buttons always
// play the current level (the first never won), and a level's panel opens a difficulty one above
// its record. So difficulty 1 from level 1's panel, 2 from level 1's (now won at 1), 3 from level
// 2's (won at 2).
async function reachFourByFive(target, goToMenu) {
  for (const difficulty of [1, 2, 3]) {
    await goToMenu();
    await drive(target, `tap-object Canvas/Levels/Viewport/Content/Level${Math.max(1, difficulty - 1)}`);
    await drive(target, 'frames 10');
    const tapped = await drive(target, `tap-object Canvas/LevelPanel/Window/Difficulty${difficulty}`);
    if (!tapped.ok) throw new Error(`difficulty ${difficulty} did not open: ${JSON.stringify(tapped)}`);
    await drive(target, 'frames 60');
    if (difficulty < 3) await solveSwapLevel(target);
  }
  const pieces = await swapPieces(target);
  if (pieces.length !== 20) throw new Error(`expected the 4 x 5 level, found ${pieces.length} pieces`);
}

// Animation-frame intervals while the mouse holds a piece and circles with it.
async function dragIntervals(page, at) {
  await page.evaluate(() => {
    window.benchIntervals = [];
    let last = performance.now();
    const tick = (now) => {
      window.benchIntervals.push(now - last);
      last = now;
      if (window.benchIntervals.length < 100000) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const before = (await drive(page, 'frames 0')).frame;
  await page.evaluate(() => window.jigswap.play());  // the player's loop, not commanded frames
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  const started = Date.now();
  for (let i = 0; Date.now() - started < 3000; ++i) {
    await page.mouse.move(at.x + 40 * Math.cos(i / 8), at.y + 40 * Math.sin(i / 8));
    await page.waitForTimeout(8);
  }
  await page.mouse.up();
  const intervals = await page.evaluate(() => window.benchIntervals.splice(0));
  const played = (await drive(page, 'frames 0')).frame - before;
  const shown = intervals.slice(5);  // the first few straddle the set-up
  return `animation frames ${ms(median(shown))} median, ${ms(percentile(shown, 0.95))} p95, ${ms(Math.max(...shown))} max; ` +
         `the game played ${played} frames in ${((Date.now() - started) / 1000).toFixed(1)} s`;
}

async function browserFigures() {
  const server = await serve();
  const browser = await launch();
  try {
    // Size and first frame, in fresh profiles.
    const loads = [];
    let bytes = 0;
    let unique = 0;
    for (let i = 0; i < 5; ++i) {
      const context = await browser.newContext({ viewport: kViewport });
      const page = await newTab(context);
      let downloaded = 0;
      const files = new Map();
      page.on('response', async (response) => {
        const body = await response.body().catch(() => null);
        if (!body) return;
        downloaded += body.length;
        files.set(response.url(), body.length);
      });
      await visit(page, server.url);
      loads.push(await page.evaluate(() => window.jigswap.firstFrameMs));
      await drive(page, 'frames 5');
      bytes = Math.max(bytes, downloaded);
      unique = Math.max(unique, [...files.values()].reduce((a, b) => a + b, 0));
      await context.close();
    }
    console.log(`web: the page's files ${(unique / 1e6).toFixed(1)} MB; a first load transfers ${(bytes / 1e6).toFixed(1)} MB (each worker loads game.js)`);
    console.log(`web: load to first frame ${ms(median(loads))} (median of 5; ${loads.map((v) => v.toFixed(0)).join(', ')})`);

    const context = await browser.newContext({ viewport: kViewport });
    const page = await newTab(context);
    await visit(page, server.url);
    await reachFourByFive(page, async () => {
      await visit(page, server.url);
      await drive(page, 'frames 10');
    });
    const swapWork = await framesPerSecondOfWork(page);
    const piece = (await swapPieces(page))[0];
    const at = await drive(page, `screen-of Grid/Pieces/${piece.name}`);
    const swapShown = await dragIntervals(page, { x: at.x / 2, y: at.y / 2 });
    console.log(`web: 4 x 5 level, frames ${kFrames}: ${ms(swapWork)} a frame`);
    console.log(`web: 4 x 5 level, dragging: ${swapShown}`);

    await visit(page, `${server.url}?jigsaw=4&seed=5`);
    await drive(page, 'frames 120');
    const epicWork = await framesPerSecondOfWork(page);
    const epicShown = await dragIntervals(page, { x: kViewport.width / 2, y: kViewport.height * 0.8 });
    console.log(`web: EPIC jigsaw, frames ${kFrames}: ${ms(epicWork)} a frame`);
    console.log(`web: EPIC jigsaw, dragging: ${epicShown}`);
    const problems = page.problems.filter((p) => !p.startsWith('HTTP'));
    if (problems.length) console.log(`web: the page reported ${problems.join('; ')}`);
  } finally {
    await browser.close();
    server.stop();
  }
}

// The desktop program under --driver, drawn off screen; ask(line) answers as the page's driver does.
function desktopGame(extraArgs, dataDir) {
  const child = spawn(desktopBinary, ['--driver', '--data-dir', dataDir, ...extraArgs], {
    env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  const lines = readline.createInterface({ input: child.stdout });
  const waiting = [];
  lines.on('line', (line) => waiting.shift()?.(line));
  return {
    ask(line) {
      return new Promise((resolve) => {
        waiting.push(resolve);
        child.stdin.write(line + '\n');
      });
    },
    // Waits for the program to end: the next one finds the data folder free (not read-only).
    async quit() {
      const ended = new Promise((resolve) => child.on('exit', resolve));
      await this.ask('quit');
      child.stdin.end();
      await ended;
    },
  };
}

async function desktopFigures() {
  const fs = await import('node:fs');
  const os = await import('node:os');
  const path = await import('node:path');
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'jigswap-bench-'));
  try {
    let game = desktopGame([], dataDir);
    const current = { ask: (line) => game.ask(line) };  // the program of the moment
    await drive(game, 'frames 10');
    await reachFourByFive(current, async () => {
      await game.quit();
      game = desktopGame([], dataDir);
      await drive(game, 'frames 10');
    });
    console.log(`desktop: 4 x 5 level, frames ${kFrames}: ${ms(await framesPerSecondOfWork(game))} a frame`);
    await game.quit();
    game = desktopGame(['--jigsaw', '4', '--seed', '5'], dataDir);
    await drive(game, 'frames 120');
    console.log(`desktop: EPIC jigsaw, frames ${kFrames}: ${ms(await framesPerSecondOfWork(game))} a frame`);
    await game.quit();
  } finally {
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
}

if (!args.includes('--desktop-only')) await browserFigures();
if (desktopBinary) await desktopFigures();

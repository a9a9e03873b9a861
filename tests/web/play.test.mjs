// The web build in headless Chromium, played as a person would in one browser profile: the page
// loads clean, a swap level is solved through the page's driver, the 4-row jigsaw is solved by real
// mouse drags on the canvas and shows its picture, a reload finds the progress in IndexedDB, and an
// own photo picked in the file input becomes a puzzle.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { drive, launch, newTab, serve, sourceRoot, visit } from './support.mjs';
import { canvasGrid, gridDistance, pictureGrid } from './pictures.mjs';
import { cellOf, collectPieces, fieldsOf, same, solveSwapLevel, swapPieces } from './playing.mjs';

// The driver speaks a 1080 x 1920 screen; the page is half that, so a driver pixel is half a CSS pixel.
const kViewport = { width: 540, height: 960 };
const kCssPerDriverPixel = kViewport.width / 1080;
// The jigsaw camera's view is 2 x 6.2 world units high on 1920 driver pixels.
const kDriverPixelsPerUnit = 1920 / (2 * 6.2);

let server;
let browser;
let page;  // one tab for the whole visit, as a player's

before(async () => {
  server = await serve();
  browser = await launch();
  page = await newTab(await browser.newContext({ viewport: kViewport }));
});

after(async () => {
  await browser?.close();
  server?.stop();
});

describe('the game in a browser', () => {
  test('the page loads and draws with no console error', async () => {
    await visit(page, server.url);
    const frame = await drive(page, 'frames 30');
    assert.equal(frame.scene, 0, 'the menu');
    assert.ok(frame.frame >= 30);
    assert.deepEqual(page.problems, []);
  });

  test('a swap level is solved through the page\'s driver', async () => {
    await visit(page, `${server.url}?scene=1&seed=3`);
    assert.equal((await drive(page, 'frames 3')).scene, 1);
    const { drags, wins } = await solveSwapLevel(page);
    const end = await swapPieces(page);
    for (const p of end) assert.ok(p.placed && same(p.cell, p.home), `${p.name} is home`);
    assert.ok(drags <= end.length + 2, `${drags} drags for ${end.length} pieces`);
    assert.equal(wins, 1);
    const win = await drive(page, 'dump Canvas/WinScreen');
    assert.equal(win.roots[0].active, true, 'the win screen shows');
    const store = await drive(page, 'store');
    assert.equal(store.ints.LevelInfo0, 1);
    assert.equal(store.ints.Money, 30);
    assert.deepEqual(page.problems, []);
  });

  test('the 4-row jigsaw is solved by mouse drags on the canvas and shows its picture', async () => {
    await visit(page, `${server.url}?jigsaw=0&seed=5`);
    assert.equal((await drive(page, 'frames 90')).scene, 2, 'past the shuffle and the controls\' delay');
    const css = (v) => v * kCssPerDriverPixel;
    let drags = 0;
    let root = null;
    let attach = null;
    for (; drags < 40; ++drags) {
      root = (await drive(page, 'dump Board3x4')).roots[0];
      attach = fieldsOf(root, 'AttachPieces');
      assert.ok(attach);
      const pieces = collectPieces(root);
      assert.equal(pieces.length, 12);
      if (attach.unplacedPieces.length === 0) break;
      // The front-most loose piece, pressed at its centre and let go over its home.
      let front = null;
      for (const p of pieces) {
        if (!attach.unplacedPieces.includes(p.path)) continue;
        if (!front || p.position[2] < front.position[2]) front = p;
      }
      const { row, column } = cellOf(front.name);
      const home = attach.initialPiecePosArray[column][row];
      const at = await drive(page, `screen-of ${front.path}`);
      const tx = at.x + (home[0] - front.position[0]) * kDriverPixelsPerUnit;
      const ty = at.y - (home[1] - front.position[1]) * kDriverPixelsPerUnit;
      await page.mouse.move(css(at.x), css(at.y));
      await page.mouse.down();
      await drive(page, 'frames 1');
      for (let step = 1; step <= 5; ++step) {
        await page.mouse.move(css(at.x + (tx - at.x) * step / 5), css(at.y + (ty - at.y) * step / 5));
        await drive(page, 'frames 1');
      }
      await page.mouse.up();
      await drive(page, 'frames 2');
    }
    assert.equal(attach.unplacedPieces.length, 0, `solved after ${drags} drags`);
    assert.ok(drags <= 12, 'one drag per piece at most');
    const store = await drive(page, 'store');
    assert.equal(store.ints.puzzleCompleto0, 1);

    // The solved board on the canvas looks like the picture: its 4 x 3 cells' colours next to the
    // picture's, and far from a blank or a one-colour canvas.
    const centres = [];
    for (const p of collectPieces(root)) centres.push({ cell: cellOf(p.name), at: await drive(page, `screen-of ${p.path}`) });
    await drive(page, 'frames 60');  // the completion's flourish settles
    const shot = await page.locator('#canvas').screenshot();
    const board = boardRect(centres, css);
    const texture = fieldsOf(collectPieces(root)[0], 'MeshRenderer').mainTexture;
    const pictureFile = path.join(sourceRoot, 'assets', `${texture}.jpg`);
    const onScreen = await canvasGrid(page, shot, board, 3, 4);
    const picture = await pictureGrid(page, fs.readFileSync(pictureFile), 3, 4);
    const spread = Math.max(...onScreen.map((c) => Math.max(...c))) - Math.min(...onScreen.map((c) => Math.min(...c)));
    assert.ok(spread > 40, `the board is not one flat colour (spread ${spread})`);
    const distance = gridDistance(onScreen, picture);
    const mirrored = gridDistance(onScreen, [...picture].reverse());
    assert.ok(distance < 30, `the board's colours are the picture's (mean distance ${distance.toFixed(1)})`);
    assert.ok(distance < mirrored, 'and closer to it than to the picture turned around');
    assert.deepEqual(page.problems, []);
  });

  test('after a reload the coins and the jigsaw record are still there', async () => {
    await visit(page, server.url);
    await drive(page, 'frames 5');
    const store = await drive(page, 'store');
    assert.equal(store.ints.Money, 30, 'the swap level\'s coins');
    assert.equal(store.ints.puzzleCompleto0, 1, 'the jigsaw\'s record');
    await page.reload();
    await page.evaluate(() => window.jigswap.ready);
    const again = await drive(page, 'store');
    assert.equal(again.ints.Money, 30);
    assert.equal(again.ints.puzzleCompleto0, 1);
    assert.deepEqual(page.problems, []);
  });

  test('an own photo picked in the file input starts a puzzle of it', async () => {
    await visit(page, server.url);
    await drive(page, 'frames 5');
    // Any JPEG of the player's will do: one of the game's pictures, picked from outside the game.
    await page.setInputFiles('#photo-input', path.join(sourceRoot, 'assets', 'PuzzleImages', 'Animals', '1.jpg'));
    let root = null;
    for (let i = 0; i < 60 && !root; ++i) {
      const frame = await drive(page, 'frames 5');
      if (frame.scene !== 2) continue;
      const all = await drive(page, 'dump');
      root = all.roots.find((r) => r.tag === 'MatrizPuzzle') || null;
    }
    assert.ok(root, 'a puzzle root appears in the jigsaw scene');
    const dump = (await drive(page, `dump ${root.name}`)).roots[0];
    const pieces = collectPieces(dump);
    assert.ok(pieces.length >= 4, `${pieces.length} pieces`);
    const texture = fieldsOf(pieces[0], 'MeshRenderer').mainTexture;
    assert.ok(!String(texture).startsWith('PuzzleImages/'), `the photo, not a built-in picture (${texture})`);
    assert.deepEqual(page.problems, []);
  });
});

// The screen rectangle (CSS pixels) of a board from its pieces' centres, a piece wide and high
// around them; inset by a quarter piece so that edges and tabs do not count.
function boardRect(centres, css) {
  const xs = centres.map((c) => c.at.x);
  const ys = centres.map((c) => c.at.y);
  const columns = Math.max(...centres.map((c) => c.cell.column)) + 1;
  const rows = Math.max(...centres.map((c) => c.cell.row)) + 1;
  const pieceW = (Math.max(...xs) - Math.min(...xs)) / (columns - 1);
  const pieceH = (Math.max(...ys) - Math.min(...ys)) / (rows - 1);
  return {
    x: css(Math.min(...xs) - pieceW / 4),
    y: css(Math.min(...ys) - pieceH / 4),
    width: css(Math.max(...xs) - Math.min(...xs) + pieceW / 2),
    height: css(Math.max(...ys) - Math.min(...ys) + pieceH / 2),
  };
}

// Playing the game through the page's driver, as the desktop's end-to-end tests do: the swap level's
// pieces and cells read from `dump`, a level solved by drags alone, and the jigsaw's pieces.
import assert from 'node:assert/strict';

import { drive } from './support.mjs';

export function countLines(logs, text) {
  return logs.lines.filter((line) => line.text === text).length;
}

export function fieldsOf(object, type) {
  const component = object.components.find((c) => c.type === type);
  return component ? component.fields : null;
}

export function collectPieces(object, out = []) {
  if (object.tag === 'PiezaPuzzle' || object.tag === 'PiezaColocada') out.push(object);
  for (const child of object.children) collectPieces(child, out);
  return out;
}

// "Piece_2x1" sits in row 2, column 1.
export function cellOf(name) {
  const found = /(\d+)x(\d+)$/.exec(name);
  assert.ok(found, `no cell in the piece name ${name}`);
  return { row: Number(found[1]), column: Number(found[2]) };
}

export async function swapPieces(page) {
  const dump = await drive(page, 'dump Grid/Pieces');
  assert.ok(dump.roots, JSON.stringify(dump).slice(0, 300));
  const pieces = [];
  for (const child of dump.roots[0].children) {
    const f = fieldsOf(child, 'PuzzleSinglePiece');
    if (f) {
      pieces.push({ name: child.name, home: f.initialGridPos, cell: f.currentGridPos, reversed: f.isReversed, placed: f.IsInRightPlace });
    }
  }
  return pieces;
}

export const same = (a, b) => a[0] === b[0] && a[1] === b[1];

// Solves the swap level on screen by drags alone: a piece the shuffle left home is put back down
// where it lies; else a piece goes onto the one that holds its home cell. Resolves to the drags made
// and the wins logged.
export async function solveSwapLevel(page) {
  let wins = 0;
  let drags = 0;
  for (; drags < 40; ++drags) {
    const pieces = await swapPieces(page);
    assert.ok(pieces.length > 0);
    let mover = pieces.find((p) => !p.placed && same(p.cell, p.home));
    let target = mover;
    if (!mover) {
      for (const p of pieces) {
        if (p.placed) continue;
        const q = pieces.find((o) => o !== p && o.reversed === p.reversed && same(o.cell, p.home));
        if (q) {
          mover = p;
          target = q;
        }
      }
    }
    if (!mover) break;
    const from = await drive(page, `screen-of Grid/Pieces/${mover.name}`);
    const to = await drive(page, `screen-of Grid/Pieces/${target.name}`);
    assert.deepEqual(await drive(page, `down ${from.x} ${from.y}`), { ok: true });
    await drive(page, 'frames 2');
    for (let i = 1; i <= 8 && mover !== target; ++i) {
      const k = i / 8;
      await drive(page, `move ${from.x + (to.x - from.x) * k} ${from.y + (to.y - from.y) * k}`);
      await drive(page, 'frames 1');
    }
    await drive(page, 'frames 3');
    await drive(page, `up ${to.x} ${to.y}`);
    await drive(page, 'frames 20');
    wins += countLines(await drive(page, 'logs'), 'game win!');
  }
  await drive(page, 'frames 30');
  wins += countLines(await drive(page, 'logs'), 'game win!');
  return { drags, wins };
}

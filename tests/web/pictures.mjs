// Pictures compared by their colours in a coarse grid: the page decodes them (PNG screenshots,
// JPEG pictures) on a 2D canvas and averages every cell, so the tests need no image library.

// Mean [r, g, b] of each of columns x rows cells of `rect` (the picture's own pixels when null),
// row by row from the top.
async function grid(page, bytes, type, rect, columns, rows, inset) {
  return page.evaluate(async ({ base64, type, rect, columns, rows, inset }) => {
    const blob = await (await fetch(`data:${type};base64,${base64}`)).blob();
    const image = await createImageBitmap(blob);
    const area = rect || { x: 0, y: 0, width: image.width, height: image.height };
    const x0 = area.x + area.width * inset.x;
    const y0 = area.y + area.height * inset.y;
    const w = area.width * (1 - 2 * inset.x);
    const h = area.height * (1 - 2 * inset.y);
    const canvas = new OffscreenCanvas(columns * 16, rows * 16);
    const g = canvas.getContext('2d');
    g.drawImage(image, x0, y0, w, h, 0, 0, canvas.width, canvas.height);
    const pixels = g.getImageData(0, 0, canvas.width, canvas.height).data;
    const cells = [];
    for (let row = 0; row < rows; ++row) {
      for (let column = 0; column < columns; ++column) {
        const sum = [0, 0, 0];
        for (let y = row * 16; y < row * 16 + 16; ++y) {
          for (let x = column * 16; x < column * 16 + 16; ++x) {
            const i = (y * canvas.width + x) * 4;
            for (let c = 0; c < 3; ++c) sum[c] += pixels[i + c];
          }
        }
        cells.push(sum.map((s) => s / 256));
      }
    }
    return cells;
  }, { base64: bytes.toString('base64'), type, rect, columns, rows, inset });
}

// The canvas screenshot's cells over `rect` (CSS pixels of the canvas).
export function canvasGrid(page, png, rect, columns, rows) {
  return grid(page, png, 'image/png', rect, columns, rows, { x: 0, y: 0 });
}

// The picture's cells, inset as a board rectangle inset by a quarter piece is: 1/(4 columns) of the
// width and 1/(4 rows) of the height on each side.
export function pictureGrid(page, jpeg, columns, rows) {
  return grid(page, jpeg, 'image/jpeg', null, columns, rows, { x: 1 / (4 * columns), y: 1 / (4 * rows) });
}

// The mean over the cells of the largest channel difference.
export function gridDistance(a, b) {
  let total = 0;
  for (let i = 0; i < a.length; ++i) total += Math.max(...a[i].map((v, c) => Math.abs(v - b[i][c])));
  return total / a.length;
}

#!/usr/bin/env python3
"""Writes the game's desktop icon into dist/icons/: jigswap_64.png, jigswap_128.png, jigswap_256.png
and the scalable jigswap.svg, all from one geometry (a rounded tile with the puzzle piece of the
sprites), so the bitmaps and the vector agree.

    /usr/bin/python3 tools/gen_icons.py [--out DIR]
"""

import argparse
import os

from sprite_kit import SS, Image, Layer, Paint, save_png

UNIT = 128  # the geometry below is in a 128 x 128 box
SIZES = (64, 128, 256)
TILE = (6, 6, 122, 122, 26)
TILE_TOP = (255, 166, 38)
TILE_BOTTOM = (236, 92, 44)
PIECE = (255, 255, 255)

# The piece of gen_sprites.puzzle_piece_layer, moved to the middle of the tile: a body with knobs out
# (top, right) and sockets in (left, bottom), each with a narrower neck.
X0, Y0, X1, Y1 = 22, 36, 92, 106
DX, DY = -5, 5  # the piece's bounds (22..116, 12..106) centred on the tile
MX, MY = (X0 + X1) / 2, (Y0 + Y1) / 2
PIECE_ADD = [
    ("rrect", (X0, Y0, X1, Y1, 6)),
    ("circle", (MX, Y0 - 11, 13)), ("rrect", (MX - 7, Y0 - 6, MX + 7, Y0 + 2, 2)),
    ("circle", (X1 + 11, MY, 13)), ("rrect", (X1 - 2, MY - 7, X1 + 6, MY + 7, 2)),
]
PIECE_SUB = [
    ("circle", (X0 + 11, MY, 12)), ("rrect", (X0 - 2, MY - 6, X0 + 4, MY + 6, 1)),
    ("circle", (MX, Y1 - 11, 12)), ("rrect", (MX - 6, Y1 - 4, MX + 6, Y1 + 2, 1)),
]


def moved(kind, args):
    if kind == "circle":
        x, y, r = args
        return kind, (x + DX, y + DY, r)
    x0, y0, x1, y1, r = args
    return kind, (x0 + DX, y0 + DY, x1 + DX, y1 + DY, r)


def shape_layer(shapes):
    layer = Layer(UNIT, UNIT)
    for kind, args in (moved(k, a) for k, a in shapes):
        getattr(layer, kind)(*args)
    return layer


def icon_image():
    """The icon at SS x UNIT pixels, to be brought down to each size."""
    paint = Paint(UNIT, UNIT)
    tile = Layer(UNIT, UNIT).rrect(*TILE)
    paint.fill(tile, TILE_BOTTOM)
    # a lighter top fading into the bottom colour, kept inside the tile
    upper = Layer(UNIT, UNIT).rrect(-40, -40, UNIT + 40, UNIT / 2, 0).blurred(18).intersect(tile)
    paint.fill(upper, TILE_TOP)
    piece = shape_layer(PIECE_ADD)
    piece.sub(shape_layer(PIECE_SUB))
    paint.fill(piece.shifted(0, 3).blurred(3), (120, 40, 10, 110))
    paint.fill(piece, PIECE)
    return paint.im


def svg_shape(kind, args):
    kind, args = moved(kind, args)
    if kind == "circle":
        x, y, r = args
        return '<circle cx="{:g}" cy="{:g}" r="{:g}"/>'.format(x, y, r)
    x0, y0, x1, y1, r = args
    return '<rect x="{:g}" y="{:g}" width="{:g}" height="{:g}" rx="{:g}"/>'.format(x0, y0, x1 - x0, y1 - y0, r)


def icon_svg():
    x0, y0, x1, y1, r = TILE
    hexa = "#{:02x}{:02x}{:02x}".format
    cut = "\n      ".join(svg_shape(k, a).replace("/>", ' fill="black"/>') for k, a in PIECE_SUB)
    add = "\n      ".join(svg_shape(k, a).replace("/>", ' fill="white"/>') for k, a in PIECE_ADD)
    return """<svg xmlns="http://www.w3.org/2000/svg" width="{u}" height="{u}" viewBox="0 0 {u} {u}">
  <defs>
    <linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{top}"/>
      <stop offset="0.55" stop-color="{bottom}"/>
    </linearGradient>
    <mask id="piece">
      {add}
      {cut}
    </mask>
  </defs>
  <rect x="{x0}" y="{y0}" width="{w}" height="{h}" rx="{r}" fill="url(#tile)"/>
  <rect width="{u}" height="{u}" fill="{piece}" mask="url(#piece)"/>
</svg>
""".format(u=UNIT, top=hexa(*TILE_TOP), bottom=hexa(*TILE_BOTTOM), add=add, cut=cut,
           x0=x0, y0=y0, w=x1 - x0, h=y1 - y0, r=r, piece=hexa(*PIECE))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "dist", "icons"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    big = icon_image()
    assert big.size == (UNIT * SS, UNIT * SS)
    for size in SIZES:
        save_png(big.resize((size, size), Image.LANCZOS), os.path.join(args.out, "jigswap_{}.png".format(size)))
    with open(os.path.join(args.out, "jigswap.svg"), "w", encoding="utf-8") as f:
        f.write(icon_svg())


if __name__ == "__main__":
    main()

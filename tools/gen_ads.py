#!/usr/bin/python3
"""Writes the house adverts of the game's own simulated ad network into assets/Ads/.

  /usr/bin/python3 tools/gen_ads.py [--out DIR]

house_ad_0..2.png are 1080x1920 portrait promos for the game itself (title, a puzzle being solved,
a call to action); house_banner.png is a 640x100 banner. They are drawn from the game's own
generated content: pictures of the pack that are own work, the frames, the sprites written by
gen_sprites.py (run that first) and the bundled font. Output is deterministic.
"""

import argparse
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sprite_kit import (Image, ImageChops, ImageDraw, ImageFilter, ImageFont, Layer, mix,  # noqa: E402
                        save_png, smoothstep)

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "assets"))
FONT = os.path.join(ASSETS, "Fonts", "Comfortaa-Bold.ttf")
SPRITES = os.path.join(ASSETS, "Sprites")

AD_W, AD_H = 1080, 1920
PUZZLE_BOX = (210, 560, 660, 990)  # x, y, w, h of the picture inside an advert (2:3, as the pictures)


def font(size):
    return ImageFont.truetype(FONT, size)


def sprite(name):
    path = os.path.join(SPRITES, name + ".png")
    if not os.path.exists(path):
        sys.exit("error: {} is missing; run tools/gen_sprites.py first".format(os.path.relpath(path)))
    return Image.open(path).convert("RGBA")


def picture(rel):
    return Image.open(os.path.join(ASSETS, "PuzzleImages", rel)).convert("RGBA")


def tinted(im, colour, opacity=1.0):
    """The sprite's shape in one colour, its alpha scaled by opacity."""
    out = Image.new("RGBA", im.size, tuple(colour[:3]) + (0,))
    out.putalpha(im.getchannel("A").point(lambda v: int(v * opacity)))
    return out


def gradient(w, h, stops):
    col = Image.new("RGBA", (1, h))
    px = col.load()
    for y in range(h):
        t = (y + 0.5) / h
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                px[0, y] = mix(c0, c1, smoothstep(0.0, 1.0, (t - t0) / (t1 - t0))) + (255,)
                break
    return col.resize((w, h), Image.NEAREST)


def shape_image(w, h, draw, colour):
    """A small antialiased shape of one colour: draw(layer) fills a Layer of w x h."""
    layer = Layer(w, h)
    draw(layer)
    out = Image.new("RGBA", (w, h), tuple(colour[:3]) + (0,))
    a = layer.final()
    if len(colour) > 3:
        a = a.point(lambda v: v * colour[3] // 255)
    out.putalpha(a)
    return out


def drop_shadow(im, blur, opacity, colour=(20, 16, 40)):
    pad = int(blur * 3)
    canvas = Image.new("RGBA", (im.width + 2 * pad, im.height + 2 * pad), tuple(colour) + (0,))
    canvas.alpha_composite(tinted(im, colour, opacity), (pad, pad))
    a = canvas.getchannel("A").filter(ImageFilter.GaussianBlur(blur))
    canvas.putalpha(a)
    return canvas, pad


def over(dst, im, x, y):
    """Composites im onto dst at (x, y), clipping what falls outside (also on the left or top)."""
    x, y = int(round(x)), int(round(y))
    left, top = max(0, -x), max(0, -y)
    right, bottom = min(im.width, dst.width - x), min(im.height, dst.height - y)
    if right <= left or bottom <= top:
        return
    dst.alpha_composite(im.crop((left, top, right, bottom)), (x + left, y + top))


def paste_with_shadow(dst, im, x, y, offset=(10, 14), blur=10, opacity=0.4):
    shadow, pad = drop_shadow(im, blur, opacity)
    over(dst, shadow, x + offset[0] - pad, y + offset[1] - pad)
    over(dst, im, x, y)


def background(stops, seed, shapes_colour):
    bg = gradient(AD_W, AD_H, stops)
    rng = random.Random(seed)
    confetti = sprite("confetti")
    deco = Image.new("RGBA", (AD_W, AD_H), (0, 0, 0, 0))
    for _ in range(9):  # big soft bubbles
        r = rng.randint(90, 240)
        disc = shape_image(2 * r, 2 * r, lambda l, r=r: l.circle(r, r, r), (255, 255, 255, rng.randint(28, 60)))
        over(deco, disc, rng.randint(-r, AD_W - r), rng.randint(-r, AD_H - r))
    palette = shapes_colour
    for _ in range(70):  # confetti
        size = rng.randint(14, 30)
        piece = tinted(confetti.resize((size, int(size * 1.6)), Image.LANCZOS), rng.choice(palette), 0.85)
        piece = piece.rotate(rng.uniform(0, 360), Image.BICUBIC, expand=True)
        over(deco, piece, rng.randint(0, AD_W - 40), rng.randint(0, AD_H - 40))
    bg.alpha_composite(deco)
    return bg


def title(dst, text, cy, size, colours, outline=(255, 255, 255), shadow=(40, 20, 80)):
    """The game's name, one colour per letter, with a white outline and a soft drop shadow."""
    f = font(size)
    total = f.getlength(text)
    x0 = (dst.width - total) / 2.0
    stroke = max(2, size // 14)
    layer = Image.new("RGBA", dst.size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(layer)
    x = x0
    for i, ch in enumerate(text):
        draw.text((x, cy), ch, font=f, anchor="ls", fill=colours[i % len(colours)] + (255,),
                  stroke_width=stroke, stroke_fill=outline + (255,))
        x += f.getlength(ch)
    sh = tinted(layer, shadow, 0.45)
    sh.putalpha(sh.getchannel("A").filter(ImageFilter.GaussianBlur(max(2, size // 25))))
    dst.alpha_composite(sh, (size // 30, size // 18))
    dst.alpha_composite(layer)


def caption(dst, lines, y, size, colour=(255, 255, 255), shadow=(40, 20, 80)):
    f = font(size)
    layer = Image.new("RGBA", dst.size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(layer)
    for i, line in enumerate(lines):
        draw.text((dst.width / 2.0, y + i * size * 1.25), line, font=f, anchor="mt", fill=colour + (255,))
    sh = tinted(layer, shadow, 0.5)
    sh.putalpha(sh.getchannel("A").filter(ImageFilter.GaussianBlur(4)))
    dst.alpha_composite(sh, (0, 4))
    dst.alpha_composite(layer)


def button(dst, text, cx, cy, w, h, face, lip, size):
    lip_h = h // 9
    btn = Image.new("RGBA", (w, h + lip_h), (0, 0, 0, 0))
    btn.alpha_composite(shape_image(w, h + lip_h, lambda l: l.rrect(0, lip_h, w, h + lip_h, h / 2.0), lip))
    btn.alpha_composite(shape_image(w, h, lambda l: l.rrect(0, 0, w, h, h / 2.0), face))
    gloss = shape_image(w, h, lambda l: l.rrect(h * 0.3, h * 0.1, w - h * 0.3, h * 0.42, h * 0.16),
                        (255, 255, 255, 70))
    btn.alpha_composite(gloss)
    draw = ImageDraw.Draw(btn)
    draw.text((w / 2.0, h / 2.0 + size * 0.04), text, font=font(size), anchor="mm", fill=(255, 255, 255, 255),
              stroke_width=max(1, size // 24), stroke_fill=lip[:3] + (255,))
    paste_with_shadow(dst, btn, cx - w / 2.0, cy - h / 2.0, (0, 16), 14, 0.35)


# ---------------------------------------------------------------------------------------------
# Puzzle motif
# ---------------------------------------------------------------------------------------------

class Cell:
    def __init__(self, shape, x, y, w, h, turned=False):
        self.shape, self.x, self.y, self.w, self.h, self.turned = shape, x, y, w, h, turned

    def box(self):
        return (int(round(self.x - self.w / 2.0)), int(round(self.y - self.h / 2.0)))


def cells_for(shape, w, h):
    cells = []
    if shape == "triangle":
        cw, ch = 220, 198
        for row in range(5):
            for col in range(7):
                cells.append(Cell(shape, col * cw / 2.0, row * ch + ch / 2.0, cw, ch, (col + row) % 2 == 1))
    elif shape == "circle":
        d = 150
        for row in range(6):
            for col in range(4):
                cells.append(Cell(shape, col * 165 + 82.5, row * 165 + 82.5, d, d))
    else:
        for row in range(6):
            for col in range(4):
                cells.append(Cell(shape, col * 165 + 82.5, row * 165 + 82.5, 165, 165))
    return cells


_PIECE_SPRITES = {}  # (shape, w, h, turned) -> (mask, border) scaled to the cell


def piece_image(pic, cell, source_cell=None):
    """A piece: the picture under source_cell's home cut by cell's mask, with its border on top."""
    masks = _PIECE_SPRITES
    src = source_cell or cell
    key = (cell.shape, cell.w, cell.h, cell.turned)
    if key not in masks:
        mask = sprite(cell.shape + "Mask").resize((cell.w, cell.h), Image.LANCZOS)
        border = sprite(("border180_" if cell.turned else "border_") + cell.shape).resize((cell.w, cell.h), Image.LANCZOS)
        if cell.turned:  # as the engine shows a piece turned half a turn
            mask, border = mask.rotate(180), border.rotate(180)
        masks[key] = (mask, border)
    mask, border = masks[key]
    sx, sy = src.box()
    crop = Image.new("RGBA", (cell.w, cell.h), (0, 0, 0, 0))
    crop.paste(pic.crop((sx, sy, sx + cell.w, sy + cell.h)), (0, 0))
    crop.putalpha(ImageChops.multiply(mask.getchannel("A"), crop.getchannel("A")))
    crop.alpha_composite(border)
    return crop


def puzzle_motif(ad, pic_rel, shape, frame_index, swapped, lifted, target):
    """Draws the puzzle into the advert: a framed picture cut into pieces, two of them out of
    place, one lifted towards its target; returns the lifted piece's centre in advert pixels."""
    bx, by, bw, bh = PUZZLE_BOX
    pic = picture(pic_rel).resize((bw, bh), Image.LANCZOS)
    cells = cells_for(shape, bw, bh)
    board = Image.new("RGBA", (bw, bh), (0, 0, 0, 0))
    if shape == "circle":  # the whole picture shows, softened, between the discs
        under = pic.filter(ImageFilter.GaussianBlur(6))
        board.alpha_composite(Image.blend(under, Image.new("RGBA", under.size, (255, 255, 255, 255)), 0.45))
    source = {i: i for i in range(len(cells))}
    a, b = swapped
    source[a], source[b] = b, a
    for i, cell in enumerate(cells):
        if i == lifted:
            continue
        img = piece_image(pic, cell, cells[source[i]])
        over(board, img, *cell.box())
    # the lifted piece's home shows as a dimmed slot
    home = cells[lifted]
    over(board, piece_image(pic, home, cells[source[lifted]]), *home.box())
    slot = sprite(home.shape + "Mask").resize((home.w, home.h), Image.LANCZOS)
    if home.turned:
        slot = slot.rotate(180)
    over(board, tinted(slot, (30, 24, 52), 0.55), *home.box())
    ad.alpha_composite(board, (bx, by))
    frame = Image.open(os.path.join(ASSETS, "Frames", "{}.png".format(frame_index))).convert("RGBA")
    scale = bw / 720.0
    frame = frame.resize((int(round(frame.width * scale)), int(round(frame.height * scale))), Image.LANCZOS)
    paste_with_shadow(ad, frame, bx - 40 * scale, by - 40 * scale, (0, 18), 18, 0.35)
    # the lifted piece, a little larger, dragged part of the way towards its target
    piece = piece_image(pic, home, cells[source[lifted]])
    piece = piece.resize((int(home.w * 1.18), int(home.h * 1.18)), Image.LANCZOS)
    tgt = cells[target]
    cx = bx + home.x + (tgt.x - home.x) * 0.3
    cy = by + home.y + (tgt.y - home.y) * 0.3 - 50
    paste_with_shadow(ad, piece, cx - piece.width / 2.0, cy - piece.height / 2.0, (18, 26), 14, 0.45)
    return (cx, cy), (bx + tgt.x, by + tgt.y)


def swap_arrow(ad, p0, p1, colour=(255, 255, 255)):
    """A curved dashed arrow from p0 to p1."""
    layer = Layer(AD_W // 4, AD_H // 4)  # drawn at quarter scale: SS brings it back to full size
    q0, q1 = (p0[0] / 4.0, p0[1] / 4.0), (p1[0] / 4.0, p1[1] / 4.0)
    mx, my = (q0[0] + q1[0]) / 2.0, (q0[1] + q1[1]) / 2.0
    dx, dy = q1[0] - q0[0], q1[1] - q0[1]
    ctrl = (mx - dy * 0.35, my + dx * 0.35)
    pts = []
    for i in range(41):
        t = i / 40.0
        pts.append(((1 - t) ** 2 * q0[0] + 2 * (1 - t) * t * ctrl[0] + t * t * q1[0],
                    (1 - t) ** 2 * q0[1] + 2 * (1 - t) * t * ctrl[1] + t * t * q1[1]))
    for i in range(0, 34, 4):
        layer.stroke(pts[i:i + 3], 3.2)
    ex, ey = pts[-1]
    tx, ty = pts[-1][0] - pts[-4][0], pts[-1][1] - pts[-4][1]
    n = math.hypot(tx, ty)
    tx, ty = tx / n, ty / n
    layer.rounded_poly([(ex + tx * 4, ey + ty * 4), (ex - tx * 9 - ty * 7, ey - ty * 9 + tx * 7),
                        (ex - tx * 9 + ty * 7, ey - ty * 9 - tx * 7)], 1.0)
    big = layer.im.resize((AD_W, AD_H), Image.LANCZOS)  # the layer's 4x is exactly full size
    arrow = Image.new("RGBA", (AD_W, AD_H), colour + (0,))
    arrow.putalpha(big)
    sh = tinted(arrow, (30, 20, 60), 0.4)
    sh.putalpha(sh.getchannel("A").filter(ImageFilter.GaussianBlur(5)))
    ad.alpha_composite(sh, (4, 6))
    ad.alpha_composite(arrow)


def cursor_at(ad, x, y, pressed=True):
    hand = sprite("cursor_pressed" if pressed else "cursor_released")
    hand = hand.resize((hand.width * 3, hand.height * 3), Image.LANCZOS)
    hot = (23 * 3, 5 * 3)  # the fingertip (hot spot 23, 5 in the 64 px pointer image)
    paste_with_shadow(ad, hand, x - hot[0], y - hot[1], (8, 12), 8, 0.35)


def sprinkle(ad, name, spots, colour=None):
    base = sprite(name)
    for x, y, size, angle in spots:
        im = base.resize((size, size), Image.LANCZOS)
        if colour:
            im = tinted(im, colour)
        im = im.rotate(angle, Image.BICUBIC, expand=True)
        paste_with_shadow(ad, im, x - im.width / 2.0, y - im.height / 2.0, (4, 6), 5, 0.3)


def stars_row(ad, cy):
    star = tinted(sprite("star"), (255, 206, 60))
    for i, (size, dy) in enumerate(((74, 14), (96, 0), (74, 14))):
        im = star.resize((size, size), Image.LANCZOS)
        x = AD_W / 2.0 + (i - 1) * 104 - size / 2.0
        paste_with_shadow(ad, im, x, cy - size / 2.0 + dy, (3, 5), 4, 0.35)


ADS = [
    dict(stops=[(0.0, (255, 138, 178)), (0.5, (190, 120, 255)), (1.0, (92, 142, 255))], seed=11,
         confetti=[(255, 226, 90), (120, 240, 200), (255, 255, 255), (255, 160, 90)],
         letters=[(255, 94, 122), (255, 170, 50), (255, 214, 64), (60, 200, 120), (40, 170, 240), (150, 100, 250), (240, 90, 200)],
         lines=["Swap the pieces,", "reveal the picture!"], pic="Interior/0.jpg", shape="triangle",
         frame=1, swapped=(8, 12), lifted=16, target=18, cta="PLAY NOW",
         face=(255, 150, 40), lip=(210, 96, 20)),
    dict(stops=[(0.0, (110, 220, 255)), (0.55, (120, 170, 255)), (1.0, (170, 120, 250))], seed=23,
         confetti=[(255, 240, 120), (255, 150, 190), (255, 255, 255), (140, 255, 190)],
         letters=[(255, 120, 80), (255, 200, 40), (80, 200, 110), (40, 150, 240), (170, 110, 250), (250, 90, 160), (255, 150, 40)],
         lines=["56 pictures to solve", "and collect"], pic="Sport/4.jpg", shape="circle",
         frame=6, swapped=(2, 21), lifted=9, target=11, cta="PLAY FREE",
         face=(60, 200, 110), lip=(28, 140, 70)),
    dict(stops=[(0.0, (255, 200, 110)), (0.5, (255, 130, 130)), (1.0, (220, 90, 170))], seed=37,
         confetti=[(255, 255, 255), (120, 220, 255), (255, 240, 130), (190, 150, 255)],
         letters=[(70, 150, 250), (150, 100, 250), (60, 190, 130), (255, 190, 40), (250, 100, 120), (40, 180, 220), (255, 140, 60)],
         lines=["Swap puzzles and", "classic jigsaws"], pic="Color/5.jpg", shape="square",
         frame=0, swapped=(6, 17), lifted=13, target=15, cta="PLAY NOW",
         face=(40, 160, 250), lip=(20, 100, 190)),
]


def house_ad(ad_design):
    ad = background(ad_design["stops"], ad_design["seed"], ad_design["confetti"])
    shine = sprite("shine").resize((900, 900), Image.LANCZOS)
    over(ad, tinted(shine, (255, 255, 255), 0.55), 90, -200)
    title(ad, "Jigswap", 270, 210, ad_design["letters"])
    caption(ad, ad_design["lines"], 372, 58)
    lifted_at, target_at = puzzle_motif(ad, ad_design["pic"], ad_design["shape"], ad_design["frame"], ad_design["swapped"],
                                        ad_design["lifted"], ad_design["target"])
    start = (lifted_at[0] + (target_at[0] - lifted_at[0]) * 0.42, lifted_at[1] + (target_at[1] - lifted_at[1]) * 0.42)
    swap_arrow(ad, (start[0], start[1] - 40), (target_at[0], target_at[1] - 12))
    cursor_at(ad, lifted_at[0] - 6, lifted_at[1] + 6)
    if ad_design["shape"] == "square":
        badge = tinted(sprite("puzzle_piece"), (255, 255, 255))
        disc = shape_image(170, 170, lambda l: l.circle(85, 85, 85), (150, 100, 250))
        disc.alpha_composite(badge.resize((110, 110), Image.LANCZOS), (30, 28))
        paste_with_shadow(ad, disc, 860, 470, (6, 10), 8, 0.35)
    else:
        coin = sprite("coin").resize((130, 130), Image.LANCZOS)
        paste_with_shadow(ad, coin, 880, 490, (6, 10), 8, 0.35)
        paste_with_shadow(ad, coin.resize((96, 96), Image.LANCZOS), 70, 1480, (6, 10), 8, 0.35)
    sprinkle(ad, "sparkle", [(180, 540, 90, 0), (950, 1320, 110, 0), (150, 1200, 70, 0)])
    stars_row(ad, 1640)
    button(ad, ad_design["cta"], AD_W / 2.0, 1790, 620, 150, ad_design["face"], ad_design["lip"], 74)
    return ad.convert("RGB")


def house_banner():
    w, h = 640, 100
    # a horizontal colour sweep: the gradient is built vertically and turned
    sweep = gradient(h, w, [(0.0, (140, 110, 255)), (0.55, (220, 110, 220)), (1.0, (255, 140, 120))])
    ban = sweep.transpose(Image.ROTATE_90).transpose(Image.FLIP_TOP_BOTTOM)
    shine = sprite("shine").resize((260, 260), Image.LANCZOS)
    over(ban, tinted(shine, (255, 255, 255), 0.45), -70, -80)
    # a tiny puzzle: four triangles of an own-work picture, one of them lifted
    pic = picture("Color/3.jpg").resize((200, 300), Image.LANCZOS)
    tri = sprite("triangleMask")
    bord = sprite("border_triangle")
    bord180 = sprite("border180_triangle")
    cw, ch = 64, 56
    icon = Image.new("RGBA", (160, 90), (0, 0, 0, 0))
    for i in range(4):
        turned = i % 2 == 1
        m = tri.resize((cw, ch), Image.LANCZOS)
        b = (bord180 if turned else bord).resize((cw, ch), Image.LANCZOS)
        if turned:
            m, b = m.rotate(180), b.rotate(180)
        x = 8 + i * cw // 2
        part = pic.crop((x + 20, 90, x + 20 + cw, 90 + ch))
        part.putalpha(m.getchannel("A"))
        part.alpha_composite(b)
        dy = -8 if i == 2 else 0
        paste_with_shadow(icon, part, x, 20 + dy, (2, 4 if i != 2 else 8), 3, 0.4)
    ban.alpha_composite(icon, (0, 2))
    title(ban, "Jigswap", 52, 46, [(255, 94, 122), (255, 170, 50), (255, 214, 64), (60, 200, 120),
                                    (40, 170, 240), (150, 100, 250), (240, 90, 200)])
    draw_layer = Image.new("RGBA", ban.size, (0, 0, 0, 0))
    ImageDraw.Draw(draw_layer).text((w / 2.0, 68), "Swap puzzles & jigsaws", font=font(18), anchor="mt",
                                    fill=(255, 255, 255, 255))
    ban.alpha_composite(draw_layer)
    # the title is centred on the whole banner; the button sits at the right
    bw_, bh_ = 120, 48
    btn = Image.new("RGBA", (bw_, bh_ + 6), (0, 0, 0, 0))
    btn.alpha_composite(shape_image(bw_, bh_ + 6, lambda l: l.rrect(0, 6, bw_, bh_ + 6, bh_ / 2.0), (28, 140, 70)))
    btn.alpha_composite(shape_image(bw_, bh_, lambda l: l.rrect(0, 0, bw_, bh_, bh_ / 2.0), (60, 200, 110)))
    ImageDraw.Draw(btn).text((bw_ / 2.0, bh_ / 2.0 + 1), "PLAY", font=font(24), anchor="mm", fill=(255, 255, 255, 255))
    paste_with_shadow(ban, btn, w - bw_ - 16, (h - bh_) / 2.0 - 3, (0, 4), 4, 0.3)
    return ban.convert("RGB")


def main(argv):
    parser = argparse.ArgumentParser(description="Generate the house adverts.")
    parser.add_argument("--out", default=os.path.join(ASSETS, "Ads"), help="output folder (default: assets/Ads)")
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for i, ad_design in enumerate(ADS):
        path = os.path.join(args.out, "house_ad_{}.png".format(i))
        save_png(house_ad(ad_design), path)
        print("wrote", os.path.relpath(path))
    path = os.path.join(args.out, "house_banner.png")
    save_png(house_banner(), path)
    print("wrote", os.path.relpath(path))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3
"""Writes the game's generated sprites into assets/Sprites/ (or the folder given with --out).

  /usr/bin/python3 tools/gen_sprites.py [--out DIR] [--only NAME ...]
  /usr/bin/python3 tools/gen_sprites.py --check   (checks the masks already written)

Piece masks carry exact analytic coverage (the area of each pixel inside the shape), so their edges
sit precisely on the cell bounds the grid layout relies on. Borders are computed per pixel from the
same geometry, so the outline lies exactly on the mask edge. Icons and interface shapes are drawn at
4x and brought down with LANCZOS. Output is deterministic: the same PIL gives the same bytes.
"""

import argparse
import math
import os
import sys

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sprite_kit import (Image, ImageFilter, Layer, Paint, lerp, mix, save_png,  # noqa: E402
                        smoothstep, star_pts, white_sprite)

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "assets", "Sprites"))

# ---------------------------------------------------------------------------------------------
# Piece shapes
# ---------------------------------------------------------------------------------------------

MASK_W = 256
TRI_H = 222        # 256 * sqrt(3) / 2 = 221.7: an equilateral triangle (and a regular hexagon)
BORDER_PX = 6.0    # width of the bevelled outline band
SHADOW_PAD = 16    # transparent margin around the soft shadow sprites
SHADOW_BLUR = 5.0  # gaussian radius of the soft shadow, in pixels
LIGHT = (-math.sqrt(0.5), -math.sqrt(0.5))  # direction towards the light: top-left (y down)


class ConvexPolygon:
    """A convex polygon in pixel coordinates (y down) with exact per-pixel coverage."""

    def __init__(self, name, w, h, pts):
        self.name, self.w, self.h, self.pts = name, w, h, pts
        # Inward unit normals as (a, b, c): a*x + b*y + c >= 0 inside. Points are clockwise on
        # screen (y down), so the inward normal of edge p->q is (-(qy-py), qx-px) / len.
        self.edges = []
        for (px, py), (qx, qy) in zip(pts, pts[1:] + pts[:1]):
            dx, dy = qx - px, qy - py
            length = math.hypot(dx, dy)
            a, b = -dy / length, dx / length
            self.edges.append((a, b, -(a * px + b * py)))

    def turned(self):
        """The shape after a half turn about the centre of its bounds."""
        return ConvexPolygon(self.name, self.w, self.h, [(self.w - x, self.h - y) for x, y in self.pts])

    def distance(self, x, y):
        """Signed distance to the outline (positive inside) and the outward normal there."""
        best, normal = None, None
        for a, b, c in self.edges:
            d = a * x + b * y + c
            if best is None or d < best:
                best, normal = d, (-a, -b)
        return best, normal

    def coverage(self, px, py):
        d, _ = self.distance(px + 0.5, py + 0.5)
        if d >= 0.7072:
            return 1.0
        if d <= -0.7072:
            return 0.0
        poly = [(px, py), (px + 1, py), (px + 1, py + 1), (px, py + 1)]
        for a, b, c in self.edges:  # Sutherland-Hodgman against each half-plane
            out = []
            for i, p in enumerate(poly):
                q = poly[(i + 1) % len(poly)]
                dp, dq = a * p[0] + b * p[1] + c, a * q[0] + b * q[1] + c
                if dp >= 0:
                    out.append(p)
                if (dp >= 0) != (dq >= 0):
                    t = dp / (dp - dq)
                    out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
            poly = out
            if not poly:
                return 0.0
        area = 0.0
        for i, (x0, y0) in enumerate(poly):
            x1, y1 = poly[(i + 1) % len(poly)]
            area += x0 * y1 - x1 * y0
        return min(1.0, abs(area) / 2.0)


class Disc:
    """A disc filling its square bounds."""

    def __init__(self, name, size):
        self.name, self.w, self.h = name, size, size
        self.r = size / 2.0

    def turned(self):
        return self

    def distance(self, x, y):
        dx, dy = x - self.r, y - self.r
        length = math.hypot(dx, dy) or 1e-9
        return self.r - length, (dx / length, dy / length)

    def coverage(self, px, py):
        d, _ = self.distance(px + 0.5, py + 0.5)
        if d >= 0.7072:
            return 1.0
        if d <= -0.7072:
            return 0.0
        n = 16  # 256 samples: finer than the 8-bit alpha it ends in
        inside = 0
        for j in range(n):
            sy = py + (j + 0.5) / n - self.r
            for i in range(n):
                sx = px + (i + 0.5) / n - self.r
                if sx * sx + sy * sy <= self.r * self.r:
                    inside += 1
        return inside / float(n * n)


def shapes():
    w, h = MASK_W, TRI_H
    return [
        ConvexPolygon("triangle", w, h, [(w / 2.0, 0), (w, h), (0, h)]),
        Disc("circle", w),
        ConvexPolygon("square", w, w, [(0, 0), (w, 0), (w, w), (0, w)]),
        ConvexPolygon("hex", w, h, [(0.25 * w, 0), (0.75 * w, 0), (w, h / 2.0), (0.75 * w, h),
                                    (0.25 * w, h), (0, h / 2.0)]),
    ]


def coverage_image(shape):
    alpha = Image.new("L", (shape.w, shape.h), 0)
    alpha.putdata([int(round(255 * shape.coverage(x, y))) for y in range(shape.h) for x in range(shape.w)])
    return alpha


def mask_sprite(shape):
    return white_sprite(coverage_image(shape))


def bevel_colour(normal, depth):
    """Colour (r, g, b, a in 0..1) of the outline band at a point: light where the edge faces the
    light, darker where it faces away, with a thin dark line along the very outside."""
    facing = normal[0] * LIGHT[0] + normal[1] * LIGHT[1]  # -1 .. 1
    t = smoothstep(-1.0, 1.0, facing)
    rgb = mix((52, 48, 72), (255, 255, 255), t)
    a = lerp(0.50, 0.92, t)
    if depth < 1.6:  # the crisp dark rim on the mask edge
        k = 1.0 - smoothstep(1.0, 1.6, depth)
        rgb = mix(rgb, (24, 22, 38), 0.65 * k)
        a = lerp(a, 0.85, k)
    return rgb, a


def border_sprite(shape):
    """The bevelled outline of the shape as seen on screen, lit from the top-left."""
    w, h = shape.w, shape.h
    out = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    px = out.load()
    n = 4
    for y in range(h):
        for x in range(w):
            d, _ = shape.distance(x + 0.5, y + 0.5)
            if d > BORDER_PX + 1.0:
                continue
            cov = shape.coverage(x, y)
            if cov <= 0.0:
                continue
            acc_a, acc_r, acc_g, acc_b = 0.0, 0.0, 0.0, 0.0
            for j in range(n):
                for i in range(n):
                    sd, normal = shape.distance(x + (i + 0.5) / n, y + (j + 0.5) / n)
                    if sd >= BORDER_PX:
                        continue
                    (r, g, b), a = bevel_colour(normal, max(0.0, sd))
                    acc_a += a
                    acc_r += a * r
                    acc_g += a * g
                    acc_b += a * b
            if acc_a <= 0.0:
                continue
            alpha = cov * acc_a / (n * n)
            px[x, y] = (int(round(acc_r / acc_a)), int(round(acc_g / acc_a)), int(round(acc_b / acc_a)),
                        int(round(255 * alpha)))
    return out


def border180_sprite(shape):
    # The border is a child of the piece and turns with it. Light the turned outline from the
    # top-left as it will be seen, then undo the turn, so the engine's half turn restores it.
    return border_sprite(shape.turned()).rotate(180)


def shadow_sprite(shape):
    """Soft shadow: the mask with a transparent margin, blurred. Same pixels per unit as the mask,
    so drawn at its natural size about the same pivot it lines up with the piece."""
    cov = coverage_image(shape)
    alpha = Image.new("L", (shape.w + 2 * SHADOW_PAD, shape.h + 2 * SHADOW_PAD), 0)
    alpha.paste(cov, (SHADOW_PAD, SHADOW_PAD))
    alpha = alpha.filter(ImageFilter.GaussianBlur(SHADOW_BLUR))
    return white_sprite(alpha)


# ---------------------------------------------------------------------------------------------
# Pointer images
# ---------------------------------------------------------------------------------------------

CURSOR_SIZE = 64
CURSOR_HOT_SPOT = (23, 5)  # the index fingertip, in pixels from the top-left
OUTLINE = (38, 32, 64)


def _hand_point(scale):
    hx, hy = CURSOR_HOT_SPOT
    return lambda x, y: (hx + (x - hx) * scale, hy + (y - hy) * scale)


def hand_layer(scale, grow):
    """The pointing hand without its thumb: index finger up, the other fingers curled. Scaled about
    the hot spot so the fingertip stays put; grow widens every part (for the outline)."""
    tp = _hand_point(scale)
    layer = Layer(CURSOR_SIZE, CURSOR_SIZE)
    layer.stroke([tp(23, 11), tp(23, 34)], 2 * (6 * scale + grow))  # index finger, top = hot spot
    x0, y0 = tp(17, 30)
    x1, y1 = tp(53, 59)
    layer.rrect(x0 - grow, y0 - grow, x1 + grow, y1 + grow, 10 * scale + grow)  # palm
    for cx, cy in ((34.5, 31.5), (42.5, 33), (49.5, 35.5)):  # curled fingers
        c = tp(cx, cy)
        layer.circle(c[0], c[1], 5.2 * scale + grow)
    return layer


def thumb_layer(scale, grow):
    tp = _hand_point(scale)
    return Layer(CURSOR_SIZE, CURSOR_SIZE).stroke([tp(22, 47), tp(11.5, 37)], 2 * (5.2 * scale + grow))


def hand_details(scale):
    tp = _hand_point(scale)
    lines = Layer(CURSOR_SIZE, CURSOR_SIZE)
    w = 1.6 * scale
    for x in (38.5, 46.0):  # gaps between the curled fingers
        lines.stroke([tp(x, 33), tp(x, 40)], w)
    lines.stroke([tp(29.5, 34), tp(29.5, 40)], w)  # where the index finger meets the curl
    return lines


def cursor_sprite(pressed):
    scale = 0.9 if pressed else 1.0
    fill_colour = (214, 232, 255) if pressed else (255, 255, 255)
    outline = 2.4
    paint = Paint(CURSOR_SIZE, CURSOR_SIZE)
    paint.fill(hand_layer(scale, outline).add(thumb_layer(scale, outline)), OUTLINE)
    paint.fill(hand_layer(scale, 0.0), fill_colour)
    paint.fill(hand_details(scale), OUTLINE)
    # the thumb lies over the palm, with its own line where they meet
    paint.fill(thumb_layer(scale, 1.7 * scale), OUTLINE)
    paint.fill(thumb_layer(scale, 0.0), fill_colour)
    if pressed:  # little tap marks around the fingertip
        marks = Layer(CURSOR_SIZE, CURSOR_SIZE)
        hx, hy = CURSOR_HOT_SPOT
        for ang in (200, 250, 290, 340):
            a = math.radians(ang)
            r0, r1 = 9.5, 14.0
            marks.stroke([(hx + r0 * math.cos(a), hy + 3 + r0 * math.sin(a) * 0.55),
                          (hx + r1 * math.cos(a), hy + 3 + r1 * math.sin(a) * 0.55)], 2.6)
        paint.fill(marks, OUTLINE)
    return paint.final()


# ---------------------------------------------------------------------------------------------
# Particles
# ---------------------------------------------------------------------------------------------

def sparkle_sprite():
    size = 64
    c = size / 2.0
    alpha = Image.new("L", (size, size), 0)
    values = []
    for y in range(size):
        for x in range(size):
            dx, dy = (x + 0.5 - c) / c, (y + 0.5 - c) / c
            r = math.hypot(dx, dy)
            core = math.exp(-(r / 0.16) ** 2)
            halo = 0.45 * math.exp(-(r / 0.38) ** 2)
            cross = (math.exp(-(dy / 0.045) ** 2) * max(0.0, 1 - abs(dx)) ** 2 +
                     math.exp(-(dx / 0.045) ** 2) * max(0.0, 1 - abs(dy)) ** 2)
            u, v = (dx + dy) * math.sqrt(0.5), (dx - dy) * math.sqrt(0.5)
            diag = 0.45 * (math.exp(-(v / 0.04) ** 2) * max(0.0, 1 - abs(u) / 0.6) ** 2 +
                           math.exp(-(u / 0.04) ** 2) * max(0.0, 1 - abs(v) / 0.6) ** 2)
            fade = 1.0 - smoothstep(0.85, 1.0, r)  # nothing reaches the sprite edge
            values.append(int(round(255 * min(1.0, core + halo + cross + diag) * fade)))
    alpha.putdata(values)
    return white_sprite(alpha)


def confetti_sprite():
    layer = Layer(16, 16).rrect(0, 0, 16, 16, 4)
    return white_sprite(layer.final())


# ---------------------------------------------------------------------------------------------
# Interface shapes (white, tinted at run time)
# ---------------------------------------------------------------------------------------------

SHADE = (200, 204, 214)  # the grey lip under buttons; stays neutral under tinting


def panel_sprite():
    return white_sprite(Layer(128, 128).rrect(0, 0, 128, 128, 40).final())


def button_sprite():
    paint = Paint(128, 128)
    paint.fill(Layer(128, 128).rrect(0, 0, 128, 128, 48), SHADE)
    paint.fill(Layer(128, 128).rrect(0, 0, 128, 118, 48), (255, 255, 255))
    # soft light along the face's lower edge, blending face and lip
    soft = Layer(128, 128).rrect(0, 100, 128, 120, 20).intersect(Layer(128, 128).rrect(0, 0, 128, 118, 48))
    paint.fill(soft.blurred(3), (236, 238, 244, 255))
    return paint.final()


def pill_sprite():
    return white_sprite(Layer(128, 64).rrect(0, 0, 128, 64, 32).final())


def circle_button_sprite():
    paint = Paint(128, 128)
    paint.fill(Layer(128, 128).circle(64, 64, 64), SHADE)
    paint.fill(Layer(128, 128).circle(64, 59, 59), (255, 255, 255))
    return paint.final()


def star_layer(size=128, outline=None):
    cx, cy = size / 2.0, size / 2.0 + size * 0.045  # a star's box sits high: nudge it down
    r_out, ratio, round_r = size * 0.445, 0.5, size * 0.045
    layer = Layer(size, size).rounded_poly(star_pts(cx, cy, r_out, r_out * ratio), round_r)
    if outline:
        # The edge lines of a regular star all lie at the same distance p from its centre, so
        # moving them inwards by t is a uniform scale by (p - t) / p.
        a = math.radians(360.0 / 10)
        p0 = (r_out, 0.0)
        p1 = (r_out * ratio * math.cos(a), r_out * ratio * math.sin(a))
        ex, ey = p1[0] - p0[0], p1[1] - p0[1]
        p = abs(p0[0] * ey - p0[1] * ex) / math.hypot(ex, ey)
        inner_round = size * 0.02
        k = (p - (outline - round_r) - inner_round) / p
        inner = Layer(size, size).rounded_poly(star_pts(cx, cy, r_out * k, r_out * ratio * k), inner_round)
        layer.sub(inner)
    return layer


def lock_layer():
    layer = Layer(128, 128)
    layer.arc(64, 56, 24, 180, 360, 13, caps=False)
    layer.stroke([(40, 55), (40, 64)], 13, caps=False)
    layer.stroke([(88, 55), (88, 64)], 13, caps=False)
    layer.rrect(22, 58, 106, 120, 16)
    hole = Layer(128, 128).circle(64, 83, 10).poly([(58, 86), (70, 86), (73, 104), (55, 104)])
    hole.rrect(55, 96, 73, 106, 4)
    return layer.sub(hole)


def hint_layer():
    layer = Layer(128, 128)
    layer.circle(64, 54, 31)
    layer.poly([(44, 74), (84, 74), (78, 92), (50, 92)])
    layer.rrect(47, 90, 81, 100, 5)
    layer.rrect(49, 103, 79, 112, 4.5)
    layer.rrect(56, 113, 72, 121, 4)
    # highlight cut into the glass
    layer.sub(Layer(128, 128).arc(64, 54, 20, 200, 255, 6))
    for ang in (-160, -125, -90, -55, -20):
        a = math.radians(ang)
        layer.stroke([(64 + 39 * math.cos(a), 54 + 39 * math.sin(a)),
                      (64 + 50 * math.cos(a), 54 + 50 * math.sin(a))], 7)
    return layer.centred()


def gear_layer():
    layer = Layer(128, 128)
    cx = cy = 64
    layer.circle(cx, cy, 41)
    teeth = 8
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        ca, sa = math.cos(a), math.sin(a)
        # a tooth is a trapezoid, narrower at the tip, on the disc's rim
        pts = []
        for r, hw in ((34, 13.0), (58, 9.0), (58, -9.0), (34, -13.0)):
            pts.append((cx + r * ca - hw * sa, cy + r * sa + hw * ca))
        layer.rounded_poly(pts, 2.5)
    layer.sub(Layer(128, 128).circle(cx, cy, 17))
    return layer


def home_layer():
    layer = Layer(128, 128)
    layer.rounded_poly([(64, 16), (112, 60), (16, 60)], 5)
    layer.rrect(28, 52, 100, 114, 8)
    layer.rrect(80, 22, 96, 50, 3)  # chimney
    door = Layer(128, 128).rrect(53, 78, 75, 120, 8)
    layer.sub(door)
    layer.rrect(53, 108, 75, 114, 0)  # the door stands on the floor line
    layer.sub(Layer(128, 128).rrect(55, 80, 73, 108, 7))
    return layer


def restart_layer():
    layer = Layer(128, 128)
    layer.arc(64, 66, 38, -30, 250, 15)
    a = math.radians(-30)
    tip = (64 + 38 * math.cos(a), 66 + 38 * math.sin(a))
    # arrowhead pointing along the arc's direction at its end (clockwise travel ends at -30 deg)
    tangent = (math.sin(a), -math.cos(a))  # direction of travel when the angle decreases
    normal = (math.cos(a), math.sin(a))
    head = [(tip[0] + tangent[0] * 20, tip[1] + tangent[1] * 20),
            (tip[0] + normal[0] * 18 - tangent[0] * 4, tip[1] + normal[1] * 18 - tangent[1] * 4),
            (tip[0] - normal[0] * 18 - tangent[0] * 4, tip[1] - normal[1] * 18 - tangent[1] * 4)]
    layer.rounded_poly(head, 3)
    return layer


def play_layer():
    return Layer(128, 128).rounded_poly([(44, 28), (102, 64), (44, 100)], 9)


def next_layer():
    layer = Layer(128, 128)
    layer.stroke([(22, 64), (86, 64)], 20)
    layer.rounded_poly([(72, 32), (108, 64), (72, 96)], 6)
    return layer


def close_layer():
    layer = Layer(128, 128)
    layer.stroke([(32, 32), (96, 96)], 22)
    layer.stroke([(96, 32), (32, 96)], 22)
    return layer


def music_layer():
    layer = Layer(128, 128)
    layer.ellipse(38, 96, 15, 11, -22)
    layer.ellipse(92, 86, 15, 11, -22)
    layer.stroke([(51, 92), (51, 30)], 8, caps=False)
    layer.stroke([(105, 82), (105, 20)], 8, caps=False)
    layer.poly([(47, 34), (109, 20), (109, 40), (47, 54)])
    layer.rounded_poly([(48, 34), (108, 21), (108, 37), (48, 50)], 2)
    return layer


def sound_layer():
    layer = Layer(128, 128)
    layer.rrect(12, 46, 40, 82, 5)
    layer.rounded_poly([(34, 48), (66, 22), (66, 106), (34, 80)], 3)
    layer.arc(66, 64, 22, -48, 48, 9)
    layer.arc(66, 64, 42, -50, 50, 9)
    return layer


def vibrate_layer():
    layer = Layer(128, 128)
    layer.rrect(40, 14, 88, 114, 11)
    layer.sub(Layer(128, 128).rrect(49, 24, 79, 94, 4))
    layer.sub(Layer(128, 128).circle(64, 104, 4))
    for side in (-1, 1):
        xa = 64 + side * 36
        xb = 64 + side * 46
        layer.stroke([(xa, 34), (xb, 46), (xa, 58), (xb, 70), (xa, 82), (xb, 94)], 6)
    return layer


def shop_layer():
    layer = Layer(128, 128)
    layer.arc(64, 44, 21, 180, 360, 9, caps=False)
    layer.stroke([(43, 44), (43, 52)], 9)
    layer.stroke([(85, 44), (85, 52)], 9)
    layer.rounded_poly([(26, 44), (102, 44), (108, 112), (20, 112)], 6)
    # a little picture frame printed on the bag: frames are what the shop sells
    frame = Layer(128, 128).rrect(46, 62, 82, 98, 4)
    frame.sub(Layer(128, 128).rrect(52, 68, 76, 92, 2))
    frame.poly([(54, 90), (62, 78), (68, 86), (71, 82), (76, 90)])
    layer.sub(frame)
    return layer


def gallery_layer():
    layer = Layer(128, 128)
    back = Layer(128, 128).rrect(36, 14, 116, 84, 9)
    back.sub(Layer(128, 128).rrect(44, 22, 108, 76, 4))
    front_outer = Layer(128, 128).rrect(12, 40, 96, 114, 9)
    back.sub(Layer(128, 128).rrect(5, 33, 103, 121, 14))  # a gap between the two photos
    layer.add(back)
    layer.add(front_outer)
    window = Layer(128, 128).rrect(20, 48, 88, 106, 4)
    window.sub(Layer(128, 128).poly([(20, 106), (44, 72), (60, 92), (70, 80), (88, 102), (88, 106)]))
    window.sub(Layer(128, 128).circle(72, 62, 7))
    layer.sub(window)
    return layer


def checkmark_layer():
    return Layer(128, 128).stroke([(26, 66), (52, 92), (104, 36)], 22)


def puzzle_piece_layer():
    layer = Layer(128, 128)
    x0, y0, x1, y1 = 22, 36, 92, 106
    layer.rrect(x0, y0, x1, y1, 6)
    # knobs out (top, right) and sockets in (left, bottom), each with a narrower neck
    layer.circle((x0 + x1) / 2, y0 - 11, 13)
    layer.rrect((x0 + x1) / 2 - 7, y0 - 6, (x0 + x1) / 2 + 7, y0 + 2, 2)
    layer.circle(x1 + 11, (y0 + y1) / 2, 13)
    layer.rrect(x1 - 2, (y0 + y1) / 2 - 7, x1 + 6, (y0 + y1) / 2 + 7, 2)
    layer.sub(Layer(128, 128).circle(x0 + 11, (y0 + y1) / 2, 12).rrect(x0 - 2, (y0 + y1) / 2 - 6, x0 + 4, (y0 + y1) / 2 + 6, 1))
    layer.sub(Layer(128, 128).circle((x0 + x1) / 2, y1 - 11, 12).rrect((x0 + x1) / 2 - 6, y1 - 4, (x0 + x1) / 2 + 6, y1 + 2, 1))
    return layer.centred()


def shine_sprite():
    size = 256
    c = size / 2.0
    rays = 10
    values = []
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            r = math.hypot(dx, dy) / c
            ang = math.atan2(dy, dx)
            ray = smoothstep(0.25, 1.0, 0.5 + 0.5 * math.cos(rays * ang))
            radial = max(0.0, 1.0 - r) ** 1.6
            glow = 0.6 * math.exp(-(r / 0.3) ** 2)
            # towards the middle the rays merge into the glow instead of converging to a point
            ray = lerp(1.0, ray, smoothstep(0.0, 0.35, r))
            values.append(int(round(255 * min(1.0, 0.7 * ray * radial + glow))))
    alpha = Image.new("L", (size, size), 0)
    alpha.putdata(values)
    return white_sprite(alpha)


# ---------------------------------------------------------------------------------------------
# Coloured sprites
# ---------------------------------------------------------------------------------------------

def coin_sprite():
    s = 128
    paint = Paint(s, s)
    paint.fill(Layer(s, s).circle(64, 64, 63), (150, 92, 14))       # dark outline
    paint.fill(Layer(s, s).circle(64, 64, 60), (226, 160, 30))      # rim
    paint.fill(Layer(s, s).circle(64, 66, 48), (196, 128, 18))      # engraved step (lower side)
    paint.fill(Layer(s, s).circle(64, 64, 46), (255, 204, 64))      # face
    face_shade = Layer(s, s).circle(64, 64, 46).intersect(Layer(s, s).circle(74, 76, 46))
    paint.fill(face_shade.blurred(6), (246, 184, 42, 150))
    star = star_pts(64, 66, 26, 12)
    paint.fill(Layer(s, s).rounded_poly([(x + 2, y + 2) for x, y in star], 2.5), (206, 138, 20))
    paint.fill(Layer(s, s).rounded_poly(star, 2.5), (255, 228, 120))
    # shine: a soft crescent on the upper left of the rim and a small glint
    shine = Layer(s, s).arc(64, 64, 54, 195, 255, 6)
    paint.fill(shine, (255, 250, 225, 210))
    glint = Layer(s, s).rounded_poly(star_pts(97, 30, 9, 2.2, 4, -90), 0.6)
    paint.fill(glint, (255, 255, 240, 235))
    return paint.final()


def ribbon_sprite():
    w, h = 512, 176
    paint = Paint(w, h)
    red, dark, darker, light = (232, 64, 84), (190, 40, 62), (132, 22, 44), (255, 130, 140)

    def bend(x):  # the band arches: the middle sits highest
        u = (x - w / 2.0) / (w / 2.0)
        return 22.0 * u * u

    # tails behind the band, each with a V notch at its outer end
    for side in (-1, 1):
        xo = w / 2.0 + side * 252
        xi = w / 2.0 + side * 170
        notch = w / 2.0 + side * 228
        top_o, top_i = bend(xo) + 52, bend(xi) + 52
        pts = [(xi, top_i), (xo, top_o), (notch, top_o + 42), (xo, top_o + 84), (xi, top_i + 84)]
        paint.fill(Layer(w, h).poly(pts), dark)
    # the folds where the band turns behind the tails
    for side in (-1, 1):
        xb = w / 2.0 + side * 200
        xi = w / 2.0 + side * 170
        pts = [(xb, bend(xb) + 124), (xi, bend(xi) + 136), (xi, bend(xi) + 114)]
        paint.fill(Layer(w, h).poly(pts), darker)
    # the band, as a polygon that follows the arch
    xs = [w / 2.0 - 200 + 400 * i / 64.0 for i in range(65)]
    top = [(x, bend(x) + 20) for x in xs]
    bottom = [(x, bend(x) + 124) for x in reversed(xs)]
    band = Layer(w, h).poly(top + bottom)
    paint.fill(band, red)
    upper = Layer(w, h).poly(top + [(x, bend(x) + 64) for x in reversed(xs)])
    paint.fill(upper.blurred(10).intersect(band), (248, 104, 118, 170))
    lower = Layer(w, h).poly([(x, bend(x) + 100) for x in xs] + bottom)
    paint.fill(lower.blurred(8).intersect(band), (200, 44, 66, 150))
    stitches = Layer(w, h)
    for yoff in (30, 114):
        for i in range(0, 64, 2):
            xa, xb = xs[i], xs[i + 1]
            stitches.stroke([(xa + 1, bend(xa) + yoff), (xb - 1, bend(xb) + yoff)], 2.4)
    paint.fill(stitches, light + (170,))
    return paint.final()


def backdrop_sprite():
    w, h = 64, 256
    stops = [(0.0, (255, 214, 232)), (0.5, (222, 214, 255)), (1.0, (196, 236, 255))]
    out = Image.new("RGBA", (w, h))
    px = out.load()
    for y in range(h):
        t = (y + 0.5) / h
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                col = mix(c0, c1, smoothstep(0.0, 1.0, (t - t0) / (t1 - t0)))
                break
        for x in range(w):
            px[x, y] = col + (255,)
    return out


# ---------------------------------------------------------------------------------------------

def icon(layer_fn):
    return lambda: white_sprite(layer_fn().final())


def sprite_table():
    table = []
    for shape in shapes():
        table.append((shape.name + "Mask", lambda s=shape: mask_sprite(s)))
    for shape in shapes():
        table.append(("border_" + shape.name, lambda s=shape: border_sprite(s)))
        table.append(("border180_" + shape.name, lambda s=shape: border180_sprite(s)))
        table.append(("shadow_" + shape.name, lambda s=shape: shadow_sprite(s)))
    table += [
        ("cursor_released", lambda: cursor_sprite(False)),
        ("cursor_pressed", lambda: cursor_sprite(True)),
        ("sparkle", sparkle_sprite),
        ("confetti", confetti_sprite),
        ("panel_rounded", panel_sprite),
        ("button_rounded", button_sprite),
        ("pill", pill_sprite),
        ("circle_button", circle_button_sprite),
        ("star", icon(star_layer)),
        ("star_outline", icon(lambda: star_layer(outline=11))),
        ("lock", icon(lock_layer)),
        ("coin", coin_sprite),
        ("hint", icon(hint_layer)),
        ("gear", icon(gear_layer)),
        ("home", icon(home_layer)),
        ("restart", icon(restart_layer)),
        ("play", icon(play_layer)),
        ("next", icon(next_layer)),
        ("close", icon(close_layer)),
        ("music", icon(music_layer)),
        ("sound", icon(sound_layer)),
        ("vibrate", icon(vibrate_layer)),
        ("shop", icon(shop_layer)),
        ("gallery", icon(gallery_layer)),
        ("ribbon", ribbon_sprite),
        ("shine", shine_sprite),
        ("checkmark", icon(checkmark_layer)),
        ("puzzle_piece", icon(puzzle_piece_layer)),
        ("backdrop", backdrop_sprite),
    ]
    return table


def check_masks(folder):
    """Checks the written masks against what the grid layout relies on; returns a list of faults."""
    faults = []

    def alpha(name):
        return Image.open(os.path.join(folder, name + ".png")).getchannel("A")

    tri, hexa, sq, disc = alpha("triangleMask"), alpha("hexMask"), alpha("squareMask"), alpha("circleMask")
    for name, im, size in (("triangleMask", tri, (MASK_W, TRI_H)), ("hexMask", hexa, (MASK_W, TRI_H)),
                           ("squareMask", sq, (MASK_W, MASK_W)), ("circleMask", disc, (MASK_W, MASK_W))):
        if im.size != size:
            faults.append("{} is {} instead of {}".format(name, im.size, size))
    if faults:
        return faults
    w, h = tri.size
    # apex at the middle of the top edge, base corners at the bottom corners
    if not (tri.getpixel((w // 2 - 1, 0)) > 0 and tri.getpixel((w // 2, 0)) > 0 and
            tri.getpixel((w // 2 - 2, 0)) == 0 and tri.getpixel((w // 2 + 1, 0)) == 0):
        faults.append("triangle apex is not at the middle of the top edge")
    if not (tri.getpixel((0, h - 1)) > 0 and tri.getpixel((w - 1, h - 1)) > 0):
        faults.append("triangle base does not reach the bottom corners")
    turned = tri.rotate(180)
    worst = max(abs(tri.getpixel((x, y)) + turned.getpixel((x - w // 2, y)) - 255)
                for y in range(h) for x in range(w // 2, w))
    if worst > 1:
        faults.append("triangles at a pitch of w/2 leave gaps or overlap (off by {})".format(worst))
    pitch, shift = 3 * w // 4, h // 2
    worst = 0
    for y in range(h):  # the gap between column 0 (rows 0 and 1) and column 1 (shifted by h/2)
        for x in range(pitch, w):
            a = hexa.getpixel((x, y))
            yy = y - shift
            b = hexa.getpixel((x - pitch, yy if yy >= 0 else yy + h))
            worst = max(worst, abs(a + b - 255))
    if worst > 1:
        faults.append("hexagons at a pitch of 0.75 w leave gaps or overlap (off by {})".format(worst))
    if sq.getextrema() != (255, 255):
        faults.append("square mask does not fill its bounds")
    area = sum(disc.getdata()) / 255.0
    if abs(area - math.pi * (w / 2.0) ** 2) > 2.0:
        faults.append("circle mask area {:.1f} is not that of a disc filling the bounds".format(area))
    for name in ("border_triangle", "border180_triangle", "border_circle", "border_square", "border_hex"):
        border = alpha(name)
        mask = tri if "triangle" in name else {"circle": disc, "square": sq, "hex": hexa}[name.split("_")[1]]
        outside = max(b for b, m in zip(border.getdata(), mask.getdata()) if m == 0) if 0 in mask.getdata() else 0
        if border.size != mask.size or outside > 0:
            faults.append("{} does not lie within its mask".format(name))
    return faults


def main(argv):
    parser = argparse.ArgumentParser(description="Generate the game's sprites.")
    parser.add_argument("--out", default=DEFAULT_OUT, help="output folder (default: assets/Sprites)")
    parser.add_argument("--only", nargs="*", help="names of the sprites to write (default: all)")
    parser.add_argument("--check", action="store_true",
                        help="only check the masks and borders already in the output folder")
    args = parser.parse_args(argv)
    if args.check:
        faults = check_masks(args.out)
        for fault in faults:
            print("fault:", fault)
        print("masks ok" if not faults else "{} fault(s)".format(len(faults)))
        return 1 if faults else 0
    os.makedirs(args.out, exist_ok=True)
    table = sprite_table()
    known = {name for name, _ in table}
    for name in args.only or []:
        if name not in known:
            parser.error("unknown sprite '{}'".format(name))
    for name, make in table:
        if args.only and name not in args.only:
            continue
        path = os.path.join(args.out, name + ".png")
        save_png(make(), path)
        print("wrote", os.path.relpath(path))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

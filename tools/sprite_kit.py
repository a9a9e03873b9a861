"""Small drawing kit shared by the sprite and advert generators.

Shapes are drawn as coverage layers at SS times the final size and brought down with LANCZOS, which
gives clean antialiased edges from PIL's plain (aliased) polygon fill. All coordinates are given in
final pixels (y down); the kit scales them. Only the standard library and PIL are used, and nothing
depends on time or randomness, so every run writes the same bytes.
"""

import math
import sys

try:
    from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont
except ImportError:  # the generators are useless without PIL: say so plainly
    sys.stderr.write(
        "error: PIL (Pillow) is not available to this Python interpreter ({}).\n"
        "Install Debian's package with 'apt-get install python3-pil' and run the tool with\n"
        "/usr/bin/python3 (a pyenv or virtualenv python earlier on PATH does not see it).\n".format(
            sys.executable))
    sys.exit(2)

SS = 4  # supersampling factor for drawn sprites

__all__ = ["Image", "ImageChops", "ImageDraw", "ImageFilter", "ImageFont", "SS", "Layer", "Paint",
           "ellipse_pts", "star_pts", "rounded_rect_pts", "bleed", "white_sprite", "lerp", "mix",
           "smoothstep", "save_png"]


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c0, c1, t):
    """Blend two colour tuples."""
    return tuple(int(round(lerp(a, b, t))) for a, b in zip(c0, c1))


def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3.0 - 2.0 * t)


def ellipse_pts(cx, cy, rx, ry=None, rot=0.0, n=160, a0=0.0, a1=360.0):
    """Points of an ellipse (or of an arc of it from a0 to a1 degrees), rotated by rot degrees."""
    ry = rx if ry is None else ry
    cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    full = abs(a1 - a0) >= 360.0
    count = n if full else max(2, int(n * abs(a1 - a0) / 360.0) + 1)
    pts = []
    for i in range(count):
        t = math.radians(a0 + (a1 - a0) * i / (count if full else count - 1))
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return pts


def star_pts(cx, cy, r_out, r_in, points=5, rot=-90.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_rect_pts(x0, y0, x1, y1, r, n=24):
    r = min(r, (x1 - x0) / 2.0, (y1 - y0) / 2.0)
    pts = []
    for cx, cy, a in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        pts += ellipse_pts(cx, cy, r, r, 0, n * 4, a, a + 90)
    return pts


class Layer:
    """A coverage mask (mode L) drawn at SS times the final size w x h."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.im = Image.new("L", (w * SS, h * SS), 0)
        self._draw = ImageDraw.Draw(self.im)

    @staticmethod
    def _scaled(pts):
        # PIL treats integer coordinates as pixel centres; shift so that final-pixel coordinates
        # address pixel edges, as the layout maths does.
        return [(x * SS - 0.5, y * SS - 0.5) for x, y in pts]

    def copy(self):
        out = Layer(self.w, self.h)
        out.im = self.im.copy()
        out._draw = ImageDraw.Draw(out.im)
        return out

    def poly(self, pts, value=255):
        self._draw.polygon(self._scaled(pts), fill=value)
        return self

    def circle(self, cx, cy, r, value=255):
        return self.poly(ellipse_pts(cx, cy, r), value)

    def ellipse(self, cx, cy, rx, ry, rot=0.0, value=255):
        return self.poly(ellipse_pts(cx, cy, rx, ry, rot), value)

    def rrect(self, x0, y0, x1, y1, r, value=255):
        return self.poly(rounded_rect_pts(x0, y0, x1, y1, r), value)

    def stroke(self, pts, width, closed=False, value=255, caps=True):
        """A polyline of the given width with round joins (and round caps unless caps=False)."""
        hw = width / 2.0
        segs = list(zip(pts, pts[1:] + pts[:1])) if closed else list(zip(pts, pts[1:]))
        for (x0, y0), (x1, y1) in segs:
            dx, dy = x1 - x0, y1 - y0
            length = math.hypot(dx, dy)
            if length == 0:
                continue
            nx, ny = -dy / length * hw, dx / length * hw
            self.poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], value)
        joints = pts if (closed or caps) else pts[1:-1]
        for x, y in joints:
            self.circle(x, y, hw, value)
        return self

    def arc(self, cx, cy, r, a0, a1, width, value=255, caps=True):
        return self.stroke(ellipse_pts(cx, cy, r, r, 0, 240, a0, a1), width, False, value, caps)

    def rounded_poly(self, pts, r, value=255):
        """The polygon grown by r with rounded corners (a Minkowski sum with a disc)."""
        self.poly(pts, value)
        return self.stroke(pts, 2 * r, True, value)

    def add(self, other):
        self.im = ImageChops.lighter(self.im, other.im)
        self._draw = ImageDraw.Draw(self.im)
        return self

    def sub(self, other):
        self.im = ImageChops.subtract(self.im, other.im)
        self._draw = ImageDraw.Draw(self.im)
        return self

    def intersect(self, other):
        self.im = ImageChops.darker(self.im, other.im)
        self._draw = ImageDraw.Draw(self.im)
        return self

    def scaled_alpha(self, factor):
        out = self.copy()
        out.im = self.im.point(lambda v: int(round(v * factor)))
        out._draw = ImageDraw.Draw(out.im)
        return out

    def blurred(self, radius):
        out = self.copy()
        out.im = self.im.filter(ImageFilter.GaussianBlur(radius * SS))
        out._draw = ImageDraw.Draw(out.im)
        return out

    def shifted(self, dx, dy):
        out = Layer(self.w, self.h)
        out.im.paste(self.im, (int(round(dx * SS)), int(round(dy * SS))))
        return out

    def centred(self):
        """Moves the drawn content so its bounding box sits in the middle of the layer."""
        box = self.im.getbbox()
        if not box:
            return self
        dx = (self.im.width - (box[2] - box[0])) // 2 - box[0]
        dy = (self.im.height - (box[3] - box[1])) // 2 - box[1]
        out = Layer(self.w, self.h)
        out.im.paste(self.im, (dx, dy))
        return out

    def final(self):
        """The coverage at final size."""
        return self.im.resize((self.w, self.h), Image.LANCZOS)


class Paint:
    """A coloured RGBA canvas at SS times the final size; layers are painted on it with 'over'."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.im = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))

    def fill(self, layer, colour):
        r, g, b = colour[:3]
        a = colour[3] if len(colour) > 3 else 255
        alpha = layer.im if a == 255 else layer.im.point(lambda v: v * a // 255)
        top = Image.new("RGBA", self.im.size, (r, g, b, 0))
        top.putalpha(alpha)
        self.im = Image.alpha_composite(self.im, top)
        return self

    def fill_image(self, layer, image):
        """Paints an RGBA image (at SS size) through the layer."""
        top = image.copy()
        a = ImageChops.multiply(top.getchannel("A"), layer.im)
        top.putalpha(a)
        self.im = Image.alpha_composite(self.im, top)
        return self

    def final(self):
        return bleed(self.im.resize((self.w, self.h), Image.LANCZOS))


def bleed(im):
    """Gives fully transparent pixels the colour of the nearest opaque ones (pull-push), so that
    bilinear filtering without premultiplied alpha shows no dark fringe. Alpha is unchanged."""
    levels = [im]
    while levels[-1].width > 1 or levels[-1].height > 1:
        prev = levels[-1]
        # Pillow premultiplies RGBA while resizing, so a coarse level is an alpha-weighted average.
        levels.append(prev.resize((max(1, prev.width // 2), max(1, prev.height // 2)), Image.BOX))
    filled = levels[-1].convert("RGB")
    for level in reversed(levels[:-1]):
        up = filled.resize(level.size, Image.BILINEAR)
        has = level.getchannel("A").point(lambda v: 255 if v > 0 else 0)
        filled = Image.composite(level.convert("RGB"), up, has)
    out = filled.convert("RGBA")
    out.putalpha(im.getchannel("A"))
    return out


def white_sprite(alpha):
    """White everywhere, alpha from the given L image: tintable at run time, no fringe."""
    out = Image.new("RGBA", alpha.size, (255, 255, 255, 0))
    out.putalpha(alpha)
    return out


def save_png(im, path):
    # No metadata, fixed compression: identical input gives identical bytes.
    im.save(path, format="PNG", optimize=True)

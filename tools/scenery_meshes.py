"""Low-poly scenery meshes: trees, bushes, rocks, grass, palms, ferns, big leaves, cliffs.

Each builder takes `lod`: 0 is the full piece, 1 and 2 lighter versions of the same shape
for the distance (fewer sides, blobs without their split, no caps a far view never shows),
drawing the same random numbers so the three agree.

Every mesh is faceted (each triangle its own three vertices and face normal, the flat look
of the rest of the world) and coloured through a small palette texture: a triangle's UVs
all point at the centre of its colour's swatch. Meshes are built in the engine's frame with
the object's origin on the ground; `rng` (random.Random) makes each variant repeatable.
"""

import math

from glb_writer import Mesh, vadd, vcross, vlen, vmul, vnorm, vsub

# The palette: name -> RGB, laid out as 4 x 4 swatches of a 16 x 16 texture.
PALETTE = [
    ("bark", (104, 74, 50)), ("bark_dark", (74, 54, 40)), ("pine", (44, 92, 56)), ("pine_light", (64, 118, 66)),
    ("leaf", (78, 132, 58)), ("leaf_light", (112, 158, 68)), ("bush", (66, 116, 52)), ("grass", (116, 156, 64)),
    ("rock", (128, 126, 120)), ("rock_dark", (96, 94, 90)), ("moss", (84, 120, 60)), ("palm", (146, 118, 76)),
    ("frond", (60, 138, 62)), ("jungle", (36, 112, 58)), ("fern", (70, 150, 72)), ("cliff", (140, 124, 104)),
]
SWATCH = {name: i for i, (name, _) in enumerate(PALETTE)}


def palette_pixel(x, y):
    return PALETTE[(y // 4) * 4 + x // 4][1]


def swatch_uv(color):
    i = SWATCH[color]
    return ((i % 4) * 0.25 + 0.125, (i // 4) * 0.25 + 0.125)


class Builder:
    def __init__(self):
        self.mesh = Mesh()

    def tri(self, a, b, c, color, outward=None, two_sided=False):
        n = vcross(vsub(b, a), vsub(c, a))
        if vlen(n) < 1e-12:
            return
        if outward is not None and sum(n[i] * outward[i] for i in range(3)) < 0:
            b, c = c, b
            n = vmul(n, -1)
        uv = swatch_uv(color)
        m = self.mesh
        ids = [m.add_vertex(p, n, uv) for p in (a, b, c)]
        m.add_triangle(*ids)
        if two_sided:
            back = [m.add_vertex(p, vmul(n, -1), uv) for p in (a, c, b)]
            m.add_triangle(*back)

    def quad(self, a, b, c, d, color, outward=None, two_sided=False):
        self.tri(a, b, c, color, outward, two_sided)
        self.tri(a, c, d, color, outward, two_sided)

    def frustum(self, base, top, r0, r1, sides, color, rng=None, cap_top=True, cap_bottom=False, twist=0.0):
        """A cone or cylinder from `base` to `top` (points), radii r0 and r1."""
        axis = vnorm(vsub(top, base))
        side = vnorm(vcross(axis, (0, 0, 1)) if abs(axis[2]) < 0.9 else vcross(axis, (1, 0, 0)))
        up = vcross(axis, side)

        def ring(centre, r, shift):
            return [vadd(centre, vadd(vmul(side, r * math.cos(2 * math.pi * (k + shift) / sides)),
                                      vmul(up, r * math.sin(2 * math.pi * (k + shift) / sides)))) for k in range(sides)]
        lo = ring(base, r0, 0.0)
        hi = ring(top, r1, twist)
        mid = vmul(vadd(base, top), 0.5)
        for k in range(sides):
            k2 = (k + 1) % sides
            out = vsub(vmul(vadd(lo[k], hi[k2]), 0.5), mid)
            out = vsub(out, vmul(axis, sum(out[i] * axis[i] for i in range(3))))
            if r1 < 1e-6:
                self.tri(lo[k], lo[k2], top, color, out)
            else:
                self.quad(lo[k], lo[k2], hi[k2], hi[k], color, out)
        if cap_top and r1 > 1e-6:
            for k in range(sides):
                self.tri(top, hi[k], hi[(k + 1) % sides], color, axis)
        if cap_bottom:
            for k in range(sides):
                self.tri(base, lo[k], lo[(k + 1) % sides], color, vmul(axis, -1))

    def blob(self, centre, radii, color, rng, jitter=0.15, detail=1, top_color=None, coarse=False):
        """A lumpy ball: an octahedron split `detail` times, its corners pushed in and out.
        `coarse` keeps the octahedron's own faces (the same corners, the same random numbers)."""
        verts = [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]
        faces = [(0, 2, 4), (2, 1, 4), (1, 3, 4), (3, 0, 4), (2, 0, 5), (1, 2, 5), (3, 1, 5), (0, 3, 5)]
        octahedron = list(faces)
        for _ in range(detail):
            cache = {}

            def middle(a, b):
                key = (min(a, b), max(a, b))
                if key not in cache:
                    verts.append(vnorm(vmul(vadd(verts[a], verts[b]), 0.5)))
                    cache[key] = len(verts) - 1
                return cache[key]
            nf = []
            for a, b, c in faces:
                ab, bc, ca = middle(a, b), middle(b, c), middle(c, a)
                nf += [(a, ab, ca), (ab, b, bc), (ca, bc, c), (ab, bc, ca)]
            faces = nf
        pushed = [vadd(centre, (v[0] * radii[0] * (1 + rng.uniform(-jitter, jitter)),
                                v[1] * radii[1] * (1 + rng.uniform(-jitter, jitter)),
                                v[2] * radii[2] * (1 + rng.uniform(-jitter, jitter)))) for v in verts]
        if coarse:
            faces = octahedron
        for a, b, c in faces:
            out = vsub(vmul(vadd(vadd(pushed[a], pushed[b]), pushed[c]), 1 / 3), centre)
            col = color
            if top_color and (verts[a][1] + verts[b][1] + verts[c][1]) / 3 > 0.35:
                col = top_color
            self.tri(pushed[a], pushed[b], pushed[c], col, out)

    def leaf(self, base, direction, length, width, droop, color, segments=3):
        """A flat, arched leaf or frond from `base` along `direction` (two-sided)."""
        d = vnorm(direction)
        side = vnorm(vcross((0, 1, 0), d)) if abs(d[1]) < 0.95 else (1, 0, 0)
        pts = []
        for i in range(segments + 1):
            t = i / segments
            centre = vadd(base, vadd(vmul(d, length * t), (0, -droop * t * t, 0)))
            w = width * math.sin(math.pi * min(0.999, 0.15 + 0.85 * t)) if i < segments else 0.0
            pts.append((vadd(centre, vmul(side, -w)), vadd(centre, vmul(side, w))))
        for i in range(segments):
            (a, b), (c, e) = pts[i], pts[i + 1]
            if i == segments - 1:
                self.tri(a, b, c, color, (0, 1, 0), two_sided=True)
            else:
                self.quad(a, b, e, c, color, (0, 1, 0), two_sided=True)


# --- the pieces -----------------------------------------------------------------------------


def conifer(rng, lod=0):
    b = Builder()
    h = rng.uniform(7.0, 10.0)
    b.frustum((0, 0, 0), (0, h * 0.35, 0), 0.35, 0.25, (5, 4, 3)[lod], "bark_dark", cap_top=lod == 0)
    tiers = 3
    for i in range(tiers):
        y0 = h * (0.22 + 0.22 * i)
        r = 2.3 * (1 - i * 0.25)
        b.frustum((0, y0, 0), (0, y0 + h * (0.42 - 0.06 * i), 0), r, 0.0, (7, 6, 5)[lod],
                  "pine" if i % 2 == 0 else "pine_light", cap_bottom=lod == 0)
    return b.mesh


def broadleaf(rng, lod=0):
    b = Builder()
    h = rng.uniform(4.0, 5.5)
    b.frustum((0, 0, 0), (0, h, 0), 0.38, 0.24, (5, 4, 3)[lod], "bark", cap_top=lod == 0)
    if lod < 2:
        b.frustum((0, h * 0.6, 0), (1.2, h * 0.9, 0.3), 0.16, 0.1, 4 - lod, "bark", cap_top=lod == 0)
    b.blob((0, h + 1.3, 0), (2.4, 1.8, 2.4), "leaf", rng, 0.18, coarse=lod == 2)
    b.blob((1.3, h + 0.6, 0.5), (1.5, 1.2, 1.5), "leaf_light", rng, 0.2, 0)
    b.blob((-1.0, h + 0.5, -0.8), (1.4, 1.1, 1.4), "leaf", rng, 0.2, 0)
    return b.mesh


def bush(rng, color="bush", light="leaf_light", lod=0):
    b = Builder()
    b.blob((0, 0.55, 0), (1.0, 0.75, 1.0), color, rng, 0.2, coarse=lod > 0)
    b.blob((0.7, 0.4, 0.3), (0.6, 0.5, 0.6), light, rng, 0.2, 0)
    b.blob((-0.5, 0.38, -0.45), (0.6, 0.45, 0.6), color, rng, 0.2, 0)
    return b.mesh


def rock(rng, top=None, size=1.0, lod=0):
    b = Builder()
    b.blob((0, 0.25 * size, 0), (1.1 * size, 0.75 * size, 0.9 * size), "rock", rng, 0.28, 1, top, coarse=lod > 0)
    return b.mesh


def grass(rng):
    b = Builder()
    for i in range(5):
        a = 2 * math.pi * (i + rng.uniform(-0.2, 0.2)) / 5
        lean = (math.cos(a) * 0.35, 0, math.sin(a) * 0.35)
        root = (math.cos(a) * 0.08, 0, math.sin(a) * 0.08)
        side = (-math.sin(a) * 0.07, 0, math.cos(a) * 0.07)
        tip = vadd(root, vadd(lean, (0, rng.uniform(0.5, 0.8), 0)))
        b.tri(vsub(root, side), vadd(root, side), tip, "grass", vnorm(vadd(lean, (0, 0.2, 0))), two_sided=True)
    return b.mesh


def palm(rng, lod=0):
    b = Builder()
    h = rng.uniform(7.0, 9.0)
    bend = rng.uniform(0.8, 1.6)
    prev = (0, 0, 0)
    segs = (5, 3, 2)[lod]
    for i in range(1, segs + 1):
        t = i / segs
        p = (bend * t * t, h * t, 0)
        b.frustum(prev, p, 0.32 - 0.12 * (i - 1) / segs, 0.3 - 0.12 * i / segs, (5, 4, 3)[lod], "palm", twist=0.5,
                  cap_top=lod == 0 or i == segs)
        prev = p
    top = prev
    for i in range(7):
        a = 2 * math.pi * (i + rng.uniform(-0.15, 0.15)) / 7
        b.leaf(top, (math.cos(a), 0.35, math.sin(a)), rng.uniform(3.2, 4.0), 0.55, 2.0, "frond", (4, 3, 2)[lod])
    b.blob(vadd(top, (0, -0.2, 0)), (0.45, 0.35, 0.45), "bark_dark", rng, 0.1, 0)
    return b.mesh


def fern(rng):
    b = Builder()
    for i in range(8):
        a = 2 * math.pi * (i + rng.uniform(-0.2, 0.2)) / 8
        b.leaf((0, 0.05, 0), (math.cos(a), 0.9, math.sin(a)), rng.uniform(1.1, 1.5), 0.22, 0.9, "fern", 3)
    return b.mesh


def big_leaves(rng):
    """A broad-leaf jungle plant: stems ending in large leaves."""
    b = Builder()
    for i in range(6):
        a = 2 * math.pi * (i + rng.uniform(-0.2, 0.2)) / 6
        h = rng.uniform(1.2, 2.0)
        tip = (math.cos(a) * 0.6, h, math.sin(a) * 0.6)
        b.frustum((0, 0, 0), tip, 0.05, 0.04, 3, "jungle", cap_top=False)
        b.leaf(tip, (math.cos(a), 0.1, math.sin(a)), rng.uniform(1.3, 1.8), 0.6, 0.5, "jungle" if i % 2 else "frond", 3)
    return b.mesh


def jungle_tree(rng, lod=0):
    """A tall rain-forest tree: a straight trunk, buttress roots, a wide flat crown and a
    hanging vine or two."""
    b = Builder()
    h = rng.uniform(9.0, 12.0)
    b.frustum((0, 0, 0), (0, h, 0), 0.5, 0.32, (6, 5, 4)[lod], "bark", cap_top=lod == 0)
    for i in range(4 if lod < 2 else 0):
        a = 2 * math.pi * (i + 0.3) / 4
        foot = (math.cos(a) * 1.1, 0, math.sin(a) * 1.1)
        b.tri(foot, (math.cos(a) * 0.2, 2.2, math.sin(a) * 0.2), (math.cos(a + 0.3) * 0.3, 0, math.sin(a + 0.3) * 0.3),
              "bark_dark", (math.cos(a + 1.57), 0, math.sin(a + 1.57)), two_sided=True)
    b.blob((0, h + 0.8, 0), (3.4, 1.2, 3.4), "jungle", rng, 0.2, coarse=lod == 2)
    b.blob((1.8, h + 0.3, 1.0), (2.0, 0.9, 2.0), "frond", rng, 0.2, 0)
    for i in range(2):
        a = rng.uniform(0, 2 * math.pi)
        x, z = math.cos(a) * 2.2, math.sin(a) * 2.2
        b.frustum((x, h * rng.uniform(0.45, 0.65), z), (x, h + 0.3, z), 0.06, 0.06, 3, "moss", cap_top=False)
    return b.mesh


def cliff(rng, lod=0):
    """A tall, jagged rock for the map's edge: stacked, leaning slabs."""
    b = Builder()
    b.blob((0, 3.0, 0), (4.5, 4.5, 3.0), "cliff", rng, 0.25, 1, "rock_dark", coarse=lod == 2)
    b.blob((2.5, 6.5, 0.4), (2.8, 3.2, 2.2), "rock", rng, 0.25, 1, coarse=lod > 0)
    b.blob((-2.8, 5.0, -0.3), (2.6, 4.2, 2.4), "cliff", rng, 0.3, 1, coarse=lod > 0)
    return b.mesh

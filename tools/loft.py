"""Smooth skinned bodies lofted along a skeleton, and their painted texture atlas.

A creature's body is a set of tubes. A tube runs through stations, each a point in one bone's
rest-pose space with a half width and half height; between stations it is subdivided along a
smooth curve, its cross-sections are ellipses facing along the curve, and its ends close with
rounded caps or points, so every tube is a closed surface. Each ring's vertices are weighted
to the bones of the stations on either side, blended by how far along it lies, so a body
bends smoothly across each joint instead of breaking there.

Every tube has a rectangle of the creature's texture: u runs round the tube (0 under the
belly, 0.5 along the back), v along it; a tube's `paint(u, v)` colours its rectangle.

The skeleton comes from a template's object tree (names, positions, Euler rotations), so the
joint names and rest pose are exactly those of the template's bone objects.
"""

import math

from glb_writer import (Joint, Mesh, Pose, png, quat_euler, vadd, vcross, vdot, vlen, vlerp, vmul, vnorm,
                        vsub)

# --- skeleton -----------------------------------------------------------------------------


class Skeleton:
    def __init__(self, root_entry):
        """`root_entry`: the template object at the top of the bone tree."""
        self.joints = []
        self.by_name = {}
        self._read(root_entry, None)

    def _read(self, entry, parent):
        local = Pose(quat_euler(entry.get("rotation", [0, 0, 0])), tuple(entry.get("position", [0, 0, 0])))
        j = Joint(entry["name"], local, parent)
        if j.name in self.by_name:
            raise ValueError("bone name %r is used twice" % j.name)
        self.joints.append(j)
        self.by_name[j.name] = j
        for child in entry.get("children", []):
            self._read(child, j)

    def index(self, name):
        return self.joints.index(self.by_name[name])

    def length(self, name):
        """Distance to the bone's first child (its end), or 0 for a bone without one."""
        j = self.by_name[name]
        return vlen(j.children[0].local.pos) if j.children else 0.0

    def point(self, name, local):
        return self.by_name[name].world.point(local)

    def world(self, name):
        return self.by_name[name].world


class Station:
    """A ring centre on `bone` at `local` (bone space), half sizes `w` (across) and `h` (up).
    `weights`: {bone: weight} for bodies blended between bones; default all on `bone`.
    `lift` moves the ring's centre along its up direction (a belly that hangs, a hump)."""

    def __init__(self, bone, local, w, h=None, weights=None, lift=0.0):
        self.bone = bone
        self.local = local
        self.w = w
        self.h = w if h is None else h
        self.weights = weights or {bone: 1.0}
        self.lift = lift


def along(sk, bone, f, w, h=None, side=0.0, up=0.0, fwd=0.0, length=None, **kw):
    """A station at fraction `f` of a bone's length along its +y, moved by `side`, `up` and
    `fwd` in the model's frame (+x right, +y up, +z forward) at rest."""
    n = sk.length(bone) if length is None else length
    offset = sk.world(bone).inverse().dir((side, up, fwd))
    return Station(bone, (offset[0], f * n + offset[1], offset[2]), w, h, **kw)


class Tube:
    def __init__(self, name, stations, paint, sides=10, sub=2, start_cap="round", end_cap="round",
                 tex=(64, 32), cap_scale=1.0, ref=None, cap_rings=2):
        self.name = name
        self.stations = stations
        self.paint = paint
        self.sides = sides
        self.sub = sub
        self.start_cap = start_cap
        self.end_cap = end_cap
        self.tex = tex
        self.cap_scale = cap_scale
        # Rings that round each end off (small parts look round enough with one).
        self.cap_rings = cap_rings
        # The ring's "across" direction: the bones' own +x unless given (a world direction).
        self.ref = ref


def _catmull(p0, p1, p2, p3, t):
    t2, t3 = t * t, t * t * t
    return tuple(0.5 * ((2 * p1[i]) + (-p0[i] + p2[i]) * t + (2 * p0[i] - 5 * p1[i] + 4 * p2[i] - p3[i]) * t2 +
                        (-p0[i] + 3 * p1[i] - 3 * p2[i] + p3[i]) * t3) for i in range(3))


def _smooth(t):
    return t * t * (3 - 2 * t)


def _blend(wa, wb, t):
    out = dict()
    for k, v in wa.items():
        out[k] = out.get(k, 0.0) + v * (1 - t)
    for k, v in wb.items():
        out[k] = out.get(k, 0.0) + v * t
    return {k: v for k, v in out.items() if v > 1e-4}


class _Ring:
    def __init__(self, centre, across, w, h, weights):
        self.centre = centre
        self.across = across
        self.w = w
        self.h = h
        self.weights = weights


def _rings(sk, tube):
    st = tube.stations
    pts = []
    for s in st:
        pose = sk.world(s.bone)
        pts.append(pose.point(s.local))
    across = []
    for s in st:
        across.append(tube.ref if tube.ref else sk.world(s.bone).dir((1, 0, 0)))
    rings = []
    n = len(st)
    for i in range(n - 1):
        p0 = pts[i - 1] if i > 0 else vsub(vmul(pts[0], 2), pts[1])
        p3 = pts[i + 2] if i + 2 < n else vsub(vmul(pts[-1], 2), pts[-2])
        steps = tube.sub + 1
        for k in range(steps + (1 if i == n - 2 else 0)):
            t = k / steps
            c = _catmull(p0, pts[i], pts[i + 1], p3, t)
            e = _smooth(t)
            rings.append(_Ring(c, vnorm(vlerp(across[i], across[i + 1], e)), st[i].w + (st[i + 1].w - st[i].w) * e,
                               st[i].h + (st[i + 1].h - st[i].h) * e, _blend(st[i].weights, st[i + 1].weights, t)))
            rings[-1].lift = st[i].lift + (st[i + 1].lift - st[i].lift) * e
    return rings


def _frames(rings):
    """Tangent, across and up directions per ring: up = tangent x across (the back for a body
    running forward with the bones' +x to its right)."""
    out = []
    for i, r in enumerate(rings):
        a = rings[max(0, i - 1)].centre
        b = rings[min(len(rings) - 1, i + 1)].centre
        t = vnorm(vsub(b, a), (0, 0, 1))
        s = vsub(r.across, vmul(t, vdot(r.across, t)))
        s = vnorm(s, vnorm(vcross((0, 1, 0), t), (1, 0, 0)))
        u = vnorm(vcross(t, s))
        out.append((t, s, u))
    return out


def _caps(rings, frames, tube):
    """Rounded or pointed ends: extra shrinking rings beyond each end, then a pole."""
    def cap(ring, frame, direction, kind):
        t, s, u = frame
        out_dir = vmul(t, direction)
        extra = []
        if kind == "round":
            depth = min(ring.w, ring.h) * tube.cap_scale
            for k in range(1, tube.cap_rings + 1):
                a = k * math.pi / (2 * (tube.cap_rings + 1))
                c = vadd(ring.centre, vmul(out_dir, depth * math.sin(a)))
                extra.append(_Ring(c, ring.across, ring.w * math.cos(a), ring.h * math.cos(a), ring.weights))
                extra[-1].lift = ring.lift
            pole = vadd(ring.centre, vmul(out_dir, depth))
        else:
            pole = vadd(ring.centre, vmul(out_dir, min(ring.w, ring.h) * 0.3))
        return extra, vadd(pole, vmul(u, ring.lift)), ring.weights
    start = cap(rings[0], frames[0], -1, tube.start_cap)
    end = cap(rings[-1], frames[-1], 1, tube.end_cap)
    return start, end


def loft_tube(sk, tube, uv_rect):
    """The closed surface of one tube, weighted to the skeleton's joints."""
    rings = _rings(sk, tube)
    frames = _frames(rings)
    (s_extra, s_pole, s_w), (e_extra, e_pole, e_w) = _caps(rings, frames, tube)
    all_rings = list(reversed(s_extra)) + rings + e_extra
    all_frames = [frames[0]] * len(s_extra) + frames + [frames[-1]] * len(e_extra)
    n = tube.sides
    grid = []
    for r, (t, s, u) in zip(all_rings, all_frames):
        centre = vadd(r.centre, vmul(u, r.lift))
        row = []
        for k in range(n):
            a = -math.pi / 2 + 2 * math.pi * k / n
            row.append(vadd(centre, vadd(vmul(s, r.w * math.cos(a)), vmul(u, r.h * math.sin(a)))))
        grid.append(row)
    centres = [vadd(r.centre, vmul(u, r.lift)) for r, (_, _, u) in zip(all_rings, all_frames)]

    # Normals: area-weighted face normals round each grid point (the seam wraps).
    m = len(grid)
    normals = [[(0.0, 0.0, 0.0)] * n for _ in range(m)]

    def face(a, b, c, outward):
        nrm = vcross(vsub(b, a), vsub(c, a))
        return nrm if vdot(nrm, outward) >= 0 else vmul(nrm, -1)

    for i in range(m - 1):
        for k in range(n):
            k2 = (k + 1) % n
            a, b, c, d = grid[i][k], grid[i][k2], grid[i + 1][k2], grid[i + 1][k]
            mid = vmul(vadd(vadd(a, b), vadd(c, d)), 0.25)
            outward = vsub(mid, vlerp(centres[i], centres[i + 1], 0.5))
            f = vadd(face(a, b, c, outward), face(a, c, d, outward))
            for (ii, kk) in ((i, k), (i, k2), (i + 1, k2), (i + 1, k)):
                normals[ii][kk] = vadd(normals[ii][kk], f)
    for k in range(n):
        k2 = (k + 1) % n
        normals[0][k] = vadd(normals[0][k], face(s_pole, grid[0][k], grid[0][k2], vsub(grid[0][k], centres[0])))
        normals[-1][k] = vadd(normals[-1][k], face(e_pole, grid[-1][k], grid[-1][k2],
                                                   vsub(grid[-1][k], centres[-1])))

    mesh = Mesh()
    x0, y0, x1, y1 = uv_rect

    def uv(u, v):
        return (x0 + (x1 - x0) * u, y0 + (y1 - y0) * v)

    def infl(weights):
        return [(sk.index(b), w) for b, w in weights.items()]

    ids = []
    for i, r in enumerate(all_rings):
        v = (i + 1) / (m + 1)
        row = []
        for k in range(n + 1):
            kk = k % n
            row.append(mesh.add_vertex(grid[i][kk], normals[i][kk], uv(k / n, v), infl(r.weights)))
        ids.append(row)
    for i in range(m - 1):
        for k in range(n):
            a, b, c, d = ids[i][k], ids[i][k + 1], ids[i + 1][k + 1], ids[i + 1][k]
            out = vsub(mesh.positions[a], vlerp(centres[i], centres[i + 1], 0.5))
            mesh.add_facing(a, b, c, out)
            mesh.add_facing(a, c, d, out)
    for pole, row, weights, v, tdir, ring in ((s_pole, ids[0], s_w, 0.0, -1, 0), (e_pole, ids[-1], e_w, 1.0, 1, -1)):
        t = all_frames[ring][0]
        for k in range(n):
            p = mesh.add_vertex(pole, vmul(t, tdir), uv((k + 0.5) / n, v), infl(weights))
            mesh.add_facing(p, row[k], row[k + 1], vmul(t, tdir))
    return mesh


# --- the texture atlas --------------------------------------------------------------------


def pack(tubes, width):
    """Shelf packing of the tubes' texture rectangles (pixels); returns rects and height."""
    x = y = shelf = 0
    rects = []
    for t in tubes:
        w, h = t.tex
        if w > width:
            raise ValueError("tube %r: texture %d px wide, the atlas %d" % (t.name, w, width))
        if x + w > width:
            x, y, shelf = 0, y + shelf, 0
        rects.append((x, y, w, h))
        x += w
        shelf = max(shelf, h)
    height = 1
    while height < y + shelf:
        height *= 2
    return rects, height


def build(sk, tubes, width=256):
    """The whole body (one mesh) and the painted atlas (rows of RGB) for `tubes`."""
    rects, height = pack(tubes, width)
    mesh = Mesh()
    for t, (x, y, w, h) in zip(tubes, rects):
        # Half a texel in from the edges so filtering never reaches a neighbour.
        mesh.append(loft_tube(sk, t, ((x + 0.5) / width, (y + 0.5) / height, (x + w - 0.5) / width,
                                      (y + h - 0.5) / height)))
    return mesh, rects, height


def atlas_png(tubes, rects, width, height, paint_override=None):
    painters = paint_override or [t.paint for t in tubes]
    pixels = [[(128, 128, 128)] * width for _ in range(height)]
    for paint, (x0, y0, w, h) in zip(painters, rects):
        for py in range(h):
            for px in range(w):
                pixels[y0 + py][x0 + px] = paint((px + 0.5) / w, (py + 0.5) / h)
    return png(width, height, lambda x, y: pixels[y][x])

"""Small maths and a glTF 2.0 binary (.glb) writer for the model generators.

Everything here works in the engine's frame (left-handed: +x right, +y up, +z forward;
Euler degrees applied z, then x, then y). The writer converts to glTF's right-handed frame on
the way out by negating x, which the engine's loader undoes: positions and normals get x
negated, rotations (w, x, y, z) become (w, x, -y, -z), and each triangle's order is reversed
so the engine's clockwise front faces come out as glTF's counter-clockwise ones (the loader
mirrors and reverses them back).

Only the standard library is used.
"""

import json
import math
import struct
import zlib

# --- vectors and quaternions -------------------------------------------------------------


def vadd(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def vsub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def vmul(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def vdot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def vcross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def vlen(a):
    return math.sqrt(vdot(a, a))


def vnorm(a, fallback=(0.0, 1.0, 0.0)):
    n = vlen(a)
    return vmul(a, 1.0 / n) if n > 1e-9 else fallback


def vlerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def quat_axis(axis, deg):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def quat_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def quat_euler(e):
    """The engine's Euler order: z first, then x, then y."""
    qx = quat_axis((1, 0, 0), e[0])
    qy = quat_axis((0, 1, 0), e[1])
    qz = quat_axis((0, 0, 1), e[2])
    return quat_mul(qy, quat_mul(qx, qz))


def quat_rotate(q, v):
    w, x, y, z = q
    r = quat_mul(quat_mul(q, (0.0, v[0], v[1], v[2])), (w, -x, -y, -z))
    return (r[1], r[2], r[3])


class Pose:
    """A rigid transform: rotation quaternion and translation."""

    def __init__(self, rot=(1.0, 0.0, 0.0, 0.0), pos=(0.0, 0.0, 0.0)):
        self.rot = rot
        self.pos = pos

    def then(self, local):
        """This pose followed by a child's local pose (parent * local)."""
        return Pose(quat_mul(self.rot, local.rot), vadd(self.pos, quat_rotate(self.rot, local.pos)))

    def point(self, v):
        return vadd(self.pos, quat_rotate(self.rot, v))

    def dir(self, v):
        return quat_rotate(self.rot, v)

    def inverse(self):
        w, x, y, z = self.rot
        inv = (w, -x, -y, -z)
        return Pose(inv, vmul(quat_rotate(inv, self.pos), -1))

    def matrix(self):
        """Row-major 4x4."""
        cols = [self.dir((1, 0, 0)), self.dir((0, 1, 0)), self.dir((0, 0, 1))]
        return [[cols[0][0], cols[1][0], cols[2][0], self.pos[0]],
                [cols[0][1], cols[1][1], cols[2][1], self.pos[1]],
                [cols[0][2], cols[1][2], cols[2][2], self.pos[2]],
                [0.0, 0.0, 0.0, 1.0]]


# --- the mirror into glTF's frame ---------------------------------------------------------


def gl_vec(v):
    return [-v[0], v[1], v[2]]


def gl_quat(q):
    """(w, x, y, z) in the engine's frame to glTF's [x, y, z, w]."""
    return [q[1], -q[2], -q[3], q[0]]


def gl_matrix_columns(pose):
    """The pose mirrored (M P M), as glTF's column-major list of 16."""
    m = pose.matrix()
    flip = [-1.0, 1.0, 1.0, 1.0]
    out = []
    for c in range(4):
        for r in range(4):
            out.append(m[r][c] * flip[r] * flip[c])
    return out


# --- PNG ----------------------------------------------------------------------------------


def png(width, height, pixel):
    """An RGBA PNG; `pixel(x, y)` gives (r, g, b) or (r, g, b, a), row y counted from the top."""
    rows = []
    for y in range(height):
        rows.append(b"\x00" + b"".join(bytes((tuple(int(c) for c in pixel(x, y)) + (255,))[:4])
                                       for x in range(width)))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


# --- the writer ---------------------------------------------------------------------------

FLOAT, UBYTE, USHORT, UINT = 5126, 5121, 5123, 5125
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963


class Mesh:
    """Indexed triangles in the engine's frame, front faces clockwise seen from outside (the
    cross product (b - a) x (c - a) points out of the surface)."""

    def __init__(self):
        self.positions = []
        self.normals = []
        self.uvs = []
        self.joints = []
        self.weights = []
        self.indices = []

    def add_vertex(self, pos, normal, uv, influences=None):
        """`influences`: up to four (joint index, weight); the weights are normalised here."""
        self.positions.append(pos)
        self.normals.append(vnorm(normal))
        self.uvs.append(uv)
        if influences is not None:
            infl = sorted(influences, key=lambda jw: -jw[1])[:4]
            total = sum(w for _, w in infl)
            infl = [(j, w / total) for j, w in infl]
            while len(infl) < 4:
                infl.append((0, 0.0))
            self.joints.append([j for j, _ in infl])
            self.weights.append([w for _, w in infl])
        return len(self.positions) - 1

    def add_triangle(self, a, b, c):
        self.indices += [a, b, c]

    def add_facing(self, a, b, c, outward):
        """A triangle turned so its front faces `outward`."""
        p = self.positions
        if vdot(vcross(vsub(p[b], p[a]), vsub(p[c], p[a])), outward) < 0:
            b, c = c, b
        self.indices += [a, b, c]

    def append(self, other):
        base = len(self.positions)
        self.positions += other.positions
        self.normals += other.normals
        self.uvs += other.uvs
        self.joints += other.joints
        self.weights += other.weights
        self.indices += [i + base for i in other.indices]


class Joint:
    def __init__(self, name, local, parent=None):
        self.name = name
        self.local = local
        self.parent = parent
        self.children = []
        self.world = parent.world.then(local) if parent else local
        if parent:
            parent.children.append(self)


class GlbWriter:
    def __init__(self):
        self.json = {"asset": {"version": "2.0", "generator": "saurhunt model tools"},
                     "buffers": [], "bufferViews": [], "accessors": [], "nodes": [], "meshes": [],
                     "scenes": [{"nodes": []}], "scene": 0}
        self.bin = bytearray()

    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin += data
        self.json["bufferViews"].append(view)
        return len(self.json["bufferViews"]) - 1

    def _accessor(self, rows, ctype, kind, target=None, bounds=False):
        fmt = {FLOAT: "f", UBYTE: "B", USHORT: "H", UINT: "I"}[ctype]
        flat = [c for row in rows for c in row] if kind != "SCALAR" else list(rows)
        data = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        acc = {"bufferView": self._view(data, target), "componentType": ctype, "count": len(rows), "type": kind}
        if bounds:
            width = len(rows[0])
            acc["min"] = [min(r[i] for r in rows) for i in range(width)]
            acc["max"] = [max(r[i] for r in rows) for i in range(width)]
            # The file stores float32: keep the bounds as the stored values round.
            acc["min"] = [struct.unpack("<f", struct.pack("<f", v))[0] for v in acc["min"]]
            acc["max"] = [struct.unpack("<f", struct.pack("<f", v))[0] for v in acc["max"]]
        self.json["accessors"].append(acc)
        return len(self.json["accessors"]) - 1

    def add_material(self, name, texture_png=None, color=(1, 1, 1, 1), double_sided=False):
        mat = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(color), "metallicFactor": 0.0,
                                                      "roughnessFactor": 0.9}}
        if texture_png is not None:
            self.json.setdefault("images", []).append({"bufferView": self._view(texture_png),
                                                       "mimeType": "image/png"})
            self.json["samplers"] = [{"magFilter": 9729, "minFilter": 9729, "wrapS": 10497, "wrapT": 10497}]
            self.json.setdefault("textures", []).append({"sampler": 0,
                                                         "source": len(self.json["images"]) - 1})
            mat["pbrMetallicRoughness"]["baseColorTexture"] = {"index": len(self.json["textures"]) - 1}
        if double_sided:
            mat["doubleSided"] = True
        self.json.setdefault("materials", []).append(mat)
        return len(self.json["materials"]) - 1

    def add_mesh(self, name, mesh, material):
        attrs = {"POSITION": self._accessor([gl_vec(p) for p in mesh.positions], FLOAT, "VEC3", ARRAY_BUFFER, True),
                 "NORMAL": self._accessor([gl_vec(n) for n in mesh.normals], FLOAT, "VEC3", ARRAY_BUFFER),
                 "TEXCOORD_0": self._accessor([list(uv) for uv in mesh.uvs], FLOAT, "VEC2", ARRAY_BUFFER)}
        if mesh.joints:
            jtype = UBYTE if max(max(j) for j in mesh.joints) < 256 else USHORT
            attrs["JOINTS_0"] = self._accessor(mesh.joints, jtype, "VEC4", ARRAY_BUFFER)
            attrs["WEIGHTS_0"] = self._accessor(mesh.weights, FLOAT, "VEC4", ARRAY_BUFFER)
        itype = USHORT if len(mesh.positions) < 65536 else UINT
        order = []
        for t in range(0, len(mesh.indices), 3):
            order += [mesh.indices[t], mesh.indices[t + 2], mesh.indices[t + 1]]
        indices = self._accessor(order, itype, "SCALAR", ELEMENT_ARRAY_BUFFER)
        self.json["meshes"].append({"name": name, "primitives": [
            {"attributes": attrs, "indices": indices, "material": material, "mode": 4}]})
        return len(self.json["meshes"]) - 1

    def add_node(self, node, root=False):
        self.json["nodes"].append(node)
        index = len(self.json["nodes"]) - 1
        if root:
            self.json["scenes"][0]["nodes"].append(index)
        return index

    def add_skeleton(self, joints):
        """Writes the joint nodes (`joints` in parent-before-child order) and the skin whose
        inverse bind matrices undo each joint's rest pose; returns the skin's index."""
        index = {}
        for j in joints:
            node = {"name": j.name}
            if vlen(j.local.pos) > 1e-9:
                node["translation"] = gl_vec(j.local.pos)
            if abs(j.local.rot[0]) < 1 - 1e-12:
                node["rotation"] = gl_quat(j.local.rot)
            index[j.name] = self.add_node(node, root=j.parent is None)
        for j in joints:
            if j.children:
                self.json["nodes"][index[j.name]]["children"] = [index[c.name] for c in j.children]
        ibm = []
        for j in joints:
            ibm.append(gl_matrix_columns(j.world.inverse()))
        ibm_acc = self._accessor(ibm, FLOAT, "MAT4")
        root = next(j for j in joints if j.parent is None)
        self.json.setdefault("skins", []).append({"joints": [index[j.name] for j in joints],
                                                  "inverseBindMatrices": ibm_acc,
                                                  "skeleton": index[root.name]})
        return len(self.json["skins"]) - 1

    def tobytes(self):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.json["buffers"] = [{"byteLength": len(self.bin)}]
        text = json.dumps(self.json, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        total = 12 + 8 + len(text) + 8 + len(self.bin)
        return (struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<I4s", len(text), b"JSON") + text +
                struct.pack("<I4s", len(self.bin), b"BIN\x00") + bytes(self.bin))

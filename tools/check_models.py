#!/usr/bin/env python3
"""Reads back every model under assets/models/ and checks what the game relies on.

For every .glb: the container (header, chunk lengths), every accessor inside its buffer view
and the view inside the buffer, POSITION bounds equal to the data, indices inside the vertex
count, normals of unit length, UVs present, front faces turned the way the normals point, a
material with a base colour. For a skinned mesh also: joint indices inside the skin, weights
summing to 1, the inverse bind matrices undoing each joint's rest pose, and each tube of the
body closed (every edge shared by two triangles, so no gaps).

Every template under assets/ that draws a model (a `SkinnedMeshRenderer` with `mesh` and
`rootBone`) is matched against it: the skin's joints must be exactly the bone objects under
the root bone, by name, parent and rest pose.

Exit status 0 when all holds; otherwise one line per fault, naming the file and what is
wrong. Run: python3 tools/check_models.py [ASSETS_DIR]
"""

import json
import math
import os
import struct
import sys

COMPONENTS = {5120: ("b", 1), 5121: ("B", 1), 5122: ("h", 2), 5123: ("H", 2), 5125: ("I", 4), 5126: ("f", 4)}
WIDTHS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}


class ModelError(Exception):
    pass


class Glb:
    """A parsed .glb: `json` and `accessor(i)` as lists of tuples."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            data = f.read()
        if len(data) < 20:
            raise ModelError("too short for a glTF binary")
        magic, version, length = struct.unpack_from("<III", data, 0)
        if magic != 0x46546C67 or version != 2:
            raise ModelError("not a glTF 2.0 binary")
        if length != len(data):
            raise ModelError("header length %d, file %d bytes" % (length, len(data)))
        jlen, jtype = struct.unpack_from("<I4s", data, 12)
        if jtype != b"JSON" or 20 + jlen > len(data):
            raise ModelError("first chunk is not a JSON chunk inside the file")
        self.json = json.loads(data[20:20 + jlen])
        self.bin = b""
        at = 20 + jlen
        if at < len(data):
            blen, btype = struct.unpack_from("<I4s", data, at)
            if btype != b"BIN\x00" or at + 8 + blen > len(data):
                raise ModelError("second chunk is not a BIN chunk inside the file")
            self.bin = data[at + 8:at + 8 + blen]
        buffers = self.json.get("buffers", [])
        if buffers and buffers[0].get("byteLength", 0) > len(self.bin):
            raise ModelError("buffer 0 is longer than the BIN chunk")
        for i, view in enumerate(self.json.get("bufferViews", [])):
            if view.get("byteOffset", 0) + view["byteLength"] > len(self.bin):
                raise ModelError("buffer view %d runs past the buffer" % i)

    def accessor(self, index):
        accs = self.json.get("accessors", [])
        if not 0 <= index < len(accs):
            raise ModelError("accessor %d does not exist" % index)
        acc = accs[index]
        fmt, size = COMPONENTS[acc["componentType"]]
        width = WIDTHS[acc["type"]]
        view = self.json["bufferViews"][acc["bufferView"]]
        if view["byteOffset"] + view["byteLength"] > len(self.bin):
            raise ModelError("buffer view %d runs past the buffer" % acc["bufferView"])
        stride = view.get("byteStride", size * width)
        start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
        need = stride * (acc["count"] - 1) + size * width if acc["count"] else 0
        if acc.get("byteOffset", 0) + need > view["byteLength"]:
            raise ModelError("accessor %d runs past its buffer view" % index)
        out = []
        for i in range(acc["count"]):
            out.append(struct.unpack_from("<%d%s" % (width, fmt), self.bin, start + i * stride))
        return out


# --- small maths (glTF's frame: matrices column-major lists of 16) ------------------------


def mat_from_node(node):
    if "matrix" in node:
        return list(node["matrix"])
    x, y, z, w = node.get("rotation", [0, 0, 0, 1])
    t = node.get("translation", [0, 0, 0])
    s = node.get("scale", [1, 1, 1])
    r = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
         [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
         [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
    m = [0.0] * 16
    for c in range(3):
        for rr in range(3):
            m[c * 4 + rr] = r[rr][c] * s[c]
    m[12], m[13], m[14], m[15] = t[0], t[1], t[2], 1.0
    return m


def mat_mul(a, b):
    out = [0.0] * 16
    for c in range(4):
        for r in range(4):
            out[c * 4 + r] = sum(a[k * 4 + r] * b[c * 4 + k] for k in range(4))
    return out


def euler_quat(e):
    """The engine's Euler (z, then x, then y) as a quaternion (w, x, y, z), engine frame."""
    def axis(ax, deg):
        h = math.radians(deg) / 2
        return (math.cos(h), ax[0] * math.sin(h), ax[1] * math.sin(h), ax[2] * math.sin(h))

    def mul(a, b):
        aw, ax, ay, az = a
        bw, bx, by, bz = b
        return (aw * bw - ax * bx - ay * by - az * bz, aw * bx + ax * bw + ay * bz - az * by,
                aw * by - ax * bz + ay * bw + az * bx, aw * bz + ax * by - ay * bx + az * bw)
    return mul(axis((0, 1, 0), e[1]), mul(axis((1, 0, 0), e[0]), axis((0, 0, 1), e[2])))


def same_rotation(gl_rot, euler):
    """Whether a glTF node rotation [x, y, z, w] is the engine Euler rotation, mirrored."""
    w, x, y, z = euler_quat(euler)
    mirrored = (x, -y, -z, w)
    dot = sum(a * b for a, b in zip(gl_rot, mirrored))
    return abs(abs(dot) - 1) < 1e-3


# --- the checks ---------------------------------------------------------------------------


def check_mesh(glb, faults):
    for mi, mesh in enumerate(glb.json.get("meshes", [])):
        for pi, prim in enumerate(mesh.get("primitives", [])):
            where = "mesh %d primitive %d" % (mi, pi)
            attrs = prim.get("attributes", {})
            for name in ("POSITION", "NORMAL", "TEXCOORD_0"):
                if name not in attrs:
                    faults.append("%s: no %s" % (where, name))
            if "POSITION" not in attrs:
                continue
            pos = glb.accessor(attrs["POSITION"])
            acc = glb.json["accessors"][attrs["POSITION"]]
            for i in range(3):
                lo = min(p[i] for p in pos)
                hi = max(p[i] for p in pos)
                if abs(lo - acc.get("min", [math.nan] * 3)[i]) > 1e-5 or abs(hi - acc.get("max", [math.nan] * 3)[i]) > 1e-5:
                    faults.append("%s: POSITION min/max do not match the data" % where)
                    break
            idx = [i[0] for i in glb.accessor(prim["indices"])] if "indices" in prim else list(range(len(pos)))
            if any(i >= len(pos) for i in idx):
                faults.append("%s: an index past the %d vertices" % (where, len(pos)))
                continue
            if len(idx) % 3:
                faults.append("%s: %d indices is not whole triangles" % (where, len(idx)))
                continue
            nrm = glb.accessor(attrs["NORMAL"]) if "NORMAL" in attrs else None
            if nrm:
                if any(abs(math.sqrt(sum(c * c for c in n)) - 1) > 1e-3 for n in nrm):
                    faults.append("%s: normals not of unit length" % where)
                check_winding(pos, nrm, idx, where, faults)
            if "material" not in prim or "pbrMetallicRoughness" not in glb.json["materials"][prim["material"]]:
                faults.append("%s: no base-colour material" % where)
            if "JOINTS_0" in attrs:
                check_weights(glb, attrs, where, faults)
                check_closed(pos, idx, where, faults)


def check_winding(pos, nrm, idx, where, faults):
    """Front faces (counter-clockwise in glTF) must face where their vertex normals point."""
    wrong = 0
    for t in range(0, len(idx), 3):
        a, b, c = (pos[idx[t]], pos[idx[t + 1]], pos[idx[t + 2]])
        u = [b[i] - a[i] for i in range(3)]
        v = [c[i] - a[i] for i in range(3)]
        cross = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        n = [nrm[idx[t]][i] + nrm[idx[t + 1]][i] + nrm[idx[t + 2]][i] for i in range(3)]
        if sum(cross[i] * n[i] for i in range(3)) < 0:
            wrong += 1
    if wrong * 50 > len(idx) // 3:
        faults.append("%s: %d of %d triangles face against their normals" % (where, wrong, len(idx) // 3))


def check_closed(pos, idx, where, faults):
    """Every edge, by vertex position, is shared by exactly two triangles."""
    def key(p):
        return tuple(round(c, 4) for c in p)
    edges = {}
    for t in range(0, len(idx), 3):
        tri = [key(pos[idx[t + k]]) for k in range(3)]
        if len(set(tri)) < 3:
            continue
        for k in range(3):
            e = tuple(sorted((tri[k], tri[(k + 1) % 3])))
            edges[e] = edges.get(e, 0) + 1
    open_edges = sum(1 for n in edges.values() if n != 2)
    if open_edges:
        faults.append("%s: %d edges not shared by two triangles (a hole or a gap)" % (where, open_edges))


def check_weights(glb, attrs, where, faults):
    skins = glb.json.get("skins", [])
    if not skins:
        faults.append("%s: joints and weights but no skin" % where)
        return
    count = len(skins[0]["joints"])
    joints = glb.accessor(attrs["JOINTS_0"])
    weights = glb.accessor(attrs.get("WEIGHTS_0", attrs["JOINTS_0"]))
    for v, (j, w) in enumerate(zip(joints, weights)):
        if abs(sum(w) - 1) > 1e-3:
            faults.append("%s: vertex %d weights sum to %.4f" % (where, v, sum(w)))
            return
        if any(jj >= count for jj, ww in zip(j, w) if ww > 0):
            faults.append("%s: vertex %d uses a joint past the skin's %d" % (where, v, count))
            return


def node_parents(glb):
    parents = {}
    for i, n in enumerate(glb.json.get("nodes", [])):
        for c in n.get("children", []):
            parents[c] = i
    return parents


def check_skin(glb, faults):
    nodes = glb.json.get("nodes", [])
    parents = node_parents(glb)
    for si, skin in enumerate(glb.json.get("skins", [])):
        ibm = glb.accessor(skin["inverseBindMatrices"])
        if len(ibm) != len(skin["joints"]):
            faults.append("skin %d: %d inverse bind matrices for %d joints" % (si, len(ibm), len(skin["joints"])))
            continue
        world = {}

        def world_of(i):
            if i not in world:
                local = mat_from_node(nodes[i])
                world[i] = mat_mul(world_of(parents[i]), local) if i in parents else local
            return world[i]
        for j, inv in zip(skin["joints"], ibm):
            m = mat_mul(world_of(j), list(inv))
            ident = [1.0 if c == r else 0.0 for c in range(4) for r in range(4)]
            if max(abs(a - b) for a, b in zip(m, ident)) > 1e-3:
                faults.append("skin %d: joint %r's inverse bind matrix does not undo its rest pose" %
                              (si, nodes[j].get("name")))


def bone_tree(entry, parent, out):
    out[entry["name"]] = (parent, entry.get("position", [0, 0, 0]), entry.get("rotation", [0, 0, 0]))
    for c in entry.get("children", []):
        bone_tree(c, entry["name"], out)


def find_path(entry, path):
    for part in path.strip("./").split("/"):
        entry = next((c for c in entry.get("children", []) if c["name"] == part), None)
        if entry is None:
            return None
    return entry


def check_against_template(glb, root_entry, faults):
    """The skin's joints are the bone objects under the template's root bone, exactly."""
    bones = {}
    bone_tree(root_entry, None, bones)
    nodes = glb.json.get("nodes", [])
    parents = node_parents(glb)
    skin = glb.json.get("skins", [None])[0]
    if skin is None:
        faults.append("no skin, but a template draws it bound to bones")
        return
    names = [nodes[j].get("name") for j in skin["joints"]]
    missing = sorted(set(bones) - set(names))
    extra = sorted(set(names) - set(bones))
    if missing:
        faults.append("joints missing for the template's bones %s" % ", ".join(missing))
    if extra:
        faults.append("joints %s are not bones of the template" % ", ".join(extra))
    for j in skin["joints"]:
        name = nodes[j].get("name")
        if name not in bones:
            continue
        parent, pos, rot = bones[name]
        node_parent = nodes[parents[j]].get("name") if j in parents else None
        if node_parent != parent:
            faults.append("joint %r hangs under %r, the template's bone under %r" % (name, node_parent, parent))
        t = nodes[j].get("translation", [0, 0, 0])
        if max(abs(a - b) for a, b in zip(t, [-pos[0], pos[1], pos[2]])) > 1e-3:
            faults.append("joint %r rests at %s, the template's bone at %s (x mirrored)" % (name, t, pos))
        if not same_rotation(nodes[j].get("rotation", [0, 0, 0, 1]), rot):
            faults.append("joint %r's rest rotation differs from the template's bone" % name)


def templates_drawing_models(assets):
    """(template file, model path, root bone entry) for every SkinnedMeshRenderer in a
    template or scene under assets/ that names a mesh and a root bone."""
    found = []

    def walk(entry, top, rel):
        for comp in entry.get("components", []):
            if comp.get("type") == "SkinnedMeshRenderer" and "mesh" in comp:
                root = find_path(top, comp.get("rootBone", "")) if comp.get("rootBone") else None
                found.append((rel, comp["mesh"], root, comp.get("rootBone")))
        for c in entry.get("children", []):
            walk(c, top, rel)

    for base, _, files in os.walk(assets):
        for name in files:
            if not name.endswith(".json"):
                continue
            path = os.path.join(base, name)
            try:
                with open(path) as f:
                    data = json.load(f)
            except (ValueError, OSError):
                continue
            if isinstance(data, dict) and "name" in data:
                walk(data, data, os.path.relpath(path, assets))
    return found


def check_all(assets):
    faults = []
    models = os.path.join(assets, "models")
    loaded = {}
    files = []
    for base, _, names in os.walk(models):
        files += [os.path.join(base, n) for n in names if n.endswith(".glb")]
    for path in sorted(files):
        rel = os.path.relpath(path, assets).replace(os.sep, "/")
        local = []
        try:
            glb = Glb(path)
            loaded[rel] = glb
            check_mesh(glb, local)
            check_skin(glb, local)
        except (ModelError, KeyError, IndexError, ValueError, struct.error) as e:
            local.append("cannot be read: %s" % e)
        faults += ["%s: %s" % (rel, f) for f in local]
    for template, mesh, root, root_path in templates_drawing_models(assets):
        if mesh not in loaded:
            faults.append("%s: draws %s, which is not a readable model" % (template, mesh))
            continue
        if root is None:
            faults.append("%s: rootBone %r names no object of the template (drawing %s)" %
                          (template, root_path, mesh))
            continue
        local = []
        check_against_template(loaded[mesh], root, local)
        faults += ["%s (drawn by %s): %s" % (mesh, template, f) for f in local]
    return faults, loaded


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__))), "assets")
    faults, loaded = check_all(assets)
    for f in faults:
        print(f)
    if not faults:
        print("%d models checked" % len(loaded))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

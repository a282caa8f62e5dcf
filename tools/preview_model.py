#!/usr/bin/env python3
"""Draws a .glb in its rest pose into a PNG, from the side, the front and three-quarters,
without the game: a quick look while shaping a model.

    python3 tools/preview_model.py assets/models/dilo.glb /tmp/dilo.png [size]

Flat-shaded triangles under one light, coloured from the model's base-colour texture at each
triangle's centre. Only the standard library is used.
"""

import math
import struct
import sys
import zlib

from check_models import Glb
from glb_writer import png


def decode_png(data):
    """RGBA rows of an 8-bit RGB or RGBA PNG."""
    at = 8
    idat = b""
    width = height = channels = 0
    while at < len(data):
        length, tag = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        if tag == b"IHDR":
            width, height, depth, ctype = struct.unpack_from(">IIBB", body)
            channels = {2: 3, 6: 4}[ctype]
        elif tag == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    prev = bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return rows


def texture_of(glb, prim):
    try:
        mat = glb.json["materials"][prim["material"]]
        tex = glb.json["textures"][mat["pbrMetallicRoughness"]["baseColorTexture"]["index"]]
        view = glb.json["bufferViews"][glb.json["images"][tex["source"]]["bufferView"]]
        return decode_png(glb.bin[view["byteOffset"]:view["byteOffset"] + view["byteLength"]])
    except (KeyError, IndexError):
        return None


def render(path, out, size=320):
    glb = Glb(path)
    tris = []
    for mesh in glb.json["meshes"]:
        for prim in mesh["primitives"]:
            pos = glb.accessor(prim["attributes"]["POSITION"])
            uv = glb.accessor(prim["attributes"]["TEXCOORD_0"])
            idx = [i[0] for i in glb.accessor(prim["indices"])]
            tex = texture_of(glb, prim)
            for t in range(0, len(idx), 3):
                a, b, c = idx[t:t + 3]
                if tex:
                    u = (uv[a][0] + uv[b][0] + uv[c][0]) / 3
                    v = (uv[a][1] + uv[b][1] + uv[c][1]) / 3
                    col = tex[min(len(tex) - 1, int(v * len(tex)))][min(len(tex[0]) - 1, int(u * len(tex[0])))]
                else:
                    col = (200, 200, 200)
                tris.append(((pos[a], pos[b], pos[c]), col))
    lo = [min(p[i] for tri, _ in tris for p in tri) for i in range(3)]
    hi = [max(p[i] for tri, _ in tris for p in tri) for i in range(3)]
    centre = [(lo[i] + hi[i]) / 2 for i in range(3)]
    extent = max(hi[i] - lo[i] for i in range(3)) * 0.55
    views = [90, 0, 35]  # turn about y, degrees: side (from the right), front, three-quarters
    width = size * len(views)
    colour = [[(150, 170, 190)] * width for _ in range(size)]
    depth = [[1e9] * width for _ in range(size)]
    light = (0.4, 0.8, -0.45)
    ln = math.sqrt(sum(c * c for c in light))
    light = [c / ln for c in light]
    for vi, yaw in enumerate(views):
        cy, sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

        def project(p):
            x, y, z = p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]
            # glTF frame: looking from +z towards -z at yaw 0 shows the creature's face.
            rx = x * cy - z * sy
            rz = x * sy + z * cy
            return ((rx / extent * 0.5 + 0.5) * size + vi * size, (0.5 - y / extent * 0.5) * size, -rz)
        for tri, col in tris:
            a, b, c = tri
            u = [b[i] - a[i] for i in range(3)]
            v = [c[i] - a[i] for i in range(3)]
            n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
            nl = math.sqrt(sum(k * k for k in n)) or 1
            shade = 0.45 + 0.55 * max(0.0, sum(n[i] / nl * light[i] for i in range(3)))
            shaded = tuple(min(255, int(ch * shade)) for ch in col)
            p = [project(q) for q in tri]
            x0 = max(vi * size, int(min(q[0] for q in p)))
            x1 = min((vi + 1) * size - 1, int(max(q[0] for q in p)) + 1)
            y0 = max(0, int(min(q[1] for q in p)))
            y1 = min(size - 1, int(max(q[1] for q in p)) + 1)
            (ax, ay, az), (bx, by, bz), (qx, qy, qz) = p
            area = (bx - ax) * (qy - ay) - (by - ay) * (qx - ax)
            if abs(area) < 1e-9:
                continue
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    w0 = ((bx - x) * (qy - y) - (by - y) * (qx - x)) / area
                    w1 = ((qx - x) * (ay - y) - (qy - y) * (ax - x)) / area
                    w2 = 1 - w0 - w1
                    if w0 < 0 or w1 < 0 or w2 < 0:
                        continue
                    d = w0 * az + w1 * bz + w2 * qz
                    if d < depth[y][x]:
                        depth[y][x] = d
                        colour[y][x] = shaded
    with open(out, "wb") as f:
        f.write(png(width, size, lambda x, y: colour[y][x]))


if __name__ == "__main__":
    render(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 320)

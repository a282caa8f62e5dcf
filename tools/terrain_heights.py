"""The height of a terrain from its data file, computed as the engine does, so generated
scenery can stand on the ground.

Reads assets/terrain/<name>.json (`heights` or a `flat` / `hills` generator), builds the same
grid of samples and interpolates between them over the same two triangles per cell (split
along the diagonal from (x+1, z) to (x, z+1)) as the terrain collider.
"""

import json
import math


def _lattice(x, z, seed, octave):
    m = 0xFFFFFFFF
    h = (seed * 0x9E3779B1) & m
    h ^= ((x & m) * 0x85EBCA77) & m
    h = ((h ^ (h >> 15)) * 0x2C1B3C6D) & m
    h ^= ((z & m) * 0xC2B2AE3D) & m
    h = ((h ^ (h >> 13)) * 0x297A2D39) & m
    h ^= (octave * 0x27D4EB2F) & m
    h ^= h >> 16
    return (h & 0xFFFFFF) / float(0xFFFFFF)


def _smooth(t):
    return t * t * (3 - 2 * t)


def _value_noise(x, z, seed, octave):
    x0, z0 = math.floor(x), math.floor(z)
    fx, fz = _smooth(x - x0), _smooth(z - z0)
    a, b = _lattice(x0, z0, seed, octave), _lattice(x0 + 1, z0, seed, octave)
    c, d = _lattice(x0, z0 + 1, seed, octave), _lattice(x0 + 1, z0 + 1, seed, octave)
    top = a + (b - a) * fx
    bottom = c + (d - c) * fx
    return top + (bottom - top) * fz


class Terrain:
    def __init__(self, path, origin=(0.0, 0.0, 0.0)):
        with open(path) as f:
            data = json.load(f)
        self.size = data.get("size", [100, 10, 100])
        self.res = data["resolution"]
        self.origin = origin
        n = self.res - 1
        if "heights" in data:
            flat = data["heights"]
            if flat and isinstance(flat[0], list):
                flat = [v for row in flat for v in row]
            self.h = flat
        else:
            g = data["generator"]
            if g["type"] == "flat":
                self.h = [g.get("height", 0.0)] * (self.res * self.res)
            else:
                seed = g.get("seed", 1)
                wavelength = g.get("wavelength", self.size[0] / 4)
                octaves = max(1, min(8, g.get("octaves", 3)))
                total = sum(0.5 ** o for o in range(octaves))
                self.h = []
                for z in range(self.res):
                    for x in range(self.res):
                        wx, wz = self.size[0] * x / n, self.size[2] * z / n
                        s = 0.0
                        for o in range(octaves):
                            scale = 2.0 ** o / wavelength
                            s += 0.5 ** o * _value_noise(wx * scale, wz * scale, seed, o)
                        self.h.append(s / total)

    def _grid(self, x, z):
        x = max(0, min(self.res - 1, x))
        z = max(0, min(self.res - 1, z))
        return self.h[z * self.res + x] * self.size[1]

    def height(self, wx, wz):
        """World height of the ground at world (wx, wz)."""
        n = self.res - 1
        u = max(0.0, min(1.0, (wx - self.origin[0]) / self.size[0]))
        v = max(0.0, min(1.0, (wz - self.origin[2]) / self.size[2]))
        gx, gz = u * n, v * n
        x, z = min(int(gx), self.res - 2), min(int(gz), self.res - 2)
        fx, fz = gx - x, gz - z
        h00, h10, h01, h11 = self._grid(x, z), self._grid(x + 1, z), self._grid(x, z + 1), self._grid(x + 1, z + 1)
        if fx + fz <= 1:
            y = h00 + fx * (h10 - h00) + fz * (h01 - h00)
        else:
            y = h11 + (1 - fx) * (h01 - h11) + (1 - fz) * (h10 - h11)
        return self.origin[1] + y

    def slope(self, wx, wz, step=1.0):
        """Rise over run of the ground at (wx, wz)."""
        dx = self.height(wx + step, wz) - self.height(wx - step, wz)
        dz = self.height(wx, wz + step) - self.height(wx, wz - step)
        return math.hypot(dx, dz) / (2 * step)

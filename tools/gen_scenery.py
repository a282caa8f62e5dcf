#!/usr/bin/env python3
"""Writes the scenery: static low-poly models under assets/models/scenery/ and the two
scenery templates that scatter them over the gameplay terrain.

Forest (assets/scenes/gameplay/forest.json, root "Forest"): conifers, broadleaf trees,
bushes, grey rocks and grass tufts. Jungle (jungle.json, root "Jungle"): palms, tall
rain-forest trees with vines, ferns, broad-leaf plants and mossy rocks. Both ring the map
with cliffs. Each kind of piece is drawn instanced: one renderer per model holding every
copy's position, turn and size, each standing on the terrain's surface at its spot
(tools/terrain_heights.py computes the ground as the engine does). Trees, bushes, rocks and
cliffs also get lighter versions for the distance (<name><variant>_lod1.glb, _lod2.glb),
which the renderer draws past LOD_DISTANCES.

Run from anywhere: python3 tools/gen_scenery.py. Only the standard library is used; the
output is the same on every run.
"""

import json
import math
import os
import random

import scenery_meshes as sm
from glb_writer import GlbWriter, png
from terrain_heights import Terrain, _value_noise

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(REPO, "assets")

# name: (builder, variants)
PIECES = {
    "conifer": (sm.conifer, 2), "broadleaf": (sm.broadleaf, 2), "bush": (sm.bush, 2), "rock": (sm.rock, 2),
    "grass": (lambda rng, lod=0: sm.grass(rng), 1), "palm": (sm.palm, 2), "jungle_tree": (sm.jungle_tree, 1),
    "fern": (lambda rng, lod=0: sm.fern(rng), 1), "big_leaves": (lambda rng, lod=0: sm.big_leaves(rng), 1),
    "mossy_rock": (lambda rng, lod=0: sm.rock(rng, "moss", lod=lod), 1),
    "jungle_bush": (lambda rng, lod=0: sm.bush(rng, "jungle", "frond", lod), 1), "cliff": (sm.cliff, 2),
}
TWO_SIDED = {"grass", "palm", "fern", "big_leaves", "jungle_tree"}
# Where each lighter version takes over (world units from the camera, for a copy of scale 1):
# about where a tree is 100 and 50 pixels tall at 1280x720. Bushes and stones have one.
LOD_DISTANCES = {
    "conifer": [60, 120], "broadleaf": [55, 110], "palm": [60, 120], "jungle_tree": [65, 130], "cliff": [80, 160],
    "bush": [30], "rock": [30], "mossy_rock": [30], "jungle_bush": [30],
}


def model_path(name, variant, lod=0):
    return "models/scenery/%s%d%s.glb" % (name, variant, "_lod%d" % lod if lod else "")


def write_pieces():
    texture = png(16, 16, sm.palette_pixel)
    counts = {}
    for name, (build, variants) in PIECES.items():
        for v in range(variants):
            for lod in range(len(LOD_DISTANCES.get(name, [])) + 1):
                # Every level draws the same random numbers, so the lighter ones keep the shape.
                mesh = build(random.Random("%s/%d" % (name, v)), lod=lod)
                glb = GlbWriter()
                mat = glb.add_material(name, texture, double_sided=name in TWO_SIDED)
                glb.add_node({"name": name, "mesh": glb.add_mesh(name, mesh, mat)}, root=True)
                path = os.path.join(ASSETS, model_path(name, v, lod))
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(glb.tobytes())
                counts[model_path(name, v, lod)] = len(mesh.indices) // 3
    return counts


# --- placing ------------------------------------------------------------------------------

GROUND = "terrain/GamePlayGround.json"
GROUND_ORIGIN = (-200.0, 0.0, -200.0)
HALF = 200.0
# Kept clear: the level start points (tools read them from the game controller's template)
# get a clearing, and nothing but cliffs stands in the last strip before the edge.
CLEARING = 14.0
EDGE_STRIP = 12.0


def start_points():
    with open(os.path.join(ASSETS, "scenes", "gameplay", "game_controller.json")) as f:
        controller = json.load(f)
    out = []

    def walk(entry):
        if entry.get("name") == "PlayerSpawningPoint" and "position" in entry:
            out.append((entry["position"][0], entry["position"][2]))
        for c in entry.get("children", []):
            walk(c)
    walk(controller)
    return out or [(0.0, 0.0)]


class Scatter:
    """Instances per model: (position, yaw, scale), each standing on the ground."""

    def __init__(self, terrain, seed):
        self.terrain = terrain
        self.rng = random.Random(seed)
        self.seed = seed
        self.clear = start_points()
        self.pieces = {}
        self.taken = []

    def free(self, x, z, room):
        if abs(x) > HALF - EDGE_STRIP or abs(z) > HALF - EDGE_STRIP:
            return False
        return all(math.hypot(x - cx, z - cz) > CLEARING + room for cx, cz in self.clear)

    def density(self, x, z, wavelength, octave):
        return _value_noise(x / wavelength, z / wavelength, self.seed, octave)

    def add(self, name, variants, x, z, scale, sink=0.1):
        y = self.terrain.height(x, z)
        # On a slope the low side of the base would float: sink it by the rise under it.
        y -= sink + self.terrain.slope(x, z) * 0.6 * scale
        v = self.rng.randrange(variants)
        self.pieces.setdefault(model_path(name, v), []).append(((x, y, z), self.rng.uniform(0, 360), scale))

    def scatter(self, name, count, room, scale=(0.8, 1.2), patch=None, max_slope=0.6, sink=0.1):
        """`count` copies where `patch(x, z)` (0..1, default everywhere) lets them grow."""
        variants = PIECES[name][1]
        placed = tries = 0
        while placed < count and tries < count * 40:
            tries += 1
            x = self.rng.uniform(-HALF, HALF)
            z = self.rng.uniform(-HALF, HALF)
            if not self.free(x, z, room) or self.terrain.slope(x, z) > max_slope:
                continue
            if patch and self.rng.random() > patch(x, z):
                continue
            self.add(name, variants, x, z, self.rng.uniform(*scale), sink)
            placed += 1

    def edge(self, name, spacing, inset):
        """A ring of cliffs just inside the map's edge, turned and sized at random."""
        variants = PIECES[name][1]
        steps = int(2 * HALF / spacing)
        for side in range(4):
            for i in range(steps):
                t = -HALF + (i + 0.5) * spacing + self.rng.uniform(-1.5, 1.5)
                d = HALF - inset + self.rng.uniform(-2.0, 2.0)
                x, z = [(t, -d), (d, t), (-t, d), (-d, -t)][side]
                self.add(name, variants, x, z, self.rng.uniform(1.1, 1.8), sink=0.8)


def forest(terrain):
    sc = Scatter(terrain, 11)
    woods = lambda x, z: max(0.0, min(1.0, (sc.density(x, z, 55, 0) - 0.35) * 2.5))  # noqa: E731
    meadow = lambda x, z: 1.0 - 0.7 * woods(x, z)  # noqa: E731
    sc.edge("cliff", 9.0, 5.0)
    sc.scatter("conifer", 700, 2.0, (0.8, 1.3), woods, 0.5)
    sc.scatter("broadleaf", 320, 2.5, (0.8, 1.2), lambda x, z: 0.25 + 0.75 * woods(x, z), 0.45)
    sc.scatter("bush", 480, 1.0, (0.7, 1.4), lambda x, z: 0.3 + 0.7 * woods(x, z))
    sc.scatter("rock", 240, 1.0, (0.5, 1.8), lambda x, z: min(1.0, 0.2 + terrain.slope(x, z) * 3), 1.0, 0.3)
    sc.scatter("grass", 1600, 0.2, (0.8, 1.5), meadow, 0.5, 0.02)
    return sc.pieces


def jungle(terrain):
    sc = Scatter(terrain, 23)
    thick = lambda x, z: max(0.0, min(1.0, (sc.density(x, z, 45, 1) - 0.3) * 2.5))  # noqa: E731
    sc.edge("cliff", 9.0, 5.0)
    sc.scatter("palm", 480, 2.0, (0.8, 1.25), lambda x, z: 0.3 + 0.7 * thick(x, z), 0.5)
    sc.scatter("jungle_tree", 320, 3.0, (0.85, 1.2), thick, 0.45)
    sc.scatter("fern", 750, 0.6, (0.8, 1.5), lambda x, z: 0.35 + 0.65 * thick(x, z), 0.6, 0.05)
    sc.scatter("big_leaves", 420, 1.0, (0.8, 1.4), lambda x, z: 0.2 + 0.8 * thick(x, z), 0.5, 0.05)
    sc.scatter("jungle_bush", 380, 1.0, (0.8, 1.5), lambda x, z: 0.3 + 0.7 * thick(x, z))
    sc.scatter("mossy_rock", 200, 1.0, (0.5, 1.6), lambda x, z: min(1.0, 0.2 + terrain.slope(x, z) * 3), 1.0, 0.3)
    return sc.pieces


NO_SHADOW = {"grass", "fern"}


def template(root, pieces):
    """One child per model, each an instanced renderer holding every copy of it."""
    children = []
    for path in sorted(pieces):
        name = path.rsplit("/", 1)[1][:-4]
        copies = [{"position": [round(p[0], 2), round(p[1], 2), round(p[2], 2)], "rotation": [0, round(yaw, 1), 0],
                   "scale": round(scale, 2)} for p, yaw, scale in pieces[path]]
        kind = name.rstrip("0123456789")
        renderer = {"type": "InstancedMeshRenderer", "mesh": path, "onTerrain": False, "cellSize": 40,
                    "castShadows": kind not in NO_SHADOW}
        if kind in LOD_DISTANCES:
            variant = int(name[len(kind):])
            steps = LOD_DISTANCES[kind]
            renderer["lodMeshes"] = [model_path(kind, variant, lod) for lod in range(1, len(steps) + 1)]
            renderer["lodDistances"] = steps
        renderer["instances"] = copies
        children.append({"name": name, "components": [renderer]})
    return {"name": root, "children": children}


def write_template(rel, data):
    path = os.path.join(ASSETS, rel)
    with open(path, "w") as f:
        # One copy per line: long, but a diff shows what moved.
        f.write(json.dumps(data, separators=(",", ":")).replace('},{"position"', '},\n{"position"'))
        f.write("\n")


def main():
    counts = write_pieces()
    for path, tris in counts.items():
        print("%s: %d triangles" % (path, tris))
    terrain = Terrain(os.path.join(ASSETS, GROUND), GROUND_ORIGIN)
    for rel, root, pieces in (("scenes/gameplay/forest.json", "Forest", forest(terrain)),
                              ("scenes/gameplay/jungle.json", "Jungle", jungle(terrain))):
        write_template(rel, template(root, pieces))
        print("%s: %d copies" % (rel, sum(len(v) for v in pieces.values())))


if __name__ == "__main__":
    main()

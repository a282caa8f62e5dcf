#!/usr/bin/env python3
"""Writes the scenery: static low-poly models under assets/models/scenery/ and the two
scenery templates that scatter them over the gameplay terrain.

Forest (assets/scenes/gameplay/forest.json, root "Forest"): conifers, broadleaf trees,
bushes, grey rocks and grass tufts. Jungle (jungle.json, root "Jungle"): palms, tall
rain-forest trees with vines, ferns, broad-leaf plants and mossy rocks. Both ring the map
with cliffs. Each kind of piece is drawn instanced: one renderer per model holding every
copy's position, turn and size, each standing on the terrain's surface at its spot
(tools/terrain_heights.py computes the ground as the engine does).

Run from anywhere: python3 tools/gen_scenery.py. Only the standard library is used; the
output is the same on every run.
"""

import math
import os
import random

import scenery_meshes as sm
from glb_writer import GlbWriter, png

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(REPO, "assets")

# name: (builder, variants)
PIECES = {
    "conifer": (sm.conifer, 2), "broadleaf": (sm.broadleaf, 2), "bush": (sm.bush, 2), "rock": (sm.rock, 2),
    "grass": (sm.grass, 1), "palm": (sm.palm, 2), "jungle_tree": (sm.jungle_tree, 1), "fern": (sm.fern, 1),
    "big_leaves": (sm.big_leaves, 1), "mossy_rock": (lambda rng: sm.rock(rng, "moss"), 1),
    "jungle_bush": (lambda rng: sm.bush(rng, "jungle", "frond"), 1), "cliff": (sm.cliff, 2),
}
TWO_SIDED = {"grass", "palm", "fern", "big_leaves", "jungle_tree"}


def model_path(name, variant):
    return "models/scenery/%s%d.glb" % (name, variant)


def write_pieces():
    texture = png(16, 16, sm.palette_pixel)
    counts = {}
    for name, (build, variants) in PIECES.items():
        for v in range(variants):
            rng = random.Random("%s/%d" % (name, v))
            mesh = build(rng)
            glb = GlbWriter()
            mat = glb.add_material(name, texture, double_sided=name in TWO_SIDED)
            glb.add_node({"name": name, "mesh": glb.add_mesh(name, mesh, mat)}, root=True)
            path = os.path.join(ASSETS, model_path(name, v))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(glb.tobytes())
            counts[model_path(name, v)] = len(mesh.indices) // 3
    return counts


def main():
    counts = write_pieces()
    for path, tris in counts.items():
        print("%s: %d triangles" % (path, tris))


if __name__ == "__main__":
    main()

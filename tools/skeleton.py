"""The bone tree the creature generators build a template from.

A bone has a name, a parent path, a local position and Euler rotation (the engine's
convention, see glb_writer), a role that says what it is for, and an optional body segment.
Paths are the bones' names joined by "/" from the skeleton's first bone.
"""

from glb_writer import quat_euler, quat_mul, quat_rotate, vadd


class Bone:
    def __init__(self, name, parent, pos, rot, role, seg=None):
        self.name, self.parent, self.pos, self.rot, self.role, self.seg = name, parent, pos, rot, role, seg
        self.children = []


class Skeleton:
    def __init__(self, model, model_bone=False):
        """`model_bone`: the model's own object is the first bone (the prey), rather than the
        parent the bones hang below (the player dinosaurs)."""
        self.model = model
        self.bones = {}
        self.order = []
        if model_bone:
            self.add(model, None, (0, 0, 0), (0, 0, 0), "model")

    def add(self, name, parent, pos, rot, role, seg=None):
        """Adds a bone below `parent` (a path); returns its own path."""
        b = Bone(name, parent, pos, rot, role, seg)
        b.full = parent + "/" + name if parent else name
        assert b.full not in self.bones, b.full
        self.bones[b.full] = b
        self.order.append(b)
        if parent:
            self.bones[parent].children.append(b)
        return b.full

    def world(self, full):
        """Rest-pose world position and rotation of a bone (the skeleton's origin at 0)."""
        chain = []
        b = self.bones[full]
        while b:
            chain.append(b)
            b = self.bones[b.parent] if b.parent else None
        pos, rot = (0.0, 0.0, 0.0), (1.0, 0.0, 0.0, 0.0)
        for b in reversed(chain):
            pos = vadd(pos, quat_rotate(rot, b.pos))
            rot = quat_mul(rot, quat_euler(b.rot))
        return pos, rot

    def tip(self, full):
        """Rest-pose world position of the far end of a bone's segment."""
        pos, rot = self.world(full)
        length = self.bones[full].seg["length"] if self.bones[full].seg else 0
        return vadd(pos, quat_rotate(rot, (0, length, 0)))

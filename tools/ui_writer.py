"""UI building blocks and the JSON writer that the menu and level-flow UI generators share.

Every function returns a plain dict in the scene format of docs/FORMATS.md; the callers
lay them out on a 1280 x 720 canvas.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
PANEL = "ui/sprites/panel.json"
INK = [0.96, 0.94, 0.86, 1]
# The game's hunting tips: the shop's tips page and the card before the first level.
HUNTING_TIPS = ["Sprint in short bursts: the bar drains fast.",
                "Lock on to prey, attack, then eat it whole.",
                "Enemy dinosaurs bite back. Fight or run."]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    if stretch:
        r = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    else:
        r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
             "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def image(color, sliced=True, raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sliced:
        c.update({"sprite": PANEL, "imageType": "Sliced"})
    return c


def text(value, size, color=INK, bold=False, align="MiddleCenter"):
    t = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
         "raycastTarget": False}
    if bold:
        t["fontStyle"] = "Bold"
    return t


def label(name, value, size, pos=(0, 0), box=(400, 40), color=INK, bold=False, anchor=(0.5, 0.5),
          align="MiddleCenter", active=True):
    o = {"name": name, "components": [rect(anchor, pos, box), text(value, size, color, bold, align)]}
    if not active:
        o["active"] = False
    return o


def shadowed(name, value, size, pos, box, color=INK, anchor=(0.5, 0.5), depth=2, alpha=0.6):
    """A bold label with a dark copy `depth` units down and right under it, readable over any
    ground."""
    return [label(name + "Shadow", value, size, (pos[0] + depth, pos[1] - depth), box, [0, 0, 0, alpha], True,
                  anchor),
            label(name, value, size, pos, box, color, True, anchor)]


def on(target, component, handler, arg=None):
    b = {"target": target, "component": component, "handler": handler}
    if arg is not None:
        b["arg"] = arg
    return b


def write_bytes(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")

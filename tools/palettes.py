#!/usr/bin/env python3
"""The HUD's colour palettes: one table of colours per palette, by role, written to
assets/ui/palettes.json and read by the game (HudPalette, game/ui/hud_palette.h), which
recolours every image and text that carries a role (PaletteColour) with the palette the
"palette" setting names.

    python3 tools/palettes.py        # writes assets/ui/palettes.json

The generators that draw the HUD (gen_dinos.py, gen_flow_ui.py, gen_wildlife.py) take their
default colours from here too, so the scene files show the default palette as they stand.

Each palette keeps the game's look where it can and moves what a player with that colour
vision cannot tell apart:
- deuteranopia and protanopia (red and green look alike): health blue, sprint yellow, the
  prey orange; buttons on the blue-orange axis. Protanopes see reds darker, so their warm
  colours are lighter.
- tritanopia (blue and yellow look alike): health crimson, sprint a light cyan; buttons on the
  red-teal axis.
- high-contrast: near-black backings and pure bright fills (health red, sprint white, the
  prey cyan), opaque buttons.
tests/app/windowed/hud_palette_test.cpp checks the bars on the rendered HUD under a
simulation of each colour vision.
"""
import json
import os

# Roles, with what carries each one.
ROLES = {
    "vitalsBack": "the frame behind the health and sprint bars",
    "healthTrack": "the health bar's empty part",
    "healthFill": "the health bar",
    "sprintTrack": "the sprint bar's empty part",
    "sprintFill": "the sprint bar",
    "lowStripes": "the stripes over the health bar while health is low",
    "preyBack": "the frame of the locked prey's bar",
    "preyTrack": "the prey bar's empty part",
    "preyFill": "the prey bar",
    "attack": "ATTACK",
    "eat": "EAT",
    "pick": "PICK",
    "fight": "FIGHT",
    "runOff": "RUN while running is off",
    "runOn": "RUN while running is on",
    "roar": "ROAR",
    "jump": "JUMP",
    "bite": "BITE",
    "pointer": "the arrow to the nearest prey",
    "enemyTrack": "an enemy dinosaur's bar, empty part",
    "enemyFill": "an enemy dinosaur's bar",
    "danger": "the failed level's title and health bar",
    "cueFlee": "a sound cue's marker: a prey running off",
    "cueSteps": "a sound cue's marker: an enemy dinosaur's steps",
    "cueGrowl": "a sound cue's marker: a growl or an enemy's roar",
    "cueAttack": "a sound cue's marker: an enemy dinosaur's bite",
    "hudBack": "the backing of the clock, the prey counter, the pause button, the objective and the arrow's distance",
}

PALETTES = {
    "default": {
        "vitalsBack": [0.03, 0.05, 0.03, 0.62],
        "healthTrack": [0.22, 0.04, 0.04, 0.95],
        "healthFill": [0.85, 0.15, 0.15, 1],
        "sprintTrack": [0.22, 0.18, 0.04, 0.95],
        "sprintFill": [0.95, 0.8, 0.2, 1],
        "lowStripes": [0, 0, 0, 0.45],
        "preyBack": [0.03, 0.05, 0.03, 0.78],
        "preyTrack": [0.24, 0.12, 0.02, 0.95],
        "preyFill": [0.95, 0.5, 0.15, 1],
        "attack": [0.75, 0.16, 0.14, 0.9],
        "eat": [0.22, 0.6, 0.22, 0.9],
        "pick": [0.72, 0.58, 0.16, 0.9],
        "fight": [0.5, 0.16, 0.44, 0.9],
        "runOff": [0.18, 0.58, 0.24, 0.95],
        "runOn": [0.78, 0.16, 0.14, 0.95],
        "roar": [0.82, 0.48, 0.1, 0.9],
        "jump": [0.2, 0.42, 0.78, 0.9],
        "bite": [0.72, 0.2, 0.16, 0.9],
        "pointer": [0.98, 0.8, 0.3, 1],
        "enemyTrack": [0.08, 0.05, 0.05, 0.85],
        "enemyFill": [0.9, 0.15, 0.12, 1],
        "danger": [0.92, 0.36, 0.28, 1],
        "hudBack": [0.03, 0.05, 0.03, 0.62],
        "cueFlee": [0.55, 0.95, 0.55, 1],
        "cueSteps": [1.0, 0.45, 0.25, 1],
        "cueGrowl": [0.98, 0.8, 0.3, 1],
        "cueAttack": [1.0, 0.3, 0.3, 1],
    },
    "deuteranopia": {
        "vitalsBack": [0.02, 0.03, 0.06, 0.7],
        "healthTrack": [0.03, 0.06, 0.16, 0.95],
        "healthFill": [0.05, 0.42, 0.9, 1],
        "sprintTrack": [0.16, 0.12, 0.02, 0.95],
        "sprintFill": [1.0, 0.86, 0.25, 1],
        "lowStripes": [0, 0, 0, 0.5],
        "preyBack": [0.02, 0.03, 0.06, 0.8],
        "preyTrack": [0.16, 0.09, 0.02, 0.95],
        "preyFill": [1.0, 0.6, 0.1, 1],
        "attack": [0.85, 0.4, 0.0, 0.9],
        "eat": [0.15, 0.55, 0.9, 0.9],
        "pick": [0.78, 0.68, 0.2, 0.9],
        "fight": [0.5, 0.3, 0.68, 0.9],
        "runOff": [0.08, 0.42, 0.7, 0.95],
        "runOn": [0.9, 0.52, 0.0, 0.95],
        "roar": [0.8, 0.58, 0.1, 0.9],
        "jump": [0.22, 0.3, 0.8, 0.9],
        "bite": [0.85, 0.4, 0.0, 0.9],
        "pointer": [1.0, 0.9, 0.2, 1],
        "enemyTrack": [0.05, 0.05, 0.08, 0.85],
        "enemyFill": [1.0, 0.6, 0.05, 1],
        "danger": [1.0, 0.62, 0.15, 1],
        "hudBack": [0.02, 0.03, 0.06, 0.7],
        "cueFlee": [0.45, 0.75, 1.0, 1],
        "cueSteps": [1.0, 0.72, 0.35, 1],
        "cueGrowl": [1.0, 0.92, 0.3, 1],
        "cueAttack": [1.0, 0.5, 0.0, 1],
    },
    "protanopia": {
        "vitalsBack": [0.02, 0.03, 0.06, 0.7],
        "healthTrack": [0.03, 0.06, 0.16, 0.95],
        "healthFill": [0.05, 0.38, 0.85, 1],
        "sprintTrack": [0.16, 0.13, 0.02, 0.95],
        "sprintFill": [1.0, 0.92, 0.35, 1],
        "lowStripes": [0, 0, 0, 0.5],
        "preyBack": [0.02, 0.03, 0.06, 0.8],
        "preyTrack": [0.16, 0.1, 0.02, 0.95],
        "preyFill": [1.0, 0.72, 0.2, 1],
        "attack": [0.95, 0.5, 0.05, 0.9],
        "eat": [0.15, 0.55, 0.9, 0.9],
        "pick": [0.82, 0.74, 0.3, 0.9],
        "fight": [0.5, 0.32, 0.7, 0.9],
        "runOff": [0.08, 0.42, 0.7, 0.95],
        "runOn": [0.95, 0.62, 0.05, 0.95],
        "roar": [0.85, 0.66, 0.15, 0.9],
        "jump": [0.22, 0.3, 0.8, 0.9],
        "bite": [0.95, 0.5, 0.05, 0.9],
        "pointer": [1.0, 0.92, 0.25, 1],
        "enemyTrack": [0.05, 0.05, 0.08, 0.85],
        "enemyFill": [1.0, 0.7, 0.1, 1],
        "danger": [1.0, 0.7, 0.2, 1],
        "hudBack": [0.02, 0.03, 0.06, 0.7],
        "cueFlee": [0.45, 0.75, 1.0, 1],
        "cueSteps": [1.0, 0.78, 0.45, 1],
        "cueGrowl": [1.0, 0.95, 0.4, 1],
        "cueAttack": [1.0, 0.6, 0.1, 1],
    },
    "tritanopia": {
        "vitalsBack": [0.04, 0.03, 0.03, 0.68],
        "healthTrack": [0.16, 0.02, 0.04, 0.95],
        "healthFill": [0.8, 0.05, 0.15, 1],
        "sprintTrack": [0.02, 0.14, 0.14, 0.95],
        "sprintFill": [0.55, 0.95, 0.95, 1],
        "lowStripes": [0, 0, 0, 0.5],
        "preyBack": [0.04, 0.03, 0.03, 0.8],
        "preyTrack": [0.18, 0.05, 0.04, 0.95],
        "preyFill": [1.0, 0.45, 0.4, 1],
        "attack": [0.8, 0.1, 0.2, 0.9],
        "eat": [0.0, 0.52, 0.52, 0.9],
        "pick": [0.75, 0.42, 0.52, 0.9],
        "fight": [0.42, 0.22, 0.42, 0.9],
        "runOff": [0.0, 0.48, 0.48, 0.95],
        "runOn": [0.8, 0.1, 0.2, 0.95],
        "roar": [0.85, 0.35, 0.35, 0.9],
        "jump": [0.3, 0.3, 0.4, 0.9],
        "bite": [0.8, 0.1, 0.2, 0.9],
        "pointer": [1.0, 0.5, 0.6, 1],
        "enemyTrack": [0.08, 0.04, 0.05, 0.85],
        "enemyFill": [0.9, 0.1, 0.2, 1],
        "danger": [1.0, 0.38, 0.45, 1],
        "hudBack": [0.04, 0.03, 0.03, 0.68],
        "cueFlee": [0.3, 0.9, 0.9, 1],
        "cueSteps": [1.0, 0.5, 0.45, 1],
        "cueGrowl": [0.95, 0.95, 0.95, 1],
        "cueAttack": [0.95, 0.15, 0.25, 1],
    },
    "high-contrast": {
        "vitalsBack": [0, 0, 0, 0.92],
        "healthTrack": [0, 0, 0, 1],
        "healthFill": [1, 0, 0, 1],
        "sprintTrack": [0, 0, 0, 1],
        "sprintFill": [1, 1, 1, 1],
        "lowStripes": [0, 0, 0, 0.7],
        "preyBack": [0, 0, 0, 0.92],
        "preyTrack": [0, 0, 0, 1],
        "preyFill": [0, 1, 1, 1],
        "attack": [0.85, 0, 0, 1],
        "eat": [0, 0.5, 0, 1],
        "pick": [0.6, 0.45, 0, 1],
        "fight": [0.5, 0, 0.6, 1],
        "runOff": [0, 0.45, 0, 1],
        "runOn": [0.85, 0, 0, 1],
        "roar": [0.75, 0.35, 0, 1],
        "jump": [0, 0.25, 0.8, 1],
        "bite": [0.85, 0, 0, 1],
        "pointer": [1, 1, 0, 1],
        "enemyTrack": [0, 0, 0, 1],
        "enemyFill": [1, 0, 0, 1],
        "danger": [1, 0.2, 0.2, 1],
        "hudBack": [0, 0, 0, 0.92],
        "cueFlee": [0, 1, 1, 1],
        "cueSteps": [1, 0.6, 0, 1],
        "cueGrowl": [1, 1, 0, 1],
        "cueAttack": [1, 0.1, 0.1, 1],
    },
}

FILE = "ui/palettes.json"


def colour(role):
    """The default palette's colour of `role`, for the scene files."""
    return list(PALETTES["default"][role])


def tinted(role):
    """The component that gives an image or text the colour of `role` in the palette in force."""
    assert role in ROLES, role
    return {"type": "PaletteColour", "role": role}


def main():
    for name, table in PALETTES.items():
        assert set(table) == set(ROLES), (name, set(table) ^ set(ROLES))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", FILE)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump({"roles": ROLES, "palettes": PALETTES}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

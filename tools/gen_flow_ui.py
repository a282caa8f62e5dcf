#!/usr/bin/env python3
"""Writes the level-flow UI: the gameplay canvas templates (in-play HUD, pause, fail,
complete and quit overlays) and the loading scene.

    python3 tools/gen_flow_ui.py        # writes into assets/

Output:
    assets/scenes/gameplay/game_ui.json          GamePlay's canvas (LevelComplete)
    assets/scenes/gameplay/game_ui_assault.json  GameAssault's canvas (LevelCompleteAssault)
    assets/scenes/Loading.json                   the loading scene

The canvas is laid out on 1280 x 720 units matching width and height equally, so a tall
phone screen (720 x 1280 pixels) gets a canvas of 720 x 1280 units: every box is at most
640 units wide and every corner element keeps clear of the dinosaur HUD (health panel top
left, prey bar top centre, level timer top right, controls along the bottom). A wide
screen (1200 x 500 pixels) gets about 1490 x 620 units: the top right column (clock, prey
counter, pause button) ends 238 units down, above the dinosaur HUD's FIGHT button (up to 370
units from the bottom); a 20:9 phone held upright gets 644 units across, so nothing sits
beside the health panel and the objective's box (two lines) stays clear of the pause button.

Panels and buttons are drawn as the dinosaur HUD's (tools/gen_dinos.py): rounded faces
with a light rim and shadowed white captions, so the level's screens read as one set.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glb_writer import png  # noqa: E402
from ui_writer import HUNTING_TIPS, INK, image, label, on, rect, shadowed, write, write_bytes  # noqa: E402
from settings_ui import settings_screen  # noqa: E402
from palettes import colour, tinted  # noqa: E402

DIM = [0.02, 0.04, 0.02, 0.62]
BOX = [0.06, 0.10, 0.06, 1.0]
# The in-play panels' backing (clock, prey counter, pause, objective, the arrow's distance):
# near-black in high contrast, for the white texts on them.
BAR = colour("hudBack")
GOLD = [0.98, 0.80, 0.30, 1]
# The failed level's warning colour, as the palette in force gives it.
RED = colour("danger")
# The dinosaur HUD's own colours: EAT's green, ROAR's orange, and a stone grey.
BUTTON = [0.22, 0.6, 0.22, 0.95]
BUTTON_WARM = [0.82, 0.48, 0.1, 0.95]
BUTTON_GREY = [0.36, 0.38, 0.34, 0.95]
HUD_PANEL = "dinos/hud/panel.json"
HUD_RIM = "dinos/hud/rim.json"
ARROWS = ["ui/hud/arrow%d.png" % i for i in range(8)]
# The sound cues' pictures: a chevron out of each edge (right, top, left, bottom) and one
# picture a kind of sound, in SoundCues::Kind's order, with its colour.
CHEVRONS = ["ui/hud/cue_edge%d.png" % i for i in range(4)]
CUE_KINDS = [("flee", "cueFlee"),       # a prey running: a cloven hoof
             ("steps", "cueSteps"),     # an enemy closing in: a three-toed footprint
             ("growl", "cueGrowl"),     # a growl or an enemy's roar: sound waves
             ("attack", "cueAttack")]   # an enemy's bite: jaws
CUE_ICONS = ["ui/hud/cue_%s.png" % kind for kind, _ in CUE_KINDS]
CUE_MARKERS = 4


def face(color, raycast=False):
    """A rounded face in the HUD's panel picture."""
    return {"type": "Image", "color": color, "sprite": HUD_PANEL, "imageType": "Sliced", "raycastTarget": raycast}


def rim():
    """The HUD's light outline over a face."""
    return {"name": "Rim", "components": [rect(stretch=True), {"type": "Image", "color": [1, 1, 1, 0.45],
                                                               "sprite": HUD_RIM, "imageType": "Sliced",
                                                               "raycastTarget": False}]}


def caption(value, size):
    """A button's shadowed white caption, filling the button."""
    return [{"name": "LabelShadow", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [2, -2],
                 "sizeDelta": [0, 0]},
                text_comp(value, size, [0, 0, 0, 0.6])]},
            {"name": "Label", "components": [rect(stretch=True), text_comp(value, size, [1, 1, 1, 1])]}]


def text_comp(value, size, color):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": "MiddleCenter", "color": color,
            "fontStyle": "Bold", "raycastTarget": False}


def info_panel(name, title, value, pos, size=(150, 56), anchor=(1, 1), components=()):
    """A dark HUD panel with a gold caption over a value (the clock, the prey counter). The
    value has no shadow copy: it changes while the copy would not. The two boxes meet without
    overlapping, so a larger text size moves them apart."""
    return {"name": name, "components": [rect(anchor, pos, size, pivot=anchor), face(BAR), tinted("hudBack")] +
            list(components),
            "children": [rim(), label("Caption", title, 14, (0, 17), (size[0] - 10, 18), GOLD, True),
                         label("Value", value, 26, (0, -8), (size[0] - 10, 32), INK, True)]}


def button(name, label_text, pos, handlers, size=(280, 64), color=BUTTON, first=False):
    """An overlay's button; `first` is where the keyboard / gamepad focus starts when the
    overlay shows (the overlays' buttons are reached with the arrows and Enter)."""
    press = {"type": "Button", "onClick": handlers}
    if first:
        press["focusFirst"] = True
    return {"name": name,
            "components": [rect((0.5, 0.5), pos, size), face(color, raycast=True), press],
            "children": [rim()] + caption(label_text, 28)}


def overlay(name, screen, title, title_color, box_size, children, components=(), active=False):
    """A full-screen dimmer (it takes every click, so nothing under it is pressed) holding a
    centred box with a title."""
    w, h = box_size
    box = {"name": "Box", "components": [rect((0.5, 0.5), (0, 0), box_size), face(BOX)],
           "children": [rim()] + shadowed("Title", title, 40, (0, h / 2 - 52), (w - 40, 56), title_color) +
           children}
    comps = [rect(stretch=True), image(DIM, sliced=False, raycast=True)]
    if screen is not None:
        comps.append(screen)
    comps.extend(components)
    return {"name": name, "active": active, "components": comps, "children": [box]}


PANEL_PATH = "./Panel"

# The HUD's pieces the prey's arrow and the sound cue markers keep off: the children with a
# rectangle of their own of these objects (the bars, the buttons, the clock, the objective).
HUD_PIECES = ["/DinoHud", "/Dilo/Controls", "/Comp/Controls", "/Rex/Controls", "/FollowCamera/ViewControls",
              "./InPlay"]


def in_play():
    """The in-play screen: the level clock, the prey counter and the pause button down the top
    right, the objective's help box, and the pointer to the nearest prey."""
    clock = info_panel("Clock", "TIME", "500.00", (-16, -66))
    prey = info_panel("Prey", "PREY", "0 / 2", (-16, -126),
                      components=[{"type": "LevelTally", "preyText": "./InPlay/Prey/Value"}])
    pause = {"name": "PauseButton",
             "components": [rect((1, 1), (-16, -186), (64, 52), pivot=(1, 1)), face(BAR, raycast=True),
                            tinted("hudBack"),
                            # Left out of the focus: while playing, Space and the arrows are the
                            # dinosaur's (Escape asks to quit).
                            {"type": "Button", "navigable": False,
                             "onClick": [on(PANEL_PATH, "GamePlayPanel", "PauseButton"),
                                         on("./InPlay", "GamePlayUI", "OnPauseButton")]}],
             "children": [rim()] + caption("II", 26)}
    help_box = {"name": "Help",
                "components": [rect((0.5, 1), (0, -208), (460, 96), pivot=(0.5, 1)), face(BAR), tinted("hudBack")],
                "children": [rim(), {"name": "Text", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-32, -20]},
                    {"type": "Text", "text": "Objective: ", "fontSize": 24, "alignment": "MiddleLeft",
                     "color": INK, "raycastTarget": False}]}]}
    # Placed in canvas units from the lower left by PreyPointer; its children come and go.
    pointer = {"name": "PreyPointer",
               "components": [dict(rect((0, 0), (-200, -200), (64, 64)), placedByCode=True),
                              {"type": "PreyPointer", "arrows": ARROWS, "arrow": "./InPlay/PreyPointer/Arrow",
                               "distance": "./InPlay/PreyPointer/Distance/Value", "leftMargin": 190, "rightMargin": 340,
                               "bottomMargin": 370, "topMargin": 250, "avoid": HUD_PIECES}],
               "children": [
                   {"name": "Arrow", "active": False, "components": [
                       rect(stretch=True), {"type": "Image", "color": colour("pointer"), "sprite": ARROWS[6],
                                            "raycastTarget": False}, tinted("pointer")]},
                   {"name": "Distance", "active": False,
                    "components": [rect((0.5, 0), (0, -16), (84, 26)), face(BAR), tinted("hudBack")],
                    "children": [label("Value", "", 17, (0, 0), (84, 26), INK, True)]}]}
    return {"name": "InPlay",
            "components": [rect(stretch=True), {"type": "GamePlayUI", "Name": "GAME_PLAY"}],
            "children": [clock, prey, pause, help_box, pointer, sound_cues()]}


def sound_cues():
    """The markers of what is heard, over the whole HUD; SoundCueMarkers places them from
    the lower left, colours them by their kind's role in the palette in force and shows them
    only while the soundCues setting wants them."""
    base = "./InPlay/SoundCues"
    markers = [{"name": "Cue%d" % i, "active": False,
                "components": [dict(rect((0, 0), (-200, -200), (64, 64)), placedByCode=True),
                               {"type": "Image", "color": colour(CUE_KINDS[1][1]), "sprite": CHEVRONS[0],
                                "raycastTarget": False}],
                "children": [{"name": "Icon", "components": [
                    rect((0.5, 0.5), (-46, 0), (40, 40)),
                    {"type": "Image", "color": colour(CUE_KINDS[1][1]), "sprite": CUE_ICONS[1],
                     "raycastTarget": False}]}]}
               for i in range(CUE_MARKERS)]
    return {"name": "SoundCues",
            "components": [rect(stretch=True),
                           {"type": "SoundCueMarkers", "chevrons": CHEVRONS, "icons": CUE_ICONS,
                            "roles": [role for _, role in CUE_KINDS],
                            "markers": ["%s/Cue%d" % (base, i) for i in range(CUE_MARKERS)],
                            # Kept off the HUD's bars, buttons and panels.
                            "avoid": HUD_PIECES}],
            "children": markers}


def picture(inside, n=64):
    """A white shape with a dark edge (the image tints it), n x n pixels: `inside(px, py,
    grow)` says whether a point of the picture, from its centre with y up, lies in the shape
    grown by `grow` pixels."""
    def pixel(x, y):
        # Four samples a pixel for soft edges.
        samples = [(x + dx + 0.5 - n / 2, n / 2 - (y + dy + 0.5)) for dx in (-0.25, 0.25) for dy in (-0.25, 0.25)]
        body = sum(inside(sx, sy, 0) for sx, sy in samples) / 4
        edge = sum(inside(sx, sy, 3) for sx, sy in samples) / 4
        shade = int(255 * body + 40 * (1 - body))
        return (shade, shade, shade, int(255 * max(body, 0.8 * edge)))

    return png(n, n, pixel)


def along(direction, px, py):
    """A point in the frame of `direction` x 45 degrees counter-clockwise from the right: u
    along it, v across it."""
    angle = math.radians(45 * direction)
    ux, uy = math.cos(angle), math.sin(angle)
    return px * ux + py * uy, -px * uy + py * ux


def arrow_picture(direction):
    """A white arrow with a dark edge, pointing `direction` x 45 degrees counter-clockwise from
    the right (the image tints it). 64 x 64 pixels."""
    def inside(px, py, grow):
        u, v = along(direction, px, py)
        head = -4 - grow <= u <= 26 + grow and abs(v) <= (26 - u) * 0.95 + grow
        shaft = -24 - grow <= u <= -2 and abs(v) <= 8 + grow
        return head or shaft

    return picture(inside)


def chevron_picture(edge):
    """A chevron pointing out of `edge` (0 right, 1 top, 2 left, 3 bottom)."""
    def inside(px, py, grow):
        u, v = along(2 * edge, px, py)
        return abs(v) <= 24 + grow and 2 - grow <= u + abs(v) * 0.9 <= 18 + grow

    return picture(inside)


def in_ellipse(px, py, cx, cy, rx, ry, grow):
    return ((px - cx) / (rx + grow)) ** 2 + ((py - cy) / (ry + grow)) ** 2 <= 1


def in_capsule(px, py, ax, ay, bx, by, radius):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return (px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2 <= radius * radius


def cue_picture(kind):
    """The picture of a kind of sound."""
    def flee(px, py, grow):
        # Two halves of a hoof, a gap between them.
        return any(in_ellipse(px, py, side * 10, -2, 8, 17, grow) and side * px >= 3 - grow for side in (-1, 1))

    def steps(px, py, grow):
        # A heel pad and three toes fanning out ahead.
        toes = [(0, 24), (-17, 18), (17, 18)]
        return in_ellipse(px, py, 0, -14, 10, 10, grow) or \
            any(in_capsule(px, py, 0, -8, x, y, 5 + grow) for x, y in toes)

    def growl(px, py, grow):
        # A mouth and the waves going out of it.
        r = math.hypot(px + 18, py)
        fan = abs(py) <= (px + 18) * 1.1 + grow
        waves = fan and any(abs(r - radius) <= 3 + grow for radius in (16, 28, 40))
        return in_ellipse(px, py, -20, 0, 6, 8, grow) or waves

    def attack(px, py, grow):
        # Two jaws with their teeth.
        jaws = abs(px) <= 24 + grow and 16 - grow <= abs(py) <= 24 + grow
        teeth = any(abs(px - x) <= (abs(py) - 4) * 0.55 + grow and 4 - grow <= abs(py) <= 16 for x in (-14, 0, 14))
        return jaws or teeth

    return picture({"flee": flee, "steps": steps, "growl": growl, "attack": attack}[kind])


def pause_overlay():
    resume = [on("./Pause", "GamePause", "OnResumeButton"), on(PANEL_PATH, "GamePlayPanel", "ResumeButton")]
    return overlay("Pause", {"type": "GamePause", "Name": "PAUSE"}, "PAUSED", INK, (560, 500), [
        label("Hint", "The hunt waits for you.", 22, (0, 130), (500, 32)),
        button("ResumeButton", "RESUME", (0, 54), resume, first=True),
        button("SettingsButton", "SETTINGS", (0, -26), [on("./GameSettings", "SettingsScreen", "Open")],
               color=BUTTON_GREY),
        button("RestartButton", "RESTART", (0, -106), [on(PANEL_PATH, "GamePlayPanel", "RestartButton")],
               color=BUTTON_WARM),
        button("HomeButton", "HOME", (0, -186), [on(PANEL_PATH, "GamePlayPanel", "HomeButton")], color=BUTTON_GREY),
    ])


def screen_button(name, caption, pos, handlers, size, color, back):
    b = button(name, caption, pos, handlers, size=size, color=color)
    if back:
        b["components"][2]["backButton"] = True
    return b


def fail_overlay():
    slider = {"name": "HealthSlider",
              "components": [rect((0.5, 0.5), (40, 48), (400, 24)), image([0.05, 0.07, 0.05, 1]),
                             {"type": "Slider", "minValue": 0, "maxValue": 100, "wholeNumbers": True, "value": 0,
                              "interactable": False, "fillRect": "./Fail/Box/HealthSlider/Fill"}],
              "children": [{"name": "Fill", "components": [rect(stretch=True), image(RED), tinted("danger")]}]}
    screen = {"type": "GameOver", "Name": "GAME_OVER", "dialogueText": "./Fail/Box/Reason",
              "dialogueTextHealth": "./Fail/Box/HealthCaption", "healthSlider": "./Fail/Box/HealthSlider",
              "PlayerHealth": "/DinoHud/Vitals/HealthBack/HealthBar"}
    # The continue is paid by a rewarded video: the button starts it, and only a video
    # watched to its end continues.
    cont = [on("./Fail", "GameOver", "OnRewardedVideoButtonHealth")]
    tally = {"type": "LevelTally", "preyText": "./Fail/Box/PreyValue", "timeText": "./Fail/Box/TimeValue"}
    fail = overlay("Fail", screen, "LEVEL FAILED", RED, (600, 500), [
        label("Reason", "Out of time, or out of health.", 22, (0, 140), (540, 30)),
        *tally_pair("Prey", "PREY", "0 / 2", (-250, 94)),
        *tally_pair("Time", "TIME", "00:00", (30, 94)),
        # It ends where the slider begins, so a larger text size moves the slider along.
        label("HealthCaption", "HEALTH", 18, (-215, 48), (110, 24), GOLD, True),
        slider,
        button("ContinueButton", "CONTINUE +30 s", (0, -24), cont, size=(400, 64), color=BUTTON_WARM),
        button("RestartButton", "RESTART", (-106, -110), [on(PANEL_PATH, "GamePlayPanel", "RestartButton")],
               size=(200, 64)),
        button("HomeButton", "HOME", (106, -110), [on(PANEL_PATH, "GamePlayPanel", "HomeButton")], size=(200, 64),
               color=BUTTON_GREY),
        label("VideoHint", "Watch a video: full health and 30 more seconds.", 16, (0, -180), (560, 24)),
    ], components=[tally])
    title = next(c for c in fail["children"][0]["children"] if c["name"] == "Title")
    title["components"].append(tinted("danger"))
    return fail


def tally_pair(name, title, value, left):
    """A gold caption and its value side by side, starting at `left` (the box's centre is 0)."""
    x, y = left
    return [label(name + "Caption", title, 22, (x + 50, y), (100, 36), GOLD, True, align="MiddleLeft"),
            label(name + "Value", value, 28, (x + 160, y), (120, 36), INK, True, align="MiddleLeft")]


def complete_overlay(screen_type):
    rows = []
    for i, (caption_text, name, value) in enumerate([("PREY", "PreyValue", "0 / 2"), ("TIME", "TimeValue", "00:00"),
                                                     ("SCORE", "ScoreValue", "0"), ("COINS", "CoinsValue", "0")]):
        y = 92 - i * 42
        rows.append(label(caption_text.title() + "Caption", caption_text, 22, (-120, y), (200, 36), GOLD, True,
                          align="MiddleLeft"))
        rows.append(label(name, value, 28, (110, y), (220, 36), INK, True, align="MiddleRight"))
    main = {"name": "Main", "components": [rect(stretch=True), {"type": "LevelTally",
                                                                "preyText": "./Complete/Box/Main/PreyValue"}],
            "children": rows}
    des = {"name": "Description", "active": False, "components": [rect(stretch=True)],
           "children": [label("Text", "Well hunted! Every prey of the level is eaten.", 24, (0, 20), (520, 120))]}
    screen = {"type": screen_type, "Name": "LEVEL_COMPLETE", "completionTime": "./Complete/Box/Main/TimeValue",
              "scoreUI": "./Complete/Box/Main/ScoreValue", "coinsUI": "./Complete/Box/Main/CoinsValue",
              "MainScreen": "./Complete/Box/Main", "Des": "./Complete/Box/Description",
              "assistsText": "./Complete/Box/Assists"}
    return overlay("Complete", screen, "LEVEL COMPLETE", GOLD, (600, 500), [
        label("Reward", "+100 coins", 22, (0, 140), (400, 30), GOLD),
        # Filled in when the level was played with assists on.
        label("Assists", "", 18, (0, -68), (560, 24), GOLD),
        main, des,
        button("NextButton", "NEXT", (0, -118), [on(PANEL_PATH, "GamePlayPanel", "NextButton")], size=(400, 60),
               first=True),
        button("ContinueButton", "CONTINUE", (-106, -190), [on("./Complete", screen_type, "OnContinueButton")],
               size=(200, 56), color=BUTTON_WARM),
        button("HomeButton", "HOME", (106, -190), [on(PANEL_PATH, "GamePlayPanel", "HomeButton")], size=(200, 56),
               color=BUTTON_GREY),
    ])


def how_to_hunt():
    """The card before the first level: the hunting tips; any key, a tap on it or its button
    closes it (HowToHunt)."""
    close = [on("./HowToHunt", "HowToHunt", "Close")]
    lines = HUNTING_TIPS + ["Follow the arrow to the nearest prey."]
    tips = [label("Tip%d" % (i + 1), tip, 24, (0, 92 - 44 * i), (560, 34)) for i, tip in enumerate(lines)]
    return overlay("HowToHunt", None, "HOW TO HUNT", GOLD, (620, 430), tips + [
        button("HuntButton", "HUNT!", (0, -106), close, size=(280, 64), first=True),
        label("Hint", "Press any key or tap to start.", 18, (0, -168), (560, 26), GOLD),
    ], components=[{"type": "Button", "onClick": close}, {"type": "HowToHunt", "quitPanel": "./Quit"}], active=True)


def quit_overlay():
    return overlay("Quit", None, "QUIT GAME?", INK, (520, 300), [
        label("Hint", "Your progress is saved.", 22, (0, 36), (460, 30)),
        button("YesButton", "YES", (-110, -70), [on(PANEL_PATH, "GamePlayPanel", "QuitYes")], size=(190, 64),
               color=BUTTON_WARM),
        button("NoButton", "NO", (110, -70), [on(PANEL_PATH, "GamePlayPanel", "QuitNo")], size=(190, 64),
               first=True),
    ])


def game_ui(screen_type):
    panel = {"name": "Panel", "components": [
        rect(stretch=True),
        {"type": "AudioSource", "clip": "sounds/click.json", "playOnAwake": False},
        {"type": "GamePlayPanel", "Name": "GAME_PLAY", "PausePanel": "./Pause", "CompletePanel": "./Complete",
         "FailPanel": "./Fail", "QuitPanel": "./Quit", "timeText": "./InPlay/Clock/Value", "myHelp": "./InPlay/Help",
         "helpText": "./InPlay/Help/Text"}]}
    # Later siblings draw on top and take clicks first: the quit question over everything,
    # a death over a won level.
    return {"name": "GameUI",
            "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                            "sortingOrder": 5, "navigation": True},
                           rect(stretch=True),
                           {"type": "UIManager", "UI_LIST": ["./InPlay", "./Pause", "./Fail", "./Complete"]}],
            "children": [panel, in_play(), complete_overlay(screen_type), fail_overlay(), pause_overlay(),
                         settings_screen("./GameSettings", screen_button), how_to_hunt(), quit_overlay()]}


def loading_scene():
    canvas = {"name": "LoadingCanvas",
              "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
                             rect(stretch=True), image([0.08, 0.13, 0.08, 1], sliced=False, raycast=True)],
              "children": [
                  label("Title", "LOADING", 56, (0, 90), (640, 80), GOLD, True),
                  label("Percentage", "10 %", 44, (0, 0), (400, 64), INK, True),
                  label("Hint", "Sharpen your claws: the hunt begins.", 22, (0, -80), (640, 32)),
                  {"name": "Screen", "components": [
                      rect(stretch=True),
                      {"type": "LoadingScreen", "Name": "LOADING",
                       "loadingPercentageText": "/LoadingCanvas/Percentage"}]},
              ]}
    return {"objects": [{"name": "GameManager", "template": "scenes/gameplay/game_manager.json"}, canvas]}


def main():
    write("scenes/gameplay/game_ui.json", game_ui("LevelComplete"))
    write("scenes/gameplay/game_ui_assault.json", game_ui("LevelCompleteAssault"))
    write("scenes/Loading.json", loading_scene())
    for i, path in enumerate(ARROWS):
        write_bytes(path, arrow_picture(i))
    for i, path in enumerate(CHEVRONS):
        write_bytes(path, chevron_picture(i))
    for (kind, _), path in zip(CUE_KINDS, CUE_ICONS):
        write_bytes(path, cue_picture(kind))


if __name__ == "__main__":
    main()

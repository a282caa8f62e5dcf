#!/usr/bin/env python3
"""Writes the menu scenes: the front door, the dinosaur turntable, the level picker and the
menu scene with its main panel, shop, level panel, settings and rating popup.

    python3 tools/gen_menus_ui.py        # writes into assets/

Output:
    assets/scenes/MainMenu.json          the main menu (title, loading cover, settings)
    assets/scenes/DinoSelection.json     the turntable with the three player dinosaurs
    assets/scenes/LevelSelection.json    ten level buttons under their lock overlays
    assets/scenes/Menu.json              MAIN_MENU, the shop, the level panel
    assets/menus/turntable/*.json        the dinosaurs as models only (no controllers), each
                                         with a stand/run animator driven by "Run"
    assets/menus/coin.json               the tap effect's coin
    assets/widgets/*.json                the widget stack's templates and its WidgetDatabase
    assets/scenes/Widgets.json           the widget stack on its own canvas (tagged "Parent")

Every canvas is laid out on 1280 x 720 units matching width and height equally, so a tall
phone screen (720 x 1280 pixels) gets 720 x 1280 units: everything a player presses sits in
a centred column at most 660 units wide, and full-screen backgrounds stretch.
"""
import functools
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ui_writer  # noqa: E402
from glb_writer import png  # noqa: E402
from ui_writer import INK, ROOT, image, label, on, rect, text, write, write_bytes  # noqa: E402
from settings_ui import settings_screen  # noqa: E402
from palettes import colour, tinted  # noqa: E402

DARK_INK = [0.10, 0.12, 0.08, 1]
GROUND = [0.07, 0.12, 0.07, 1]
DIM = [0.02, 0.04, 0.02, 0.72]
BOX = [0.11, 0.18, 0.11, 1.0]
BAR = [0.16, 0.25, 0.15, 0.92]
TILE = [0.22, 0.34, 0.19, 1]
GOLD = [0.98, 0.80, 0.30, 1]
# The warning colour of the LOCKED signs, as the palette in force gives it.
RED = colour("danger")


def warning(o):
    """`o` (a label) in the palette's warning colour."""
    o["components"].append(tinted("danger"))
    return o
GREEN = [0.30, 0.56, 0.24, 1]
WARM = [0.82, 0.48, 0.16, 1]
GREY = [0.34, 0.37, 0.33, 1]
# A lock over a button with a caption of its own is opaque, so the caption does not show
# through it (a doubled level number, SELECT under LOCKED).
LOCK_SOLID = [0.05, 0.06, 0.05, 1]
STAR_OFF = [0.30, 0.32, 0.28, 1]

DINOS = [("dilo", "Dilo", "DILOPHOSAURUS", "Quick and venomous"),
         ("comp", "Comp", "COMPSOGNATHUS", "Small, fast, fearless"),
         ("rex", "Rex", "TYRANNOSAURUS", "The king of the hunt")]


# --- UI building blocks (the shared ones are in ui_writer) ---------------------------------

# The menus' titles are bigger than the level panels' and cast a deeper shadow.
shadowed = functools.partial(ui_writer.shadowed, depth=3, alpha=0.65)


def button(name, caption, pos, handlers, size=(300, 66), color=GREEN, font=28, anchor=(0.5, 0.5),
           active=True, extra=(), first=False, back=False, navigable=True):
    """A button; `first` is where the keyboard / gamepad focus starts on its screen, `back`
    what Escape or the gamepad's B presses there, and a button that is not `navigable` is
    left to the pointer (and the back key)."""
    o = {"name": name,
         "components": [rect(anchor, pos, size), image(color, raycast=True),
                        press(handlers, first, back, navigable)],
         "children": [{"name": "Label", "components": [rect(stretch=True), text(caption, font, INK, True)]}]
         + list(extra)}
    if not active:
        o["active"] = False
    return o


def screen_button(name, caption, pos, handlers, size, color, back):
    return button(name, caption, pos, handlers, size=size, color=color, font=24, back=back)


def press(handlers, first=False, back=False, navigable=True):
    b = {"type": "Button", "onClick": handlers}
    if first:
        b["focusFirst"] = True
    if back:
        b["backButton"] = True
    if not navigable:
        b["navigable"] = False
    return b


def scene_link(name, caption, pos, path, scene, back=False, **kw):
    """A button that loads another scene (SceneLink on the button itself, with its click)."""
    b = button(name, caption, pos, [on(path, "SceneLink", "Load")], back=back, **kw)
    b["components"] += [click_source(), {"type": "SceneLink", "sceneName": scene}]
    return b


# Seconds the main menu's loading cover stays (MainMenue's own figure).
MainMenue_COVER = 5.0


def grow_in(o, delay=0.0):
    o["components"].append(tween_in("SCALE", (0.6, 0.6, 1), (1, 1, 1), time=0.45, delay=delay))
    return o


def tween_in(kind, frm, to, time=0.6, delay=0.0, ease="easeOutBack"):
    """A BasicTweenUI that brings an element in once when its scene starts."""
    return {"type": "BasicTweenUI", "tweenType": kind, "isLocal": True, "fromValue": list(frm),
            "toValue": list(to), "tweeningTime": time, "delay": delay, "easeType": ease}


def drop_in(labels, rise, delay=0.0):
    """Title labels (a shadowed pair) that drop into place from `rise` units higher."""
    for o in labels:
        rt = o["components"][0]
        x, y = rt["anchoredPosition"]
        o["components"].append(tween_in("TRANSLATE", (x, y + rise, 0), (x, y, 0), delay=delay))
    return labels


def box(name, pos, size, color=BOX, children=(), anchor=(0.5, 0.5), active=True, raycast=False):
    o = {"name": name, "components": [rect(anchor, pos, size), image(color, raycast=raycast)],
         "children": list(children)}
    if not active:
        o["active"] = False
    return o


def group(name, children, active=True, components=()):
    o = {"name": name, "components": [rect(stretch=True)] + list(components), "children": list(children)}
    if not active:
        o["active"] = False
    return o


def blocker(name, children=(), color=DIM, active=False, components=()):
    """A full-screen cover that takes every click, so nothing under it is pressed."""
    o = {"name": name, "components": [rect(stretch=True), image(color, sliced=False, raycast=True)]
         + list(components), "children": list(children)}
    if not active:
        o["active"] = False
    return o


def canvas(name, children, components=(), order=0):
    return {"name": name,
            "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                            "sortingOrder": order, "navigation": True},
                           rect(stretch=True)] + list(components),
            "children": list(children)}


def background(title_band=True, glow=((0, 40), (1400, 520))):
    """The jungle-green ground with a darker band behind the title."""
    kids = [{"name": "Glow", "components": [rect((0.5, 0.5), glow[0], glow[1]),
                                            image([0.14, 0.24, 0.12, 1], sliced=False)]}]
    if title_band:
        kids.append({"name": "Band", "components": [rect((0.5, 1), (0, -70), (2600, 140), pivot=(0.5, 0.5)),
                                                    image([0.04, 0.07, 0.04, 0.9], sliced=False)]})
    return {"name": "Background", "components": [rect(stretch=True), image(GROUND, sliced=False)],
            "children": kids}


def click_source():
    return {"type": "AudioSource", "clip": "sounds/click.json", "playOnAwake": False}


def common_objects():
    return [{"name": "GameManager", "template": "scenes/gameplay/game_manager.json"},
            {"name": "AdsManager", "template": "scenes/common/ads_manager.json"}]


def ui_camera():
    return {"name": "MenuCamera", "tag": "MainCamera", "position": [0, 1, -10],
            "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 100,
                            "clearFlags": "SolidColor", "backgroundColor": GROUND},
                           {"type": "AudioListener"}]}


def coins_badge(name, value_path_name, pos, anchor=(1, 1), pivot=(1, 1)):
    # 180 wide: on a 720-wide screen it keeps clear of a centred title.
    return {"name": name, "components": [rect(anchor, pos, (180, 56), pivot=pivot), image(BAR)],
            "children": [{"name": "Coin", "components": [rect((0, 0.5), (30, 0), (34, 34)),
                                                         image(GOLD, raycast=False)]},
                         label(value_path_name, "0", 28, (28, 0), (110, 40), GOLD, True, align="MiddleRight")]}


# --- MainMenu ----------------------------------------------------------------------------

def loading_cover():
    bar = {"name": "Bar", "components": [rect((0.5, 0.5), (0, -80), (420, 18)), image([0.03, 0.05, 0.03, 1])],
           "children": [{"name": "Fill", "components": [
               rect(stretch=True), {"type": "Image", "sprite": "ui/sprites/bar.json", "color": GOLD,
                                    "raycastTarget": False, "imageType": "Filled", "fillMethod": "Horizontal",
                                    "fillOrigin": 0, "fillAmount": 0.0}]}]}
    return blocker("LoadingPanel", active=True, color=[0.04, 0.07, 0.04, 1], children=[
        *shadowed("Title", "SAUR HUNT", 96, (0, 94), (900, 116), GOLD),
        label("Tagline", "Hunt. Eat. Survive.", 30, (0, 10), (700, 44), INK),
        bar,
        label("Loading", "LOADING", 22, (0, -118), (400, 30), INK, True),
    ])


def main_menu_scene():
    path = "/MainMenu"
    settings = blocker("SettingPanel", children=[box("Box", (0, 0), (560, 500), children=[
        *shadowed("Title", "SETTINGS", 42, (0, 195), (500, 60), GOLD),
        label("SoundCaption", "SOUND", 24, (0, 127), (300, 34), INK, True),
        button("SoundOnButton", "ON", (-95, 65), [on(path, "MainMenue", "SoundOn")], size=(170, 64)),
        button("SoundOffButton", "OFF", (95, 65), [on(path, "MainMenue", "SoundOff")], size=(170, 64), color=GREY),
        button("RemoveAdsButton", "REMOVE ADS", (0, -21), [on(path, "MainMenue", "RemoveAds")], size=(360, 60),
               color=WARM, font=24),
        # The settings that last (settings.json): quality, volume, ads and the assists.
        button("MoreButton", "MORE SETTINGS", (0, -101), [on("/MenuCanvas/GameSettings", "SettingsScreen", "Open")],
               size=(360, 60), font=24),
        button("BackButton", "BACK", (0, -185), [on(path, "MainMenue", "SettingBack")], size=(360, 60), color=GREY,
               back=True),
    ])])
    rate = rate_popup()
    menu = canvas("MenuCanvas", [
        # The lighter ground reaches down past EXTRAS, the lowest button.
        background(glow=((0, 10), (1400, 600))),
        # The title drops in and the play button grows as the loading cover lifts.
        *drop_in(shadowed("Title", "SAUR HUNT", 92, (0, 196), (900, 110), GOLD), 260, delay=MainMenue_COVER),
        label("Tagline", "Ten levels of open forest and jungle. Be the apex.", 24, (0, 118), (900, 36), INK),
        grow_in(button("PlayButton", "PLAY", (0, 20), [on(path, "MainMenue", "Play")], size=(360, 90), font=44,
                       first=True), delay=MainMenue_COVER),
        button("SettingsButton", "SETTINGS", (0, -80), [on(path, "MainMenue", "settings")], size=(360, 66),
               color=GREY),
        button("RateButton", "RATE US", (-92, -168), [on("/MenuCanvas/RateUs", "RateUS", "Open")],
               size=(176, 60), color=WARM, font=24),
        button("InviteButton", "INVITE", (92, -168), [on(path, "MainMenue", "InviteFriends")], size=(176, 60),
               color=WARM, font=24),
        scene_link("ExtrasButton", "EXTRAS", (0, -250), "/MenuCanvas/ExtrasButton", "Widgets", size=(360, 56),
                   color=GREY, font=24),
        label("Version", "v1.4", 18, (-80, 16), (120, 24), [1, 1, 1, 0.5], anchor=(1, 0), align="MiddleRight"),
        # The screen's back button: Escape (the back key) asks whether to quit, as it does
        # in a level.
        button("QuitButton", "QUIT", (100, -60), [on(path, "MainMenue", "Quit")], size=(160, 60), anchor=(0, 1),
               color=GREY, font=24, back=True),
        settings,
        settings_screen("/MenuCanvas/GameSettings", screen_button),
        rate,
        quit_question(path),
        loading_cover(),
    ])
    controller = {"name": "MainMenu", "components": [
        click_source(),
        {"type": "MainMenue", "LoadingPanel": "/MenuCanvas/LoadingPanel", "SettingPanel": "/MenuCanvas/SettingPanel",
         "QuitPanel": "/MenuCanvas/QuitPanel"}]}
    return {"objects": common_objects() + [ui_camera(), controller, menu]}


def quit_question(path):
    """Over everything but the loading cover: NO is its back button and where the focus starts."""
    return blocker("QuitPanel", children=[box("Box", (0, 0), (520, 300), children=[
        *shadowed("Title", "QUIT GAME?", 42, (0, 100), (480, 60), GOLD),
        label("Hint", "Your progress is saved.", 22, (0, 36), (460, 30)),
        button("YesButton", "YES", (-110, -70), [on(path, "MainMenue", "QuitYes")], size=(190, 64), color=WARM),
        button("NoButton", "NO", (110, -70), [on(path, "MainMenue", "QuitNo")], size=(190, 64), color=GREY,
               back=True, first=True),
    ])])


def rate_popup():
    stars = []
    for i in range(5):
        x = (i - 2) * 88
        stars.append({"name": "Star%d" % (i + 1),
                      "components": [rect((0.5, 0.5), (x, 10), (76, 76)), image(STAR_OFF, raycast=True),
                                     press([on("/MenuCanvas/RateUs", "RateUS", "Rate%d" % (i + 1))])],
                      "children": [label("Label", "*", 64, (0, -8), (76, 76), DARK_INK, True)]})
    lit = [{"name": "Lit%d" % (i + 1), "active": False,
            "components": [rect((0.5, 0.5), ((i - 2) * 88, 10), (76, 76)), image(GOLD)],
            "children": [label("Label", "*", 64, (0, -8), (76, 76), DARK_INK, True)]} for i in range(5)]
    return blocker("RateUs", components=[{"type": "RateUS", "ThankYou": "/MenuCanvas/RateUs/Box/ThankYou",
                                          "YellowStars": ["/MenuCanvas/RateUs/Box/Lit%d" % (i + 1)
                                                          for i in range(5)]}],
                   children=[box("Box", (0, 0), (560, 360), children=[
                       *shadowed("Title", "ENJOYING THE HUNT?", 36, (0, 130), (520, 50), GOLD),
                       label("Hint", "Tap a star to rate the game.", 22, (0, 84), (500, 30)),
                       *stars, *lit,
                       label("ThankYou", "Thank you for rating!", 28, (0, -80), (500, 40), GOLD, True, active=False),
                       button("Close", "LATER", (0, -136), [on("/MenuCanvas/RateUs", "RateUS", "Close")],
                              size=(200, 52), color=GREY, font=22, back=True),
                   ])])


# --- DinoSelection -----------------------------------------------------------------------

# The dilophosaurus's skins in turntable order (skinCounter order): model name, shown name.
DILO_SKINS = [("Forest", "FOREST GREEN"), ("Canyon", "CANYON ORANGE"), ("River", "RIVER BLUE")]


def skin_material_path(i):
    return "menus/turntable/dilo_skin%d.material.json" % i


def skin_material(i):
    """The dilo's body material with skin i as its texture, as dilo_cs paints it in play."""
    return {"name": "DiloSkin%d" % i, "shader": "Standard", "colors": {"_Color": [1, 1, 1, 1]},
            "mainTexture": "dinos/dilo/skins/skin%d.png" % i}


def turntable_controller(key, cap):
    clips = "dinos/%s/clips/" % key
    return {"parameters": [{"name": "Run", "type": "bool", "default": False}],
            "defaultState": cap + "|Stand",
            "states": [{"name": cap + "|Stand", "clip": clips + "stand.clip.json", "loop": True},
                       {"name": cap + "|Run", "clip": clips + "run.clip.json", "loop": True}],
            "transitions": [
                {"from": cap + "|Stand", "to": cap + "|Run", "duration": 0.15,
                 "conditions": [{"parameter": "Run", "mode": "True"}]},
                {"from": cap + "|Run", "to": cap + "|Stand", "duration": 0.25,
                 "conditions": [{"parameter": "Run", "mode": "False"}]}]}


def strip_physics(node):
    """The body of a player dinosaur without its colliders: only what is drawn and posed."""
    out = {k: v for k, v in node.items() if k not in ("components", "children")}
    comps = [c for c in node.get("components", []) if not c["type"].endswith("Collider")]
    if comps:
        out["components"] = comps
    kids = [strip_physics(c) for c in node.get("children", [])]
    if kids:
        out["children"] = kids
    return out


def turntable_model(key, cap):
    """The dinosaur of dinos/<key>.json as a model: its body (bones and meshes) under an
    animator of its own, without controller, physics, sounds or on-screen controls."""
    with open(os.path.join(ROOT, "dinos", key + ".json")) as f:
        dino = json.load(f)
    body = next(c for c in dino["children"] if c["name"] == cap)
    # The skinned mesh (when the template has one) rides on the root and binds to the body.
    skins = [c for c in dino["components"] if c["type"] == "SkinnedMeshRenderer"]
    return {"name": cap,
            "components": [{"type": "Animator", "controller": "menus/turntable/%s.controller.json" % key}] + skins,
            "children": [strip_physics(body)]}


def dino_selection_scene():
    path = "/DinoSelection"
    # The turntable chooses the dilophosaurus's skin (dilo_cs applies skinCounter), so it
    # shows the dilophosaurus in each skin; the other dinosaurs are bought in the shop.
    models = [{"name": "Model" + cap, "template": "menus/turntable/dilo.json", "position": [-16, 0, 14],
               "active": False,
               "components": [{"type": "SkinnedMeshRenderer", "material": skin_material_path(i)}]}
              for i, (cap, _) in enumerate(DILO_SKINS)]
    world = [
        {"name": "Directional Light", "rotation": [45, -35, 0],
         "components": [{"type": "Light", "color": [1, 0.95, 0.85, 1], "intensity": 1.1}]},
        # Far enough back that a dinosaur fits the width of a tall phone screen too, and
        # aimed at where it stops (within 2 units of the display marker, on its way in).
        {"name": "TurntableCamera", "tag": "MainCamera", "position": [-1.5, 5.44, -14.85], "rotation": [10, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 200,
                         "clearFlags": "SolidColor", "backgroundColor": [0.12, 0.20, 0.12, 1]},
                        {"type": "AudioListener"}]},
        {"name": "Cube", "position": [0, 0, 0]},
        {"name": "Cube2", "position": [-16, 0, 14]},
    ] + models

    def lock(name, level):
        # Covers the select button (it takes the click) and names what opens the model.
        return {"name": name, "active": False,
                "components": [rect((0.5, 0), (0, 166), (660, 168)), image(LOCK_SOLID, raycast=True)],
                "children": [warning(label("Title", "LOCKED", 40, (0, 40), (600, 56), RED, True)),
                             label("Hint", "Finish level %d to unlock this skin." % (level - 1), 24, (0, -20),
                                   (600, 36))]}
    hud = canvas("SelectionCanvas", [
        {"name": "TopBand", "components": [rect((0.5, 1), (0, -60), (2600, 120)),
                                           image([0.03, 0.05, 0.03, 0.8], sliced=False)]},
        *drop_in(shadowed("Title", "CHOOSE YOUR SKIN", 48, (0, -60), (900, 64), GOLD, anchor=(0.5, 1)), 160),
        # 320 and 360 wide: on a 720-wide screen they keep clear of the BACK button on their left.
        label("Dino", "DILOPHOSAURUS", 24, (0, -148), (320, 32), GOLD, True, anchor=(0.5, 1)),
        label("SkinName", DILO_SKINS[0][1], 34, (0, -190), (360, 46), INK, True, anchor=(0.5, 1)),
        button("PrevButton", "<", (60, 0), [on(path, "DinoSelection", "PreviousButton")], size=(96, 120),
               font=56, anchor=(0, 0.5), color=BAR),
        button("NextButton", ">", (-60, 0), [on(path, "DinoSelection", "NextButton")], size=(96, 120),
               font=56, anchor=(1, 0.5), color=BAR),
        button("SelectButton", "SELECT", (0, 130), [on(path, "DinoSelection", "SelectButton")], size=(360, 86),
               font=40, anchor=(0.5, 0), first=True),
        # Below the title band, so a tall screen's narrow band keeps the title clear.
        button("BackButton", "BACK", (100, -170), [on(path, "DinoSelection", "BackButton")], size=(160, 60),
               anchor=(0, 1), color=GREY, font=24, back=True),
        label("Hint", "Use < and > to see each skin. More dinos wait in the shop.", 22, (0, 60), (660, 30), INK,
              anchor=(0.5, 0)),
        lock("LockImage1", 3),
        lock("LockImage2", 6),
    ])
    chooser = {"name": "DinoSelection", "components": [
        click_source(),
        {"type": "DinoSelection", "Dino": ["/Model" + cap for cap, _ in DILO_SKINS], "Cube": "/Cube",
         "Cube2": "/Cube2", "LockImage1": "/SelectionCanvas/LockImage1",
         "LockImage2": "/SelectionCanvas/LockImage2", "skinName": "/SelectionCanvas/SkinName",
         "skinNames": [name for _, name in DILO_SKINS]}]}
    return {"objects": common_objects() + world + [chooser, hud]}


# --- LevelSelection ----------------------------------------------------------------------

def level_cell(n):
    col, row = (n - 1) % 5, (n - 1) // 5
    x, y = (col - 2) * 128, 70 - row * 140
    path = "/LevelSelection"
    cell = {"name": "Level%d" % n, "components": [rect((0.5, 0.5), (x, y), (116, 116))],
            "children": [button("Button", str(n), (0, 0), [on(path, "LevelSelection", "Level%d" % n)],
                                size=(116, 116), color=TILE, font=48, first=n == 1)]}
    if n > 1:
        # A later sibling over the button: while active it takes the button's clicks.
        cell["children"].append({"name": "Lock", "components": [rect(stretch=True), image(LOCK_SOLID, raycast=True)],
                                 "children": [warning(label("Icon", "LOCKED", 18, (0, -36), (110, 24), RED, True)),
                                              label("Number", str(n), 40, (0, 8), (110, 56), [1, 1, 1, 0.35],
                                                    True)]})
    return cell


def level_selection_scene():
    path = "/LevelSelection"
    loading = blocker("LoadingPanel", color=[0.04, 0.07, 0.04, 0.97], children=[
        *shadowed("Title", "LOADING", 64, (0, 30), (700, 90), GOLD),
        label("Hint", "The forest stirs. Get ready to hunt.", 26, (0, -40), (700, 40)),
    ])
    grid = group("Grid", [level_cell(n) for n in range(1, 11)],
                 components=[tween_in("SCALE", (0.85, 0.85, 1), (1, 1, 1), time=0.4)])
    ui = canvas("LevelCanvas", [
        background(),
        *drop_in(shadowed("Title", "SELECT LEVEL", 52, (0, -70), (900, 70), GOLD, anchor=(0.5, 1)), 160),
        label("Hint", "Win a level to open the next one.", 24, (0, 190), (660, 34)),
        grid,
        button("BackButton", "BACK", (0, -200), [on(path, "LevelSelection", "BackButton")], size=(300, 64),
               color=GREY, back=True),
        loading,
    ])
    locks = {"Lock%d" % n: "/LevelCanvas/Grid/Level%d/Lock" % n for n in range(2, 11)}
    picker = {"name": "LevelSelection", "components": [
        click_source(), dict({"type": "LevelSelection", "LoadingPanel": "/LevelCanvas/LoadingPanel"}, **locks)]}
    return {"objects": common_objects() + [ui_camera(), picker, ui]}


# --- Menu --------------------------------------------------------------------------------

SHOP = "/MenuCanvas/Shop"
# Where each dinosaur stands in the shop, in front of the menu camera: x, y, z and its scale.
SHOP_STAND = [(0, 0.72, -4.5, 0.29), (0, 0.72, -4.5, 0.55), (0, 0.72, -4.5, 0.187)]
PRICES = [5000, 10000, 10000]


def gun_display(i):
    key, cap, title, blurb = DINOS[i]
    n = i + 1
    owned = group("Owned", [
        button("EquipButton", "Chose", (0, -150), [on(SHOP, "SelectionMenu", "OnEquipButton")], size=(300, 70),
               font=32, first=True),
        label("OwnedTag", "OWNED", 22, (0, -96), (300, 30), GOLD, True),
    ])
    buy = group("Buy", [
        button("BuyButton", "BUY  %d" % PRICES[i], (0, -150), [on(SHOP, "SelectionMenu", "OnBuyButton")],
               size=(300, 70), color=WARM, font=32, first=True),
        label("Price", "Price: %d coins" % PRICES[i], 22, (0, -96), (300, 30), GOLD, True),
    ], active=False)
    # The dinosaur itself stands in 3D behind the clear portrait, turning slowly on its spot
    # (SelectionVehicle); it goes with the display, so only the one on show is drawn.
    portrait = {"name": "Portrait", "components": [rect((0.5, 0.5), (0, 40), (300, 200))], "children": [
        label("Name", title, 30, (0, -100), (290, 40), INK, True)]}
    x, y, z, scale = SHOP_STAND[i]
    stand = {"name": "Model" + cap, "template": "menus/turntable/%s.json" % key, "position": [x, y, z],
             "rotation": [0, 150, 0], "scale": [scale, scale, scale], "components": [{"type": "SelectionVehicle"}]}
    info = group("Info", [portrait, label("Blurb", blurb, 22, (0, 195), (420, 30), INK)])
    return {"name": "Gun%d" % n, "active": n == 1, "components": [rect((0.5, 0.5), (0, 0), (440, 440))],
            "children": [info, owned, buy, stand]}


def shop_panel():
    # The watch-video button is the message box's child 1 (SelectionMenu shows and hides it
    # by that place), drawn over the box's middle.
    dialogue = blocker("Dialogue", children=[
        box("Box", (0, 0), (560, 300), children=[
            label("Text", "", 28, (0, 70), (500, 90), INK, True),
            button("CloseButton", "OK", (0, -108), [on(SHOP, "SelectionMenu", "OnCloseDialogueButton")],
                   size=(200, 56), color=GREY, font=24, back=True),
        ]),
        button("WatchVideoButton", "WATCH VIDEO  +2000", (0, -28), [on(SHOP, "SelectionMenu", "OnRewardedVideoButton")],
               size=(400, 64), color=WARM, font=26),
    ])
    pages = {"name": "Pages", "components": [rect((0.5, 0.5), (0, -5), (440, 450))], "children": [
        {"name": "Dinos", "components": [rect(stretch=True)], "children": [gun_display(i) for i in range(3)]},
        {"name": "Tips", "components": [rect((0.5, 0.5), (1655, 0), (600, 400))], "children": [
            label("Title", "HUNTING TIPS", 34, (0, 120), (560, 50), GOLD, True),
            *[label("Tip%d" % (i + 1), tip, 22, (0, 50 - 40 * i), (580, 30))
              for i, tip in enumerate(ui_writer.HUNTING_TIPS)]]},
        {"name": "Coins", "components": [rect((0.5, 0.5), (3310, 0), (600, 400))], "children": [
            label("Title", "EARN COINS", 34, (0, 120), (560, 50), GOLD, True),
            label("Line1", "Every level won pays 100 coins.", 22, (0, 50), (580, 30)),
            label("Line2", "A watched video pays 2000 coins.", 22, (0, 10), (580, 30))]},
    ]}
    screen = {"type": "SelectionMenu", "Name": "SELECTION_MENU",
              "guns": [SHOP + "/Pages/Dinos/Gun%d" % n for n in (1, 2, 3)],
              "coinsText": SHOP + "/CoinsBadge/Value", "dialogue": SHOP + "/Dialogue",
              "dialogueText": SHOP + "/Dialogue/Box/Text", "mainObject": SHOP + "/Pages",
              "tweenType": "TRANSLATE", "isLocal": True, "easeType": "easeOutQuad", "loopType": "none",
              "tweeningTime": 0.5}
    # No full-screen ground here: the camera's clear colour is the ground, so the dinosaur on
    # show (a 3D model) can be seen behind the panel.
    band = {"name": "Band", "components": [rect((0.5, 1), (0, -70), (2600, 140)),
                                           image([0.04, 0.07, 0.04, 0.9], sliced=False)]}
    return {"name": "Shop", "active": False, "components": [rect(stretch=True), screen], "children": [
        band,
        *shadowed("Title", "DINO SHOP", 48, (0, -70), (320, 64), GOLD, anchor=(0.5, 1)),
        coins_badge("CoinsBadge", "Value", (-20, -42)),
        label("Taps", "", 20, (-110, -112), (180, 26), GOLD, True, anchor=(1, 1)),
        pages,
        button("PrevButton", "<", (-280, 10), [on(SHOP, "SelectionMenu", "OnGunPrevButton")], size=(84, 110),
               font=52, color=BAR),
        button("NextButton", ">", (280, 10), [on(SHOP, "SelectionMenu", "OnGunNextButton")], size=(84, 110),
               font=52, color=BAR),
        # Above the start button's row, so a 720-wide screen keeps them apart.
        button("SwipeLeftButton", "PAGE >", (-110, 150), [on(SHOP, "SelectionMenu", "SwipeLeft")], size=(150, 48),
               anchor=(1, 0), color=GREY, font=20),
        button("SwipeRightButton", "< PAGE", (110, 150), [on(SHOP, "SelectionMenu", "SwipeRight")],
               size=(150, 48), anchor=(0, 0), color=GREY, font=20),
        # Under BACK, clear of the dinosaur's line, which the banners' strip moves down too.
        button("VideoButton", "FREE COINS", (130, -140), [on(SHOP, "SelectionMenu", "OnRewardedVideoButton")],
               size=(220, 48), anchor=(0, 1), color=WARM, font=22),
        button("StartMissionButton", "START MISSION", (0, 60), [on(SHOP, "SelectionMenu", "OnStartMissionButton")],
               size=(380, 80), anchor=(0.5, 0), font=36),
        button("BackButton", "BACK", (100, -42), [on(SHOP, "SelectionMenu", "OnBackButton")], size=(160, 56),
               anchor=(0, 1), color=GREY, font=24, back=True),
        # Every tap in the shop flies a coin into the coin counter and counts it.
        {"name": "CoinTaps", "components": [rect(stretch=True), {"type": "GenerateCoin",
                                                                  "Target": SHOP + "/CoinsBadge/Coin",
                                                                  "Score": SHOP + "/Taps"}]},
        dialogue,
    ]}


LEVEL_PANEL = "/MenuCanvas/LevelPanel"
TILE_SCALE = [1.816087, 2.830868, 4.150995]


def level_tile(n):
    col, row = (n - 1) % 5, (n - 1) // 5
    x, y = (col - 2) * 128, 60 - row * 136
    undo = [1 / TILE_SCALE[0], 1 / TILE_SCALE[1], 1]
    face = {"name": "Face", "scale": undo, "components": [rect((0.5, 0.5), (0, 0), (108, 108))],
            "children": [label("Number", str(n), 44, (0, 6), (100, 60), INK, True),
                         label("Caption", "LEVEL", 14, (0, -34), (100, 20), GOLD, True)]}
    # Opaque, with a dim number of its own: the face's LEVEL would show through under LOCKED.
    lock = {"name": "Lock", "active": False, "scale": undo,
            "components": [rect((0.5, 0.5), (0, 0), (108, 108)), image(LOCK_SOLID)],
            "children": [label("Number", str(n), 44, (0, 6), (100, 60), [1, 1, 1, 0.35], True),
                         warning(label("Icon", "LOCKED", 16, (0, -35), (100, 22), RED, True))]}
    return {"name": str(n), "scale": TILE_SCALE,
            "components": [rect((0.5, 0.5), (x, y), (60, 38)), image(TILE, raycast=True),
                           press([on(LEVEL_PANEL, "LevellSelection", "OnLevelButton", n)], first=n == 1),
                           {"type": "LevelItem"}],
            "children": [face, lock]}


def level_panel():
    screen = {"type": "LevellSelection", "Name": "LEVEL_SELECTION",
              "levelsSniper": [LEVEL_PANEL + "/Tiles/%d" % n for n in range(1, 11)],
              "playButton": LEVEL_PANEL + "/PlayButton"}
    return {"name": "LevelPanel", "active": False, "components": [rect(stretch=True), screen], "children": [
        background(),
        *shadowed("Title", "LEVELS", 48, (0, -70), (700, 64), GOLD, anchor=(0.5, 1)),
        label("Hint", "Pick an open level, then play.", 24, (0, 190), (660, 34)),
        group("Tiles", [level_tile(n) for n in range(1, 11)]),
        button("PlayButton", "PLAY", (0, 70), [on(LEVEL_PANEL, "LevellSelection", "OnPlayButton")],
               size=(320, 76), anchor=(0.5, 0), font=36, active=False),
        button("BackButton", "BACK", (100, -42), [on(LEVEL_PANEL, "LevellSelection", "OnBackButton")],
               size=(160, 56), anchor=(0, 1), color=GREY, font=24, back=True),
    ]}


def indicator(name, caption, pos, handler, value_name=None, image_name=None):
    kids = [label("Caption", caption, 22, (-110, 0), (200, 40), INK, True, align="MiddleLeft")]
    if value_name:
        kids.append(label(value_name, "", 24, (90, 0), (200, 40), GOLD, True))
    if image_name:
        kids.append({"name": image_name, "components": [rect((0.5, 0.5), (90, 0), (96, 40)),
                                                        {"type": "Image", "sprite": "menus/sprites/on.json",
                                                         "color": [1, 1, 1, 1], "raycastTarget": False}]})
    return {"name": name, "components": [rect((0.5, 0.5), pos, (460, 60)), image(BAR, raycast=True),
                                         press([on("/MenuCanvas/MainPanel/Settings", "SettingsMenu", handler)])],
            "children": kids}


def settings_panel():
    base = "/MenuCanvas/MainPanel/Settings"
    comp = {"type": "SettingsMenu", "controllerText": base + "/Box/Controls/Value",
            "modeText": base + "/Box/Mode/Value", "onSprite": "menus/sprites/on.json",
            "offSprite": "menus/sprites/off.json", "soundImage": base + "/Box/Sound/State",
            "musicImage": base + "/Box/Music/State"}
    return blocker("Settings", components=[comp], children=[box("Box", (0, 0), (560, 600), children=[
        *shadowed("Title", "SETTINGS", 42, (0, 240), (500, 60), GOLD),
        indicator("Sound", "SOUND", (0, 120), "OnSoundIndicatorButton", image_name="State"),
        indicator("Music", "MUSIC", (0, 50), "OnMusicIndicatorButton", image_name="State"),
        indicator("Controls", "CONTROLS", (0, -20), "OnControlsIndicatorButton", value_name="Value"),
        indicator("Mode", "MODE", (0, -90), "OnModeIndicatorButton", value_name="Value"),
        button("MoreButton", "MORE SETTINGS", (0, -166), [on("/MenuCanvas/GameSettings", "SettingsScreen", "Open")],
               size=(360, 56), font=24),
        button("MenuButton", "MENU", (-120, -240), [on(base, "SettingsMenu", "OnMenuButton"),
                                                    on("/MenuCanvas/MainPanel", "MainMenu", "OnSettingsButton")],
               size=(200, 60), color=GREY, font=24),
        button("BackButton", "DONE", (120, -240), [on(base, "SettingsMenu", "OnBackButton"),
                                                   on("/MenuCanvas/MainPanel", "MainMenu", "OnSettingsButton")],
               size=(200, 60), font=24, back=True),
    ])])


def main_panel():
    p = "/MenuCanvas/MainPanel"
    top_bar = {"name": "TopBar", "components": [rect((0.5, 1), (0, -40), (660, 56)), image(BAR),
                                                {"type": "UITopBar", "score": p + "/TopBar/Score",
                                                 "coins": p + "/TopBar/Coins", "Health": p + "/TopBar/Health"}],
               # Each caption's box ends where its value's begins, so larger text pushes the
               # value along instead of running into it.
               "children": [label("ScoreCaption", "SCORE", 16, (-275, 0), (90, 24), GOLD, True),
                            label("Score", "0", 24, (-172, 0), (106, 30), INK, True, align="MiddleLeft"),
                            label("CoinsCaption", "COINS", 16, (-62, 0), (90, 24), GOLD, True),
                            label("Coins", "0", 24, (41, 0), (106, 30), INK, True, align="MiddleLeft"),
                            label("HealthCaption", "HEALTH", 16, (151, 0), (90, 24), GOLD, True),
                            label("Health", "0", 24, (246, 0), (90, 30), INK, True, align="MiddleLeft")]}
    screen = {"type": "MainMenu", "Name": "MAIN_MENU", "settingsObject": p + "/Settings"}
    return {"name": "MainPanel", "components": [rect(stretch=True), screen], "children": [
        background(title_band=False),
        top_bar,
        *drop_in(shadowed("Title", "SAUR HUNT", 84, (0, 150), (900, 110), GOLD), 300),
        grow_in(button("PlayButton", "PLAY", (0, 30), [on(p, "MainMenu", "OnPlayButton")], size=(360, 86), font=42,
                       first=True)),
        button("LevelsButton", "LEVELS", (-92, -64), [on("/MenuCanvas", "UIManager", "Show", 6)], size=(176, 60),
               font=24),
        button("SettingsButton", "SETTINGS", (92, -64), [on(p, "MainMenu", "OnSettingsButton")], size=(176, 60),
               color=GREY, font=24),
        button("MoreGamesButton", "MORE GAMES", (-92, -140), [on(p, "MainMenu", "OnMoreGamesbutton")],
               size=(176, 60), color=WARM, font=22),
        button("RateButton", "RATE US", (92, -140), [on(p, "MainMenu", "OnRateUsButton")], size=(176, 60),
               color=WARM, font=22),
        settings_panel(),
    ]}


def menu_scene():
    ui = canvas("MenuCanvas", [main_panel(), shop_panel(), level_panel(),
                               settings_screen("/MenuCanvas/GameSettings", screen_button)],
                components=[{"type": "UIManager", "UI_LIST": ["./MainPanel", "./Shop", "./LevelPanel"]}])
    light = {"name": "Directional Light", "rotation": [40, -30, 0],
             "components": [{"type": "Light", "color": [1, 0.95, 0.85, 1], "intensity": 1.1}]}
    return {"objects": common_objects() + [ui_camera(), light, ui]}


# --- The widget stack ----------------------------------------------------------------------

def widget_tweens(slide=False):
    """Widgets pop in from small (or slide up from below) and shrink away."""
    still = {"Time": 0.35, "From": [0, 0, 0], "To": [0, 0, 0]}
    return {"sPosition": {"Time": 0.4, "From": [0.5, -0.5, 0], "To": [0.5, 0.5, 0]} if slide else still,
            "sRotation": still,
            "sScale": {"Time": 0.35, "From": [0.2, 0.2, 1], "To": [1, 1, 1]},
            "ePosition": [0.5, -0.5, 0], "eRotation": [0, 0, 0], "eScale": [0.2, 0.2, 1],
            "IsPosition": slide, "IsScale": not slide, "IsRotation": False, "TweenType": "easeOutBack"}


def widget(name, widget_type, title, size, buttons, extra_fields=None, slide=False, body=(), keys_close=False,
           modal=False):
    """A widget template: a centred box with a title and its buttons; the widget's own
    handlers are added in code, so the buttons carry no bindings. A close button is what
    Escape / the gamepad's B press; with `keys_close` the widget wants Space for itself, so
    its close button is left out of the focus (Escape still closes it). A `modal` widget dims
    and covers the whole screen behind its box, so nothing under it can be pressed."""
    w, h = size
    kids = []
    if modal:
        kids.append({"name": "Backdrop", "components": [rect((0.5, 0.5), (0, 0), (4000, 4000)),
                                                        image(DIM, sliced=False, raycast=True)]})
        kids.append({"name": "Box", "components": [rect(stretch=True), image(BOX)]})
    kids += shadowed("Title", title, 36, (0, h / 2 - 44), (w - 40, 50), GOLD) + list(body)
    fields = {}
    for i, (field, (child, caption, pos, color)) in enumerate(buttons.items()):
        closes = field == "m_closeButton"
        kids.append(button(child, caption, pos, [], size=(min(w - 60, 300), 58), color=color, font=24,
                           back=closes, navigable=not (closes and keys_close), first=i == 0))
        fields[field] = "./" + child
    fields.update(extra_fields or {})
    comp = dict({"type": widget_type}, **fields)
    return {"name": name, "components": [rect((0.5, 0.5), (0, 0), size), image(BOX, raycast=True),
                                         {"type": "CanvasGroup"}, comp,
                                         {"type": "WidgetTween", "TweenData": widget_tweens(slide)}],
            "children": kids}


def widget_templates():
    return {
        "main_menu": widget("wMainMenu", "wMainMenu", "MORE TO DO", (480, 300), {
            "m_settingButton": ("SettingButton", "SETTINGS", (0, 20), GREEN),
            "m_miniGameButton": ("MiniGameButton", "MINI GAME", (0, -60), WARM)}),
        "setting": widget("wSetting", "wSetting", "SETTINGS", (460, 420), {
            "m_audioButton": ("AudioButton", "AUDIO", (0, 100), GREEN),
            "m_gameButton": ("GameButton", "GAME", (0, 30), GREEN),
            "m_saveButton": ("SaveButton", "SAVE CHANGES", (0, -40), WARM),
            "m_closeButton": ("CloseButton", "CLOSE", (0, -140), GREY)}),
        "audio": widget("wAudioSettings", "wAudioSettings", "AUDIO", (420, 260), {
            "m_closeButton": ("CloseButton", "CLOSE", (0, -70), GREY)},
            body=[label("Hint", "Sound and music live in the menu's settings.", 20, (0, 20), (380, 60))]),
        "game": widget("wGameSettings", "wGameSettings", "GAME", (420, 260), {
            "m_closeButton": ("CloseButton", "CLOSE", (0, -70), GREY)},
            body=[label("Hint", "Controls and difficulty: see the settings.", 20, (0, 20), (380, 60))]),
        "save": widget("wSaveChanges", "wSaveChanges", "SAVE CHANGES?", (440, 260), {
            "m_yesButton": ("YesButton", "YES", (0, -10), GREEN),
            "m_noButton": ("NoButton", "NO", (0, -80), GREY)}),
        "mini_game": widget("wMiniGame", "wMiniGame", "LUCKY NUMBER", (460, 300), {
            "m_closeButton": ("CloseButton", "CLOSE", (0, -90), GREY)}, slide=True, keys_close=True, modal=True,
            extra_fields={"m_numberText": "./Number"},
            body=[label("Hint", "Press Space for your lucky number.", 22, (0, 44), (420, 40)),
                  label("Number", "", 30, (0, -12), (420, 44), GOLD, True)]),
    }


WIDGET_KINDS = [("MainMenu", "main_menu", True), ("Setting", "setting", True), ("AudioSetting", "audio", False),
                ("GameSetting", "game", False), ("SaveSetting", "save", False), ("MiniGame", "mini_game", True)]


def widget_database():
    return {"database": [{"Id": kind, "perfabPath": "widgets/%s.json" % file, "PoolOnLoad": pool}
                         for kind, file, pool in WIDGET_KINDS]}


def widgets_scene():
    """The extras screen, reached from the main menu: the widget stack over its own canvas,
    which starts with the main-menu widget. The manager lives for the whole run (a second
    visit's manager removes itself), so the widget loader sits on an object of its own."""
    ui = canvas("WidgetCanvas", [
        background(),
        *shadowed("Title", "EXTRAS", 52, (0, -70), (900, 70), GOLD, anchor=(0.5, 1)),
        scene_link("BackButton", "BACK", (100, -60), "/WidgetCanvas/BackButton", "MainMenu", back=True,
                   size=(160, 60), anchor=(0, 1), color=GREY, font=24),
    ], order=2)
    ui["tag"] = "Parent"
    return {"objects": [ui_camera(), ui,
                        {"name": "WidgetManager", "components": [{"type": "WidgetManager"}]},
                        {"name": "MainMenuWidget", "components": [{"type": "LoadMainMenuWidget"}]}]}


# --- Small assets ------------------------------------------------------------------------

def coin_template():
    return {"name": "coin", "components": [rect((0.5, 0.5), (0, 0), (40, 40)), image(GOLD)],
            "children": [label("Mark", "$", 26, (0, 0), (40, 40), DARK_INK, True)]}


def switch_texture(on):
    """A 48 x 20 switch: a rounded track with its knob right (on, green) or left (off, grey)."""
    track = (76, 150, 60, 255) if on else (90, 94, 86, 255)
    knob_x = 38 if on else 10

    def pixel(x, y):
        cx = min(max(x, 10), 37)
        inside_track = (x - cx) ** 2 + (y - 9.5) ** 2 <= 90
        if (x - knob_x) ** 2 + (y - 9.5) ** 2 <= 49:
            return (245, 240, 220, 255)
        return track if inside_track else (0, 0, 0, 0)
    return png(48, 20, pixel)


def main():
    for key, cap, _, _ in DINOS:
        write("menus/turntable/%s.controller.json" % key, turntable_controller(key, cap))
        write("menus/turntable/%s.json" % key, turntable_model(key, cap))
    for i in range(len(DILO_SKINS)):
        write(skin_material_path(i), skin_material(i))
    write_bytes("menus/textures/on.png", switch_texture(True))
    write_bytes("menus/textures/off.png", switch_texture(False))
    write("menus/sprites/on.json", {"texture": "menus/textures/on.png", "rect": [0, 0, 48, 20]})
    write("menus/sprites/off.json", {"texture": "menus/textures/off.png", "rect": [0, 0, 48, 20]})
    write("menus/coin.json", coin_template())
    for name, template in widget_templates().items():
        write("widgets/%s.json" % name, template)
    write("widgets/WidgetDatabase.json", widget_database())
    write("scenes/Widgets.json", widgets_scene())
    write("scenes/MainMenu.json", main_menu_scene())
    write("scenes/DinoSelection.json", dino_selection_scene())
    write("scenes/LevelSelection.json", level_selection_scene())
    write("scenes/Menu.json", menu_scene())


if __name__ == "__main__":
    main()

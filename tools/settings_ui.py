"""The settings screen, shared by the main menu (tools/gen_menus_ui.py) and the pause screen
(tools/gen_flow_ui.py): one row a setting of GameSettings' table (game/core/game_settings.cpp),
each a caption, a slider and its value in words (SettingsRow fills in the slider's range and
the words from the table). The rows here follow the table's order; a test keeps the two the
same.

The box is 620 canvas units wide and at most 620 high (ten rows), so it fits a 1280 x 720
canvas, a phone held upright (720 units across) and a wide 1200 x 500 window (620 units
high).
"""
from ui_writer import INK, image, label, on, rect, shadowed

# (entry in the table, caption). The screen lists the settings the game puts into force; the
# bindings are settings.json's.
ROWS = [("quality", "QUALITY"), ("masterVolume", "VOLUME"), ("textSize", "TEXT SIZE"), ("palette", "COLOURS"),
        ("run", "RUN KEY"), ("ads", "ADS"), ("soundCues", "SOUND CUES"), ("longerClock", "LONGER CLOCK"),
        ("slowerEnemies", "SLOWER ENEMIES"), ("aimHelp", "AIM HELP")]
DIM = [0.02, 0.04, 0.02, 0.78]
BOX = [0.11, 0.18, 0.11, 0.97]
ROW = [0.16, 0.25, 0.15, 0.92]
TRACK = [0.05, 0.07, 0.05, 1]
FILL = [0.98, 0.80, 0.30, 1]
HANDLE = [0.96, 0.94, 0.86, 1]
GREY = [0.34, 0.37, 0.33, 1]
GOLD = [0.98, 0.80, 0.30, 1]
ROW_STEP = 42
BOX_SIZE = (620, 200 + ROW_STEP * len(ROWS))


def row(base, name, caption, y, first):
    path = "%s/Box/%s" % (base, name)
    slider = {"name": "Slider",
              "components": [rect((0.5, 0.5), (30, 0), (160, 22)), image(TRACK, raycast=True),
                             {"type": "Slider", "minValue": 0, "maxValue": 1, "wholeNumbers": True,
                              "fillRect": path + "/Slider/Fill", "handleRect": path + "/Slider/Handle",
                              **({"focusFirst": True} if first else {})}],
              "children": [{"name": "Fill", "components": [rect(stretch=True), image(FILL)]},
                           {"name": "Handle", "components": [rect((0, 0), (0, 0), (14, 8)), image(HANDLE)]}]}
    return {"name": name,
            "components": [rect((0.5, 0.5), (0, y), (580, 38)), image(ROW),
                           {"type": "SettingsRow", "setting": name, "slider": path + "/Slider",
                            "valueText": path + "/Value", "messageText": base + "/Box/Message"}],
            "children": [label("Caption", caption, 20, (-175, 0), (220, 34), INK, True, align="MiddleLeft"),
                         slider,
                         label("Value", "", 20, (200, 0), (170, 34), GOLD, True, align="MiddleRight")]}


def settings_screen(base, button):
    """The screen, inactive, at `base` (its path as the handlers name it); `button(name,
    caption, pos, handlers, size, color, back)` draws a button in its caller's look."""
    w, h = BOX_SIZE
    rows = [row(base, name, caption, h / 2 - 100 - i * ROW_STEP, i == 0) for i, (name, caption) in enumerate(ROWS)]
    close = [on(base, "SettingsScreen", "Close")]
    box = {"name": "Box", "components": [rect((0.5, 0.5), (0, 0), BOX_SIZE), image(BOX)],
           "children": [*shadowed("Title", "SETTINGS", 38, (0, h / 2 - 40), (w - 40, 50), GOLD)] + rows + [
               label("Message", "", 16, (0, -h / 2 + 86), (w - 40, 22), INK),
               button("ResetButton", "RESET CONTROLS", (-145, -h / 2 + 42),
                      [on(base, "SettingsScreen", "ResetControls")], (270, 52), GREY, False),
               button("BackButton", "BACK", (145, -h / 2 + 42), close, (240, 52), GREY, True)]}
    return {"name": "GameSettings", "active": False,
            "components": [rect(stretch=True), image(DIM, sliced=False, raycast=True),
                           {"type": "SettingsScreen", "messageText": base + "/Box/Message"}],
            "children": [box]}

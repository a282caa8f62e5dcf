"""The settings screen, shared by the main menu (tools/gen_menus_ui.py) and the pause screen
(tools/gen_flow_ui.py), on two pages. The settings page has one row a setting of
GameSettings' table (game/core/game_settings.cpp), each a caption, a slider and its value in
words (SettingsRow fills in the slider's range and the words from the table). Its CONTROLS
button turns to the controls page: one row an action of the controls table that can be bound
(game/core/controls_table.cpp), each a caption, its key and its pad button (BindingRow fills in
the captions and the keys from the tables). The rows here follow the tables' order; a test
keeps them the same.

The box is 620 canvas units wide and at most 620 high (ten rows), so it fits a 1280 x 720
canvas, a phone held upright (720 units across) and a wide 1200 x 500 window (620 units
high).
"""
from ui_writer import INK, image, label, on, rect, shadowed, text

# (entry in the table, caption). The settings page lists the settings the game puts into
# force but the bindings, which have the controls page.
ROWS = [("quality", "QUALITY"), ("masterVolume", "VOLUME"), ("textSize", "TEXT SIZE"), ("palette", "COLOURS"),
        ("run", "RUN KEY"), ("ads", "ADS"), ("soundCues", "SOUND CUES"), ("longerClock", "LONGER CLOCK"),
        ("slowerEnemies", "SLOWER ENEMIES"), ("aimHelp", "AIM HELP")]
DIM = [0.02, 0.04, 0.02, 0.78]
BOX = [0.11, 0.18, 0.11, 1.0]
ROW = [0.16, 0.25, 0.15, 0.92]
TRACK = [0.05, 0.07, 0.05, 1]
FILL = [0.98, 0.80, 0.30, 1]
HANDLE = [0.96, 0.94, 0.86, 1]
GREY = [0.34, 0.37, 0.33, 1]
GOLD = [0.98, 0.80, 0.30, 1]
ROW_STEP = 42
BOX_SIZE = (620, 200 + ROW_STEP * len(ROWS))
# (row name, key binding, pad binding): the bindable actions of ControlsTable, in its order.
BINDINGS = [("forward", "key.forward", ""), ("back", "key.back", ""), ("left", "key.left", ""),
            ("right", "key.right", ""), ("run", "key.run", ""), ("jump", "key.jump", "pad.jump"),
            ("crouch", "key.crouch", ""), ("growl", "key.growl", "pad.growl"), ("attack", "", "pad.attack")]
BINDING_STEP = 42
CONTROLS_SIZE = (620, 224 + BINDING_STEP * len(BINDINGS))
CELL = (180, 34)
KEY_X, PAD_X = 0, 190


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


def cell(path, name, x, handler, first):
    """A key or pad cell of a binding row: a button when `handler` is given (the row's
    binding), else a plain label (what the action is fixed to)."""
    words = {"name": "Label",
             "components": [rect(stretch=True), text("", 18 if handler else 15, GOLD if handler else INK, True)]}
    if not handler:
        return {"name": name, "components": [rect((0.5, 0.5), (x, 0), CELL)], "children": [words]}
    press = {"type": "Button", "onClick": [on(path, "BindingRow", handler)]}
    if first:
        press["focusFirst"] = True
    return {"name": name, "components": [rect((0.5, 0.5), (x, 0), CELL), image(TRACK, raycast=True), press],
            "children": [words]}


def binding_row(base, name, key, pad, y, first):
    path = "%s/Controls/%s" % (base, name)
    return {"name": name,
            "components": [rect((0.5, 0.5), (0, y), (580, 38)), image(ROW),
                           {"type": "BindingRow", "keySetting": key, "padSetting": pad,
                            "captionText": path + "/Caption", "keyText": path + "/Key/Label",
                            "padText": path + "/Pad/Label", "messageText": base + "/Controls/Message"}],
            "children": [label("Caption", "", 20, (-190, 0), (180, 34), INK, True),
                         cell(path, "Key", KEY_X, "ChooseKey" if key else "", first and bool(key)),
                         cell(path, "Pad", PAD_X, "ChoosePad" if pad else "", False)]}


def controls_page(base, button):
    w, h = CONTROLS_SIZE
    top = h / 2 - 124
    rows = [binding_row(base, name, key, pad, top - i * BINDING_STEP, i == 0)
            for i, (name, key, pad) in enumerate(BINDINGS)]
    return {"name": "Controls", "active": False, "components": [rect((0.5, 0.5), (0, 0), CONTROLS_SIZE), image(BOX)],
            "children": [*shadowed("Title", "CONTROLS", 38, (0, h / 2 - 40), (w - 40, 50), GOLD),
                         label("KeyHead", "KEY", 16, (KEY_X, h / 2 - 86), CELL, INK, True),
                         label("PadHead", "PAD", 16, (PAD_X, h / 2 - 86), CELL, INK, True)] + rows + [
                label("Message", "", 16, (0, -h / 2 + 86), (w - 40, 22), INK),
                button("ResetButton", "RESET CONTROLS", (-145, -h / 2 + 42),
                       [on(base, "SettingsScreen", "ResetControls")], (270, 52), GREY, False),
                button("BackButton", "BACK", (145, -h / 2 + 42), [on(base, "SettingsScreen", "ShowSettings")],
                       (240, 52), GREY, True)]}


def settings_screen(base, button):
    """The screen, inactive, at `base` (its path as the handlers name it); `button(name,
    caption, pos, handlers, size, color, back)` draws a button in its caller's look."""
    w, h = BOX_SIZE
    rows = [row(base, name, caption, h / 2 - 100 - i * ROW_STEP, i == 0) for i, (name, caption) in enumerate(ROWS)]
    close = [on(base, "SettingsScreen", "Close")]
    box = {"name": "Box", "components": [rect((0.5, 0.5), (0, 0), BOX_SIZE), image(BOX)],
           "children": [*shadowed("Title", "SETTINGS", 38, (0, h / 2 - 40), (w - 40, 50), GOLD)] + rows + [
               label("Message", "", 16, (0, -h / 2 + 86), (w - 40, 22), INK),
               button("ControlsButton", "CONTROLS", (-145, -h / 2 + 42),
                      [on(base, "SettingsScreen", "ShowControls")], (270, 52), GREY, False),
               button("BackButton", "BACK", (145, -h / 2 + 42), close, (240, 52), GREY, True)]}
    return {"name": "GameSettings", "active": False,
            "components": [rect(stretch=True), image(DIM, sliced=False, raycast=True),
                           {"type": "SettingsScreen", "messageText": base + "/Box/Message",
                            "settingsPage": base + "/Box", "controlsPage": base + "/Controls",
                            "controlsMessageText": base + "/Controls/Message"}],
            "children": [box, controls_page(base, button)]}

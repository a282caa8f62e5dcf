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
left, prey bar top centre, level timer top right, controls along the bottom).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui_writer import INK, image, label, on, rect, shadowed, text, write  # noqa: E402

DIM = [0.02, 0.04, 0.02, 0.62]
BOX = [0.10, 0.16, 0.10, 0.94]
BAR = [0.16, 0.24, 0.15, 0.86]
GOLD = [0.98, 0.80, 0.30, 1]
RED = [0.92, 0.36, 0.28, 1]
BUTTON = [0.30, 0.52, 0.24, 1]
BUTTON_WARM = [0.78, 0.46, 0.16, 1]
BUTTON_GREY = [0.36, 0.38, 0.34, 1]


def button(name, caption, pos, handlers, size=(280, 64), color=BUTTON, first=False):
    """An overlay's button; `first` is where the keyboard / gamepad focus starts when the
    overlay shows (the overlays' buttons are reached with the arrows and Enter)."""
    press = {"type": "Button", "onClick": handlers}
    if first:
        press["focusFirst"] = True
    return {"name": name,
            "components": [rect((0.5, 0.5), pos, size), image(color, raycast=True), press],
            "children": [{"name": "Label", "components": [rect(stretch=True), text(caption, 28, INK, True)]}]}


def overlay(name, screen, title, title_color, box_size, children, components=(), active=False):
    """A full-screen dimmer (it takes every click, so nothing under it is pressed) holding a
    centred box with a title."""
    w, h = box_size
    box = {"name": "Box", "components": [rect((0.5, 0.5), (0, 0), box_size), image(BOX)],
           "children": shadowed("Title", title, 40, (0, h / 2 - 52), (w - 40, 56), title_color) + children}
    comps = [rect(stretch=True), image(DIM, sliced=False, raycast=True)]
    if screen is not None:
        comps.append(screen)
    comps.extend(components)
    return {"name": name, "active": active, "components": comps, "children": [box]}


PANEL_PATH = "./Panel"


def in_play():
    """The in-play screen: the level clock, the pause button and the objective's help box."""
    clock = {"name": "Clock", "components": [rect((1, 1), (-16, -66), (160, 52), pivot=(1, 1)), image(BAR)],
             "children": [label("Caption", "TIME", 14, (0, 15), (150, 18), GOLD, True),
                          label("Value", "500.00", 26, (0, -7), (150, 32), INK, True)]}
    pause = {"name": "PauseButton",
             "components": [rect((1, 1), (-16, -128), (64, 64), pivot=(1, 1)), image(BAR, raycast=True),
                            # Left out of the focus: while playing, Space and the arrows are the
                            # dinosaur's (Escape asks to quit).
                            {"type": "Button", "navigable": False,
                             "onClick": [on(PANEL_PATH, "GamePlayPanel", "PauseButton"),
                                         on("./InPlay", "GamePlayUI", "OnPauseButton")]}],
             "children": [{"name": "Label", "components": [rect(stretch=True), text("II", 30, INK, True)]}]}
    help_box = {"name": "Help",
                "components": [rect((0.5, 1), (0, -208), (640, 96), pivot=(0.5, 1)), image(BAR)],
                "children": [{"name": "Text", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-32, -20]},
                    text("Objective: ", 24, INK, False, "MiddleLeft")]}]}
    return {"name": "InPlay",
            "components": [rect(stretch=True), {"type": "GamePlayUI", "Name": "GAME_PLAY"}],
            "children": [clock, pause, help_box]}


def pause_overlay():
    resume = [on("./Pause", "GamePause", "OnResumeButton"), on(PANEL_PATH, "GamePlayPanel", "ResumeButton")]
    return overlay("Pause", {"type": "GamePause", "Name": "PAUSE"}, "PAUSED", INK, (560, 420), [
        label("Hint", "The hunt waits for you.", 22, (0, 90), (500, 32)),
        button("ResumeButton", "RESUME", (0, 14), resume, first=True),
        button("RestartButton", "RESTART", (0, -66), [on(PANEL_PATH, "GamePlayPanel", "RestartButton")],
               color=BUTTON_WARM),
        button("HomeButton", "HOME", (0, -146), [on(PANEL_PATH, "GamePlayPanel", "HomeButton")], color=BUTTON_GREY),
    ])


def fail_overlay():
    slider = {"name": "HealthSlider",
              "components": [rect((0.5, 0.5), (40, 62), (400, 24)), image([0.05, 0.07, 0.05, 1]),
                             {"type": "Slider", "minValue": 0, "maxValue": 100, "wholeNumbers": True, "value": 0,
                              "interactable": False, "fillRect": "./Fail/Box/HealthSlider/Fill"}],
              "children": [{"name": "Fill", "components": [rect(stretch=True), image(RED)]}]}
    screen = {"type": "GameOver", "Name": "GAME_OVER", "dialogueText": "./Fail/Box/Reason",
              "dialogueTextHealth": "./Fail/Box/HealthCaption", "healthSlider": "./Fail/Box/HealthSlider",
              "PlayerHealth": "/DinoHud/HealthBack/HealthBar"}
    # The continue is paid by a rewarded video: the button starts it, and only a video
    # watched to its end continues.
    cont = [on("./Fail", "GameOver", "OnRewardedVideoButtonHealth")]
    return overlay("Fail", screen, "LEVEL FAILED", RED, (600, 500), [
        label("Reason", "Out of time, or out of health.", 22, (0, 128), (540, 30)),
        label("HealthCaption", "HEALTH", 18, (-210, 62), (110, 24), GOLD, True),
        slider,
        button("ContinueButton", "CONTINUE +30 s", (0, -14), cont, size=(400, 64), color=BUTTON_WARM),
        button("RestartButton", "RESTART", (-106, -110), [on(PANEL_PATH, "GamePlayPanel", "RestartButton")],
               size=(200, 64)),
        button("HomeButton", "HOME", (106, -110), [on(PANEL_PATH, "GamePlayPanel", "HomeButton")], size=(200, 64),
               color=BUTTON_GREY),
        label("VideoHint", "Watch a video: full health and 30 more seconds.", 16, (0, -190), (560, 24)),
    ])


def complete_overlay(screen_type):
    rows = []
    for i, (caption, name, value) in enumerate([("TIME", "TimeValue", "00:00"), ("SCORE", "ScoreValue", "0"),
                                                ("COINS", "CoinsValue", "0")]):
        y = 50 - i * 46
        rows.append(label(caption.title() + "Caption", caption, 22, (-120, y), (200, 36), GOLD, True,
                          align="MiddleLeft"))
        rows.append(label(name, value, 28, (110, y), (220, 36), INK, True, align="MiddleRight"))
    main = {"name": "Main", "components": [rect(stretch=True)], "children": rows}
    des = {"name": "Description", "active": False, "components": [rect(stretch=True)],
           "children": [label("Text", "Well hunted! Every prey of the level is eaten.", 24, (0, 20), (520, 120))]}
    screen = {"type": screen_type, "Name": "LEVEL_COMPLETE", "completionTime": "./Complete/Box/Main/TimeValue",
              "scoreUI": "./Complete/Box/Main/ScoreValue", "coinsUI": "./Complete/Box/Main/CoinsValue",
              "MainScreen": "./Complete/Box/Main", "Des": "./Complete/Box/Description"}
    return overlay("Complete", screen, "LEVEL COMPLETE", GOLD, (600, 460), [
        label("Reward", "+100 coins", 22, (0, 110), (400, 30), GOLD),
        main, des,
        button("NextButton", "NEXT", (0, -108), [on(PANEL_PATH, "GamePlayPanel", "NextButton")], size=(400, 60),
               first=True),
        button("ContinueButton", "CONTINUE", (-106, -180), [on("./Complete", screen_type, "OnContinueButton")],
               size=(200, 56), color=BUTTON_WARM),
        button("HomeButton", "HOME", (106, -180), [on(PANEL_PATH, "GamePlayPanel", "HomeButton")], size=(200, 56),
               color=BUTTON_GREY),
    ])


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
                         quit_overlay()]}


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


if __name__ == "__main__":
    main()

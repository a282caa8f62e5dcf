// The command line of a run: its options, read from the arguments.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_plan.h"

namespace saurhunt {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool printControls = false;  // print the controls table (README.md's) and stop
    std::string scene;           // empty: the first scene of the build list
    long long frames = -1;       // -1: until quit (headless: 600)
    float dt = 1.0f / 60.0f;     // headless frame time
    uint32_t seed = 1;
    bool seedGiven = false;
    std::string saveDir;  // empty: the default save folder
    std::string script;
    std::string dump;
    std::string log;
    std::string screenshot;
    std::string assets;  // empty: the built-in assets folder
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;      // windowed runs: wait for the display's refresh
    int maxFps = 0;         // windowed runs: frames per second at most (0: the display's rate, else 60)
    std::string quality;    // windowed runs: "low", "medium" or "high" (empty: the platform's default)
    std::string ads;        // "on" or "off" for this run (empty: the "ads" setting)
    std::string record;     // write every outside input of the run to this file
    std::string replay;     // play a recording back headless
    AutoplayPlan autoplay;  // the bot plays, from the main menu on
    std::vector<std::string> settings;  // --set NAME=VALUE: settings for this run only
};

// Fills `out` from the command line; returns a message naming the bad option, if any.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out);
std::string UsageText();

}  // namespace saurhunt

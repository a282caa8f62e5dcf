// The game's registration list: every component class and state behaviour the game runs.
#pragma once

// Makes every class of the game known by name to scenes, templates, animator controllers,
// scripts and the dump. The composition root (app/main.cpp) calls it once before the first
// scene loads; calling it again changes nothing.
void RegisterGameTypes();

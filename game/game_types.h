// The game's registration list: every component class and state behaviour the game runs.
#pragma once

// Makes every class of the game known by name to scenes, templates, animator controllers,
// scripts and the dump. The runner calls it (handed over by app/main.cpp) once the data
// folder is set, before the first scene loads: the species and wildlife tables it reads
// decide some classes' fields. A broken table throws engine::DataError naming the file and
// field. Calling it again changes nothing.
void RegisterGameTypes();

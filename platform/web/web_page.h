// The page around the game: its saves in the browser's storage and its visibility.
#pragma once
#include <functional>
#include <string>

namespace engine::web {

// The folder the page mounts on the browser's storage (IndexedDB) and fills from it before
// the program starts (web_pre.js); "" when the program runs outside a page (node).
std::string SavesFolder();

// Copies the saves folder to the browser's storage. Called after each commit: one copy runs
// at a time, and a commit made during one is copied by a second right after it. The page
// counts commits asked and acknowledged (Module.saurhuntSaves.asked / .stored): a write is
// kept across a reload once `stored` has reached the count it raised `asked` to.
void SyncSaves();

// Called when the tab is hidden (false) or shown again (true), at once: the browser runs no
// frames while a tab is hidden. Before it is called the page's sound is held (or let go) and
// the page's hidden time counted; set it once the window is open, so that the window's own
// events about the change are there to be read.
void SetVisibilityHandler(std::function<void(bool visible)> handler);

// While the tab is hidden no frame runs (RunMainLoop skips them, even where the browser
// still calls), and a frame clock counts a frame after it from the moment the tab showed
// again: game time stops.
bool PageHidden();
// Seconds since the tab last showed again after being hidden; -1 if it never was hidden.
double SecondsSinceShown();

}  // namespace engine::web

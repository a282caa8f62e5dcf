// saurhunt: the composition root. It names what the program runs (the game's classes, in
// RegisterGameTypes), parses the options and hands both to the runner, which registers the
// classes once the data folder is known.
#include <iostream>

#include "app/runner.h"
#include "game/game_types.h"

int main(int argc, char** argv) {
    saurhunt::Options options;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = saurhunt::ParseOptions(args, options)) {
        std::cerr << "saurhunt: " << *error << '\n';
        return 2;
    }
    return saurhunt::Run(options, &RegisterGameTypes);
}

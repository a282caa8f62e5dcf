// saurhunt: the composition root. It names what the program runs (the game's classes, in
// RegisterGameTypes), parses the options and hands over to the runner.
#include <iostream>

#include "app/runner.h"
#include "game/game_types.h"

int main(int argc, char** argv) {
    RegisterGameTypes();
    saurhunt::Options options;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = saurhunt::ParseOptions(args, options)) {
        std::cerr << "saurhunt: " << *error << '\n';
        return 2;
    }
    return saurhunt::Run(options);
}

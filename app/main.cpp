// saurhunt: the composition root. Component classes register themselves when their
// libraries load; this parses the options and hands over to the runner.
#include <iostream>

#include "app/runner.h"

int main(int argc, char** argv) {
    saurhunt::Options options;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = saurhunt::ParseOptions(args, options)) {
        std::cerr << "saurhunt: " << *error << '\n';
        return 2;
    }
    return saurhunt::Run(options);
}

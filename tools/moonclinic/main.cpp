// The runner: plays a script of gestures on the game, headless, and prints what the game does.
#include <iostream>
#include <string>
#include <vector>

#include "moonclinic/Runner.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return moonclinic::Runner::main(args, std::cin, std::cout, std::cerr);
}

// The runner: plays a script of gestures on the game, headless, and prints what the game does.
#include <fcntl.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "moonclinic/Runner.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    // A closed standard input reads as empty; a stream without a buffer tells the runner so.
    const bool inputClosed = fcntl(0, F_GETFD) == -1 && errno == EBADF;
    std::istream closed(nullptr);
    return moonclinic::Runner::main(args, inputClosed ? closed : std::cin, std::cout, std::cerr);
}

/*
 * Turns the program's arguments into RunnerOptions and works out which folders a run uses. parse()
 * goes through the arguments once and, when no data folder was given, asks defaultDataDir() for
 * one from the environment or the user database. searchPaths() is called later, with the finished
 * options, to put the compiled-in asset folders behind the user's own. Folders are only named
 * here; Runner::main checks the given ones and creates the data folder.
 */
#include "moonclinic/CommandLine.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>

#ifndef MOONCLINIC_PACK_DIR
// The build may define this folder and the next one; the fallbacks let the file compile when it
// does not.
#define MOONCLINIC_PACK_DIR ""
#endif
#ifndef MOONCLINIC_SOURCE_ASSETS
#define MOONCLINIC_SOURCE_ASSETS ""
#endif

namespace moonclinic {

std::string CommandLine::usage() {
    return "usage: moonclinic [--assets DIR] [--data DIR] [--seed N] [--language CODE] [--log] [SCRIPT]\n"
           "  Plays SCRIPT (standard input when absent or \"-\") on the game and prints its trace.\n"
           "  --assets DIR     an asset folder searched before the built-in pack (may repeat)\n"
           "  --data DIR       the writable folder (default $XDG_DATA_HOME/moonclinic or\n"
           "                   ~/.local/share/moonclinic), created if absent\n"
           "  --seed N         seed of the random source (default 1)\n"
           "  --language CODE  the device language code (default en)\n"
           "  --log            add the developer log to the trace\n"
           "Script commands, one a line (\"#\" starts a comment; points are design-space screen points):\n"
           "  wait S | frames N                  let S seconds or N frames of game time pass\n"
           "  tap X Y | down X Y | move X Y | up X Y\n"
           "  drag X1 Y1 X2 Y2 [S]               down, a move a frame for S seconds (0.5), up\n"
           "  rub X Y R N [S]                    N moves to and fro by R about X Y\n"
           "  cancel                             the system takes the finger's touch away\n"
           "  finger N COMMAND                   COMMAND (a touch above) with finger N, 1 to 10 (default 1)\n"
           "  together ... end                   the taps, downs, moves, ups, cancels and backs between\n"
           "                                     them reach the game in one frame, in order\n"
           "  back | background | foreground\n"
           "  host ScaleMyView N | host isAdColonyAdAvailable | host AdColonyVideoShown |\n"
           "  host saveShareCallback             a host callback\n"
           "  type TEXT | return                 into the edit box being edited\n"
           "  snapshot FILE | dump               the screen as a PNG, the scene tree into the trace\n"
           "  expect scene CLASS | expect node CLASS\n"
           "  until scene CLASS [S] | until node CLASS [S]   wait until so, at most S seconds (30)\n"
           "Exit status: 0 the script ran with every expectation met, 1 one failed, 2 usage or script error.\n";
}

// Stops at the first argument it cannot use. `fail` stores the reason, if the caller wants it, and
// yields the nullopt to return.
std::optional<RunnerOptions> CommandLine::parse(const std::vector<std::string>& args, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<RunnerOptions> {
        if (error) *error = why;
        return std::nullopt;
    };
    RunnerOptions options;
    bool haveScript = false;
    bool optionsOver = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // A lone "-" is a script name in spite of its dash, and after "--" so is any word, even
        // "--log". Options may still follow the script.
        if (optionsOver || arg == "-" || arg.rfind("-", 0) != 0) {
            // The flag is needed because `options.script` starts out as "-", so its text cannot
            // show whether a script was given.
            if (haveScript) return fail("more than one script: \"" + options.script + "\" and \"" + arg + "\"");
            options.script = arg;
            haveScript = true;
            continue;
        }
        if (arg == "--") {
            optionsOver = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--log") {
            options.log = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // Splits at the first "=", so "--data=a=b" gives the value "a=b". "--log=1" missed the
        // exact match above and is refused below as unknown.
        if (auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        if (name != "--assets" && name != "--data" && name != "--seed" && name != "--language")
            return fail("unknown option \"" + arg + "\"");
        if (!value) {
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            // Takes the next argument whatever it looks like: "--data --log" names a folder
            // "--log". Moving `i` on keeps the value from being read again as an argument.
            value = args[++i];
        }
        // Catches "--data=" as well as an empty argument after the name.
        if (value->empty()) return fail(name + " needs a value");
        if (name == "--assets") {
            options.assetDirs.push_back(*value);
        } else if (name == "--data") {
            options.dataDir = *value;
        } else if (name == "--language") {
            options.language = *value;
        } else {
            std::uint32_t seed = 0;
            const char* end = value->data() + value->size();
            // The whole value must be digits that fit 32 bits: "12x" stops before `end`, "-1" does
            // not parse as unsigned, and 4294967296 is out of range.
            auto [stop, ec] = std::from_chars(value->data(), end, seed);
            if (ec != std::errc() || stop != end) return fail("--seed needs a whole number from 0 to 4294967295, not \"" + *value + "\"");
            options.seed = seed;
        }
    }
    // Waits until every argument is read, so --data wins wherever it stands. Help skips it and so
    // works without a known home.
    if (options.dataDir.empty() && !options.help) {
        options.dataDir = defaultDataDir();
        if (options.dataDir.empty()) return fail("no data folder: set --data, XDG_DATA_HOME or HOME");
    }
    return options;
}

std::string CommandLine::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base directory rules ignore a relative value.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/moonclinic";
    std::string home;
    // The user database is asked only when HOME is unset or not absolute; a relative home there is
    // ignored too.
    if (const char* env = std::getenv("HOME"); env && env[0] == '/') {
        home = env;
    } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] == '/') {
        home = user->pw_dir;
    }
    // The loop below drops trailing slashes before the join, so "/home/u//" gives
    // "/home/u/.local/share/moonclinic". Its size test stops it from emptying a home of "/".
    if (home.empty()) return {};
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home + "/.local/share/moonclinic";
}

std::string CommandLine::packDir() { return MOONCLINIC_PACK_DIR; }

std::string CommandLine::sourceAssetsDir() { return MOONCLINIC_SOURCE_ASSETS; }

// The order is the search order: a folder given with --assets comes before both built-in ones.
std::vector<std::string> CommandLine::searchPaths(const RunnerOptions& options) {
    std::vector<std::string> paths = options.assetDirs;
    for (const std::string& builtIn : {packDir(), sourceAssetsDir()})
        if (!builtIn.empty()) paths.push_back(builtIn);
    return paths;
}

}  // namespace moonclinic

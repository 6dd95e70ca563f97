#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace moonclinic {

/// What the command line asked for.
struct RunnerOptions {
    std::vector<std::string> assetDirs;  ///< --assets, in the order given (searched before the pack)
    std::string dataDir;                 ///< --data, or the default data folder
    std::uint32_t seed = 1;              ///< --seed
    std::string language = "en";         ///< --language
    bool log = false;                    ///< --log
    std::string script = "-";            ///< the script file; "-" is standard input
    bool help = false;                   ///< --help was given
};

/// `moonclinic [--assets DIR] [--data DIR] [--seed N] [--language CODE] [--log] [SCRIPT]`.
class CommandLine {
public:
    /// Reads the arguments after the program name; nullopt with `*error` on a usage error.
    /// Each option also takes the `--name=value` form; "--" ends the options.
    static std::optional<RunnerOptions> parse(const std::vector<std::string>& args, std::string* error);
    /// The usage text (several lines, ending with a newline).
    static std::string usage();

    /// `$XDG_DATA_HOME/moonclinic` when that variable holds an absolute path, else
    /// `$HOME/.local/share/moonclinic`; "" when neither is known.
    static std::string defaultDataDir();
    /// The asset folders to search: `options.assetDirs`, then the generated pack, then the
    /// source asset folder (both compiled in).
    static std::vector<std::string> searchPaths(const RunnerOptions& options);
    /// The generated pack folder the build made.
    static std::string packDir();
    /// The source asset folder (skeletons, property lists, the text table).
    static std::string sourceAssetsDir();
};

}  // namespace moonclinic

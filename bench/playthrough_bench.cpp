// The runner's example playthroughs played headless: each level's own, then the whole game in one
// process, as game seconds per wall second; the peak resident memory of the process; and the
// launch to the title menu as a whole process of the built runner.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/support/game_support.h"
#include "moonclinic/Runner.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// The playthroughs of examples/, by file name.
std::vector<fs::path> playthroughs() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(MOONCLINIC_EXAMPLES))
        if (entry.path().filename().string().ends_with("-playthrough.txt")) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

/// The peak resident memory of this process so far, in MB.
double peakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

/// Plays `script` as a fresh run of the runner would; the game seconds it took, or -1 on failure.
double play(const fs::path& script) {
    game_support::resetGameGlobals();
    const std::string data = (fs::temp_directory_path() / ("playthrough-bench-" + std::to_string(getpid()))).string();
    fs::remove_all(data);
    std::istringstream in;
    std::ostringstream out, err;
    const int status = moonclinic::Runner::main({"--data", data, script.string()}, in, out, err);
    fs::remove_all(data);
    if (status != 0) return -1;
    // The last trace line starts with the game time it was printed at.
    const std::string trace = out.str();
    const std::size_t lastLine = trace.rfind('\n', trace.size() >= 2 ? trace.size() - 2 : 0);
    return std::stod(trace.substr(lastLine == std::string::npos ? 0 : lastLine + 1));
}

void report(benchmark::State& state, double gameSeconds) {
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_MB"] = peakResidentMB();
}

void playOne(benchmark::State& state, fs::path script) {
    double gameSeconds = 0;
    for (auto _ : state) {
        const double seconds = play(script);
        if (seconds < 0) {
            state.SkipWithError(("the runner failed on " + script.filename().string()).c_str());
            return;
        }
        gameSeconds += seconds;
    }
    report(state, gameSeconds);
}

void playWholeGame(benchmark::State& state) {
    const std::vector<fs::path> scripts = playthroughs();
    double gameSeconds = 0;
    for (auto _ : state) {
        for (const fs::path& script : scripts) {
            const double seconds = play(script);
            if (seconds < 0) {
                state.SkipWithError(("the runner failed on " + script.filename().string()).c_str());
                return;
            }
            gameSeconds += seconds;
        }
    }
    state.counters["levels"] = static_cast<double>(scripts.size());
    report(state, gameSeconds);
}

// A whole process of the built runner, from its start to the title menu taking input.
void launchToTitleMenu(benchmark::State& state) {
    const std::string script = (fs::temp_directory_path() / ("launch-bench-" + std::to_string(getpid()) + ".txt")).string();
    std::ofstream(script) << "until scene Main_screen 2\n";
    const std::string data = script + ".data";
    for (auto _ : state) {
        std::vector<std::string> words = {MOONCLINIC_RUNNER, "--data", data, script};
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, MOONCLINIC_RUNNER, &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the runner did not reach the title menu");
            break;
        }
    }
    fs::remove_all(data);
    fs::remove(script);
}

const bool registered = [] {
    for (const fs::path& script : playthroughs())
        benchmark::RegisterBenchmark(("Playthrough/" + script.stem().string()).c_str(), playOne, script)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RegisterBenchmark("WholeGame", playWholeGame)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("LaunchToTitleMenu", launchToTitleMenu)->Unit(benchmark::kMillisecond)->UseRealTime();
    return true;
}();

}  // namespace

BENCHMARK_MAIN();

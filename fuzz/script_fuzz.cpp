// Runner scripts: read a command at a time or stop at a line with a reason. Every command read
// is a touch of a finger 1 to 10 or a command without one, `together` and `end` pair up around
// frame-sharing commands only, and a command's own text reads back as the same command.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "base/Log.h"
#include "moonclinic/Script.h"

using moonclinic::Script;
using moonclinic::ScriptCommand;
using moonclinic::ScriptReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ScriptReader reader(in, "fuzz");
    bool together = false;
    int last = 0;
    while (auto cmd = reader.next()) {
        if (cmd->line <= last || cmd->finger < 1 || cmd->finger > 10) std::abort();
        if (cmd->finger != 1 && !ScriptCommand::isTouch(cmd->kind)) std::abort();
        for (double n : cmd->numbers)
            if (!std::isfinite(n)) std::abort();
        last = cmd->line;
        if (cmd->kind == ScriptCommand::Kind::Together) {
            if (together) std::abort();
            together = true;
        } else if (cmd->kind == ScriptCommand::Kind::End) {
            if (!together) std::abort();
            together = false;
        } else if (together && !ScriptCommand::sharesFrame(cmd->kind)) {
            std::abort();
        }
        std::string reason;
        auto again = Script::parseLine(cmd->source, cmd->line, &reason);
        if (!again || again->kind != cmd->kind || again->finger != cmd->finger || again->numbers != cmd->numbers ||
            again->count != cmd->count || again->text != cmd->text || again->argument != cmd->argument)
            std::abort();
    }
    if (reader.failed()) {
        if (reader.error().reason.empty() || reader.error().line < 1) std::abort();  // a refusal says where and why
        (void)reader.error().message();
    } else if (together) {
        std::abort();  // an open together is an error at the end
    }
    engine::LogCapture::instance().clear();
    return 0;
}

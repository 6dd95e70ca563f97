#pragma once
// Shared set-up of the start-up suites: a driver on its own data folder and the asset pack, the
// app booted through its init entry and launch, the globals back at their start values, and a
// leak check once the driver has gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "core/Globals.h"
#include "app/LibraryInit.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "host/Host.h"
#include "toolkit/HostClasses.h"
#include "host/InProcessHost.h"
#include "io/FileUtils.h"
#include "io/UserDefault.h"
#include "runtime/Director.h"
#include "scene/SkeletonNode.h"
#include "testing/Driver.h"
#include "../support/game_support.h"

namespace startup_test {

using game_support::launchApp;

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_support::resetGameGlobals();
        baseline_ = engine::liveRefCount();
    }
    void TearDown() override {
        // The launch makes the skeleton cache every node's provider; other suites expect none.
        engine::SkeletonNode::resetDataProvider();
        driver_.reset();
        EXPECT_EQ(engine::liveRefCount(), baseline_) << "engine objects outlived the driver";
    }

    /// The test's driver, on one data folder for the whole test, so a second boot is a restart.
    engine::Driver& driver() {
        if (!driver_) {
            engine::DriverOptions options;
            options.assetPaths = {MOONCLINIC_ASSETS};
            driver_ = std::make_unique<engine::Driver>(options);
        }
        return *driver_;
    }
    /// Boots a fresh engine on the data folder, the device speaking `language`, then `then`.
    void bootWith(const std::string& language, const std::function<void()>& then) {
        driver().boot([&] {
            engine::Host::inProcess()->setDeviceLanguageCode(language);
            if (then) then();
        });
    }
    /// Boots a fresh engine and launches the app (a restart when the test booted before).
    void launch(const std::string& language = "en") { bootWith(language, launchApp); }
    /// Boots a fresh engine without the app (a store to prepare, a scene to run by hand).
    void bootBare(const std::string& language = "en") { bootWith(language, nullptr); }

    engine::InProcessHost* host() { return engine::Host::inProcess(); }
    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    engine::Director* director() { return engine::Director::getInstance(); }

    /// The text arguments of every call of the host method `method`, in order.
    std::vector<std::string> argsOf(const std::string& method) { return game_support::hostArgsOf(method); }
    /// Whether a captured log line (of any kind) is exactly `text`.
    static bool logged(const std::string& text) { return game_support::logged(text); }
    /// Whether an Android log line with `tag` reads exactly `text`.
    static bool androidLogged(const std::string& tag, const std::string& text) {
        for (const auto& line : engine::LogCapture::instance().lines())
            if (line.kind == engine::LogLine::Kind::Android && line.tag == tag && line.text == text) return true;
        return false;
    }

    /// Whether `name` is a line of one of the asset pack's picture or sound tables, so the
    /// build makes it (the picture tables end each line with a width and a height).
    static bool inAssetTables(const std::string& name) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(MOONCLINIC_ASSETS) + "/tables", ec)) {
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                if (line == name) return true;
                std::size_t end = line.find_last_not_of("0123456789 ");
                if (line.compare(0, name.size(), name) == 0 && end + 1 == name.size()) return true;
            }
        }
        return false;
    }
    /// Expects every asset the driver reported missing to be one the build makes from the tables.
    void expectMissingOnlyFromTables() {
        for (const auto& name : driver().missingAssets())
            EXPECT_TRUE(inAssetTables(name) || engine::FileUtils::getInstance()->isFileExist(name)) << name;
    }

private:
    std::unique_ptr<engine::Driver> driver_;
    std::int64_t baseline_ = 0;
};

}  // namespace startup_test

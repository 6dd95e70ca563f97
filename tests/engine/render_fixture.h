#pragma once
// Shared set-up of the picture suites: a fresh engine, an empty texture cache, a temporary asset
// folder (also the writable folder) where tests write their pictures and descriptions, and a
// leak check at the end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/Log.h"
#include "base/Ref.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "render/TextureCache.h"
#include "runtime/Director.h"
#include "scene/Layer.h"
#include "scene/ParticleSystem.h"
#include "scene/Scene.h"
#include "skeleton/SkeletonLoader.h"

namespace engine::picturetest {

constexpr float kFrame = 1.0f / 60;

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        TextureCache::getInstance()->reset();
        ParticleSystem::forgetFailedFiles();
        forgetSkeletonLoadFailures();
        std::string pattern = (std::filesystem::temp_directory_path() / "mc-picture-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        files()->reset();
        files()->setSearchPaths({dir_});
        files()->setWritablePath(dir_);
        LogCapture::instance().clear();
        baseline_ = liveRefCount();
    }
    void TearDown() override {
        Director::reset();
        TextureCache::getInstance()->reset();
        ReleasePool::current().drain();
        EXPECT_EQ(liveRefCount(), baseline_) << "engine objects outlived the test";
        files()->reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        std::filesystem::remove_all(dir_ + "-beside", ec);
    }

    static FileUtils* files() { return FileUtils::getInstance(); }
    static Director* director() { return Director::getInstance(); }
    static bool logged(const std::string& fragment) { return LogCapture::instance().contains(fragment); }
    /// How many recorded log lines contain `fragment`.
    static int loggedTimes(const std::string& fragment) {
        int n = 0;
        for (const LogLine& line : LogCapture::instance().lines()) n += line.text.find(fragment) != std::string::npos;
        return n;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director()->step(kFrame);
    }

    /// A folder beside the temporary folder (outside the asset folders), made now and removed at
    /// the end; its name as seen from the temporary folder ("../...").
    std::string folderBeside() const {
        std::filesystem::create_directories(dir_ + "-beside");
        return "../" + std::filesystem::path(dir_ + "-beside").filename().string();
    }
    /// The full path of `name` in the temporary folder.
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    /// Writes `bytes` as the asset `name`.
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::filesystem::path file = path(name);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    /// Writes a PNG asset `name` of `w` x `h` pixels of `color`; returns its bytes.
    std::string writePng(const std::string& name, int w, int h, Color4B color) const {
        Image image;
        EXPECT_TRUE(image.initWithColor(w, h, color));
        return writeImage(name, image);
    }
    /// Writes `image` as the RGBA PNG asset `name`; returns its bytes.
    std::string writeImage(const std::string& name, const Image& image) const {
        auto bytes = image.encodePng(false);
        std::string text(bytes.begin(), bytes.end());
        writeFile(name, text);
        return text;
    }

    /// A new scene with one layer, run as the first scene; returns the layer.
    Layer* runLayerScene() {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        director()->runWithScene(scene);
        return layer;
    }

private:
    std::string dir_;
    std::int64_t baseline_ = 0;
};

}  // namespace engine::picturetest

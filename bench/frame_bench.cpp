// One frame of a busy scene: 1,000 sprites each running a repeated sequence of move, scale and
// fade, 1,000 timers, and 100 touch listeners that all hear one finger moving.
//
//   build/bench/frame_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "actions/Actions.h"
#include "render/Texture2D.h"
#include "runtime/Director.h"
#include "runtime/EventDispatcher.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "runtime/Scheduler.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

using namespace engine;

constexpr int kSprites = 1000;
constexpr int kTimers = 1000;
constexpr int kListeners = 100;
constexpr float kFrame = 1.0f / 60;

struct Counters {
    long timerCalls = 0;
    long moves = 0;
};

// Builds the scene and puts one finger down on it; every listener claims the touch.
void buildScene(Counters& counters) {
    Director::reset();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    director->runWithScene(scene);

    Texture2D* texture = Sprite::createPlaceholderTexture();
    std::vector<Sprite*> sprites;
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(static_cast<float>(i % 40) * 25, static_cast<float>(i / 40) * 30);
        layer->addChild(sprite, i % 7);
        // Staggered lengths so that the members do not all change in the same frame.
        float d = 0.5f + static_cast<float>(i % 10) * 0.05f;
        sprite->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(d, Vec2(20, 0)), ScaleTo::create(d, 1.2f), FadeTo::create(d, 128),
            MoveBy::create(d, Vec2(-20, 0)), ScaleTo::create(d, 1.0f), FadeTo::create(d, 255), nullptr)));
        sprites.push_back(sprite);
    }
    for (int i = 0; i < kTimers; ++i) {
        Sprite* owner = sprites[static_cast<std::size_t>(i % kSprites)];
        auto tick = [&counters](float) { ++counters.timerCalls; };
        // A quarter every frame, the rest on intervals from 0.1 s to 1.0 s.
        float interval = i % 4 == 0 ? 0.0f : 0.1f * static_cast<float>(i % 10 + 1);
        owner->schedule(tick, interval, Scheduler::REPEAT_FOREVER, interval, "timer" + std::to_string(i));
    }
    for (int i = 0; i < kListeners; ++i) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](Touch*, Event*) { return true; };
        listener->onTouchMoved = [&counters](Touch*, Event*) { ++counters.moves; };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, sprites[static_cast<std::size_t>(i * (kSprites / kListeners))]);
    }
    director->queueTouchBegan(0, Vec2(512, 384));
    director->step(kFrame);
}

void BM_Frame(benchmark::State& state) {
    Counters counters;
    buildScene(counters);
    Director* director = Director::getInstance();
    float x = 512;
    for (auto _ : state) {
        x = x > 600 ? 400 : x + 1;
        director->queueTouchMoved(0, Vec2(x, 384));
        director->step(kFrame);
    }
    if (counters.moves != static_cast<long>(state.iterations()) * kListeners)
        state.SkipWithError("not every listener heard every move");
    state.counters["timer_calls_per_frame"] =
        benchmark::Counter(static_cast<double>(counters.timerCalls) / static_cast<double>(state.iterations()));
    Director::reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Cost of the engine's per-frame work: running actions and pending timers.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/actions/Actions.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Scheduler.hpp"

namespace zv {
namespace {

// Fixed step in seconds, so the simulated time per iteration does not depend on the machine's
// speed.
constexpr float kFrame = 1.0f / 60.0f;

// Every node runs forever: an eased move out, a jump, an eased scale and a fade back.
void BM_FrameOfEasedSequences(benchmark::State& state) {
    Director* director = Director::getInstance();
    // The director is shared by all benchmarks here, so each one resets it before building its
    // scene and again at its end.
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    const auto nodes = static_cast<int>(state.range(0));
    for (int i = 0; i < nodes; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 1024), static_cast<float>(i % 768));
        scene->addChild(node);
        // One round lasts 0.5 + 0.4 + 0.3 + 0.2 + 0.1 + 0.1 = 1.6 s, about 96 frames, and ends
        // where it began: the moves of +40 and -40 cancel out, the scale returns to 1 and the fade
        // in undoes the fade out. Endless repetition therefore does not drift.
        auto* loop = Sequence::create(EaseBackOut::create(MoveBy::create(0.5f, {40, 0})),
                                      EaseSineOut::create(JumpBy::create(0.4f, {-40, 0}, 30.0f, 2)),
                                      EaseBounceOut::create(ScaleTo::create(0.3f, 1.5f)),
                                      Spawn::create(FadeOut::create(0.2f), ScaleTo::create(0.2f, 1.0f)),
                                      FadeIn::create(0.1f), DelayTime::create(0.1f));
        node->runAction(RepeatForever::create(loop));
        // Spread the phases so that boundaries fall on different frames.
        director->getActionManager().update(static_cast<float>(i % 97) * 0.0173f);
    }
    // Drained before the loop, so that releasing the temporaries of the setup is not timed.
    AutoreleasePool::current().drain();
    for (auto _ : state) director->getActionManager().update(kFrame);
    state.SetItemsProcessed(state.iterations() * nodes);
    // An inverted rate is time divided by count, in seconds; the console's "n" suffix makes it
    // read as nanoseconds.
    state.counters["ns_per_action_step"] =
        benchmark::Counter(static_cast<double>(state.iterations() * nodes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    director->reset();
}
BENCHMARK(BM_FrameOfEasedSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Pending keyed one-shot and repeating callbacks spread over nodes, none due during the run.
void BM_FrameOfPendingTimers(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    const auto timers = static_cast<int>(state.range(0));
    constexpr int kPerNode = 10;
    int fired = 0;
    // 2000 timers make 200 nodes. Keep the argument a multiple of kPerNode: 2005 would create 2010
    // timers, while the counter below divides by 2005.
    for (int i = 0; i < timers; i += kPerNode) {
        Node* node = Node::create();
        scene->addChild(node);
        for (int k = 0; k < kPerNode; ++k) {
            const std::string key = "cb" + std::to_string(k);
            // Five one-shot and five repeating timers per node. At 1/60 s per update, a delay of
            // 1e6 s is some 60 million updates away. The keys differ within a node and repeat
            // between nodes.
            if (k % 2 == 0) node->scheduleOnce([&fired](float) { ++fired; }, 1.0e6f, key);
            else node->schedule([&fired](float) { ++fired; }, 1.0e6f, key);
        }
    }
    AutoreleasePool::current().drain();
    for (auto _ : state) director->getScheduler().update(kFrame);
    // The callbacks write to `fired`, so its value is kept observable.
    benchmark::DoNotOptimize(fired);
    state.counters["ns_per_timer"] =
        benchmark::Counter(static_cast<double>(state.iterations() * timers), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    director->reset();
}
BENCHMARK(BM_FrameOfPendingTimers)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Rescheduling a pending key (the touch guards do it on every tap).
void BM_RescheduleKey(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    for (int k = 0; k < 10; ++k) node->scheduleOnce([](float) {}, 5.0f, "other" + std::to_string(k));
    const std::string key = "EnableTouch";
    for (auto _ : state) {
        // One update of 1/60 s is far shorter than the delay of 1 s, so the next pass meets a key
        // that is still waiting.
        node->scheduleOnce([](float) {}, 1.0f, key);
        director->getScheduler().update(kFrame);
    }
    director->reset();
}
BENCHMARK(BM_RescheduleKey);

}  // namespace
}  // namespace zv

BENCHMARK_MAIN();

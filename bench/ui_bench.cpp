// The UI pass on a full phone screen at 540×960: two currency bars (panel, icon, amount), 30
// widgets (sliced buttons with icons, round marks), 6 texts (Latin and Chinese) and one scroll
// list (clipped viewport, layout group, 12 rows with an icon and a label). Every sprite comes from
// one atlas texture, every glyph from the font's page. Per frame: the whole engine frame (input,
// the buttons' updates, the UI pass: placement, meshes, batching, the draw list).
// Counters: draw calls the UI takes, heap allocations and mesh builds per frame.
//   build/ci/bench/ui_bench

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// Every heap allocation of the program is counted (the replaced global allocation functions
// pair with the replaced deallocation functions below; the compiler cannot see that).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace nl;

namespace {

struct Screen {
    std::shared_ptr<Texture> atlas = std::make_shared<Texture>(512, 512);
    std::shared_ptr<Sprite> panel = Sprite::Create(atlas, Rect{0, 0, 128, 128}, Vec2(0.5f), 100, Vec4(40));
    std::shared_ptr<Sprite> button = Sprite::Create(atlas, Rect{128, 0, 128, 128}, Vec2(0.5f), 100, Vec4(44));
    std::shared_ptr<Sprite> icon = Sprite::Create(atlas, Rect{256, 0, 96, 96});
    Transform* canvas = nullptr;
    Text* counter = nullptr;
    ScrollRect* scroll = nullptr;

    RectTransform* Node(Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size) {
        auto* go = GameObject::CreateWith<RectTransform>("Node", parent);
        auto* rt = static_cast<RectTransform*>(&go->transform());
        rt->SetAnchors(aMin, aMax);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    Image* Img(RectTransform* rt, const std::shared_ptr<Sprite>& s, bool sliced) {
        auto* i = rt->gameObject().AddComponent<Image>();
        i->sprite = s;
        i->type = sliced ? ImageType::Sliced : ImageType::Simple;
        return i;
    }
    Text* Label(RectTransform* rt, const std::string& s, int size) {
        auto* t = rt->gameObject().AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        t->alignment = TextAnchor::MiddleCenter;
        t->raycastTarget = false;
        return t;
    }

    Screen() {
        DeviceInfo::SetScreenSize(540, 960);
        auto* go = GameObject::CreateWith<RectTransform>("Canvas");
        go->AddComponent<Canvas>();
        go->AddComponent<CanvasScaler>();
        canvas = &go->transform();
        // Two currency bars.
        for (int i = 0; i < 2; ++i) {
            RectTransform* bar = Node(canvas, Vec2(float(i) * 0.5f, 1), Vec2(float(i) * 0.5f, 1), Vec2(270, -80), Vec2(440, 110));
            Img(bar, panel, true);
            Img(Node(bar, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(50, 0), Vec2(90, 90)), icon, false);
            Text* t = Label(Node(bar, Vec2(0), Vec2(1), Vec2(40, 0), Vec2(-100, 0)), i ? "88" : "12,345", 56);
            if (i == 0) counter = t;
        }
        // 30 widgets: 18 buttons with an icon, 12 round marks.
        for (int i = 0; i < 18; ++i) {
            RectTransform* b = Node(canvas, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(-340 + 340 * float(i % 3), 200 + 130 * float(i / 3)), Vec2(300, 110));
            Img(b, button, true);
            b->gameObject().AddComponent<Button>();
            Img(Node(b, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(50, 0), Vec2(70, 70)), icon, false);
        }
        for (int i = 0; i < 12; ++i) {
            RectTransform* m = Node(canvas, Vec2(0, 0), Vec2(0, 0), Vec2(90 + 80 * float(i), 100), Vec2(70, 70));
            Img(m, icon, false)->color = Color(0.4f + 0.05f * float(i), 0.8f, 1, 1);
            m->gameObject().AddComponent<Button>();
        }
        // 4 more texts: a title, a hint, two button captions.
        Label(Node(canvas, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -220), Vec2(900, 100)), "设置 Settings", 72);
        Label(Node(canvas, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -320), Vec2(900, 80)), "Tap to start 点击开始", 44);
        Label(Node(canvas, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(-170, 1000), Vec2(300, 100)), "领取", 56);
        Label(Node(canvas, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(170, 1000), Vec2(300, 100)), "x2 Bonus", 56);
        // One scroll list of 12 rows, 5 visible.
        RectTransform* view = Node(canvas, Vec2(0.5f), Vec2(0.5f), Vec2(0, 240), Vec2(900, 600));
        Img(view, panel, true);
        view->gameObject().AddComponent<RectMask2D>();
        RectTransform* content = Node(view, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0), Vec2(900, 12 * 130));
        content->SetPivot(Vec2(0.5f, 1));
        auto* list = content->gameObject().AddComponent<VerticalLayoutGroup>();
        list->spacing = 10;
        list->childForceExpandHeight = false;
        for (int i = 0; i < 12; ++i) {
            RectTransform* row = Node(content, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(880, 120));
            Img(row, button, true);
            Img(Node(row, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(60, 0), Vec2(80, 80)), icon, false);
            Label(Node(row, Vec2(0), Vec2(1), Vec2(60, 0), Vec2(-140, 0)), "Level " + std::to_string(i + 1), 48);
        }
        scroll = view->gameObject().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
    }
};

void Report(benchmark::State& state, long long allocations, long long frames, long long builds) {
    const UiSystem::Stats& s = UiSystem::stats();
    state.counters["draw_calls"] = s.batches;
    state.counters["items"] = s.items;
    state.counters["graphics"] = s.graphics;
    state.counters["allocs_per_frame"] = double(allocations) / double(std::max(1LL, frames));
    state.counters["mesh_builds_per_frame"] = double(builds) / double(std::max(1LL, frames));
}

// An unchanged screen: nothing to rebuild, nothing to allocate.
void BM_UiScreenUnchanged(benchmark::State& state) {
    Harness h;
    Screen screen;
    h.Step(10);  // first layout, meshes and buffers
    long long frames = 0, builds = 0;
    const long long before = gAllocations.load();
    for (auto _ : state) {
        Engine::Frame(1.0f / 60.0f);
        builds += UiSystem::stats().meshBuilds;
        ++frames;
    }
    Report(state, gAllocations.load() - before, frames, builds);
}
BENCHMARK(BM_UiScreenUnchanged)->Unit(benchmark::kMicrosecond);

// The same screen while the coin amount counts up every frame and the list glides.
void BM_UiScreenCountingAndScrolling(benchmark::State& state) {
    Harness h;
    Screen screen;
    h.Step(10);
    long long frames = 0, builds = 0, n = 0;
    const long long before = gAllocations.load();
    std::string amount;
    amount.reserve(32);
    for (auto _ : state) {
        amount = std::to_string(12345 + (n++ % 1000));
        screen.counter->text = amount;
        if (n % 120 == 1) screen.scroll->SetVelocity(Vec2(0, n % 240 == 1 ? 900.0f : -900.0f));
        Engine::Frame(1.0f / 60.0f);
        builds += UiSystem::stats().meshBuilds;
        ++frames;
    }
    Report(state, gAllocations.load() - before, frames, builds);
}
BENCHMARK(BM_UiScreenCountingAndScrolling)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

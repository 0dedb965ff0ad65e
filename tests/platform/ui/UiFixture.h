#pragma once
// A screen-space canvas on a 540×960 screen (scaled from the 1080×1920 reference: 0.5 px per
// unit, so canvas units are twice the pixels), with helpers that make UI objects under it and
// press the mouse the way the desktop window feeds it.

#include <string>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"
#include "platform/input/Input.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace nl {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::Install();
        EventSystem::Reset();
        DeviceInfo::SetScreenSize(540, 960);
        DeviceInfo::SetSafeArea(DeviceInfo::Area{0, 0, 540, 960});
        canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
        canvas = canvasGo->AddComponent<Canvas>();
        canvasGo->AddComponent<CanvasScaler>();
        root = static_cast<RectTransform*>(&canvasGo->transform());
    }
    void TearDown() override {
        Input::Reset();
        EventSystem::Reset();
        UiDrawList::Clear();
        DeviceInfo::SetScreenSize(540, 960);
    }

    /// A rect object under `parent` (the canvas when null): size in canvas units, placed with its
    /// centre at `pos` from the parent's centre.
    RectTransform* Make(const std::string& name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, parent ? parent : root);
        auto* rt = static_cast<RectTransform*>(&go->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    /// One frame: input, update, the UI pass (UiDrawList filled), then the null renderer clears it.
    void Frame(int n = 1) { h.Step(n); }
    /// Runs the UI pass on its own (the draw list stays filled for inspection).
    void Pass() {
        UiDrawList::Clear();
        UiSystem::Run();
    }
    void Click(Vec2 px) {
        Input::FeedMouseButton(0, true, px);
        Input::FeedMouseButton(0, false, px);
        Frame();
    }

    Harness h;
    GameObject* canvasGo = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
};

}  // namespace nl

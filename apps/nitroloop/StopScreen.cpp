/*
 * Builds a full-screen message from plain UI objects, then runs the engine's frames itself until
 * an answer, a quit request or the time limit ends the loop. The caller is blocked for that whole
 * time, and without an open window it gets control back before anything is created. The areas are
 * laid out by anchors alone, as fractions of the canvas.
 */
#include "StopScreen.h"

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace nl {

namespace {

// With a zero size delta the rect is exactly the span between its anchors: 0.06 to 0.94 across a
// 1080 unit wide canvas gives about 950 units.
RectTransform* Node(const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rect = static_cast<RectTransform*>(&go->transform());
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetSizeDelta(Vec2(0));
    return rect;
}

// Rich text is off so that a reason holding angle brackets shows as written.
Text* Label(RectTransform* node, const std::string& text, int size, bool bold) {
    Text* t = node->gameObject().AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t->alignment = TextAnchor::MiddleCenter;
    t->supportRichText = false;
    t->color = Color(1, 1, 1, 1);
    t->raycastTarget = false;
    return t;
}

}  // namespace

void StopScreen::Show(const std::string& reason, float seconds) {
    if (!DesktopWindow::isOpen()) return;
    GameObject* root = GameObject::CreateWith<RectTransform>("StopScreen");
    // The loop below keeps running whole engine frames, so a scene load finishing meanwhile must
    // not take this screen away.
    DontDestroyOnLoad(root);
    auto* rect = static_cast<RectTransform*>(&root->transform());
    rect->SetAnchors(Vec2(0), Vec2(1));
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 32000;  // over every other screen
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vec2(1080, 1920);
    // Scales by width only: a 540 pixel wide window halves every size, whatever its height.
    scaler->matchWidthOrHeight = 0;
    Image* back = Node("back", rect, Vec2(0), Vec2(1))->gameObject().AddComponent<Image>();
    back->color = Color(0.08f, 0.09f, 0.14f, 1);
    Label(Node("title", rect, Vec2(0.06f, 0.62f), Vec2(0.94f, 0.72f)), "Nitro Loop cannot go on", 64, true);
    Label(Node("reason", rect, Vec2(0.06f, 0.30f), Vec2(0.94f, 0.60f)), reason, 40, false);
    Label(Node("hint", rect, Vec2(0.06f, 0.18f), Vec2(0.94f, 0.26f)), "Press any key or tap to quit", 40, false);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    for (int frame = 0;; ++frame) {
        const auto now = Clock::now();
        Engine::Frame(std::chrono::duration<float>(now - last).count());
        last = now;
        // The first frames only show the screen; a key still held from the game does not count,
        // nor F12 (a screenshot of this screen).
        const bool key = Input::anyKeyDown() && !Input::GetKeyDown(KeyCode::F12);
        // Frames 0 to 10 ignore input; a finger still down at frame 11 counts as an answer.
        const bool answered = frame > 10 && (key || Input::GetMouseButtonDown(0) || Input::touchCount() > 0);
        if (answered || DesktopWindow::quitRequested() || now - start > std::chrono::duration<float>(seconds)) break;
        DesktopWindow::WaitForTargetFrameRate();
    }
}

}  // namespace nl

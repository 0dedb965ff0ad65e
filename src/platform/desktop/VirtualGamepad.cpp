/*
 * Keeps one software-made SDL joystick for the whole process and turns direct calls or text
 * commands into its raw button and axis values. A command line is cut into words, a button or axis
 * word is looked up in a name table, and its position there becomes the enum value handed to the
 * same setters that code can call directly. All entry points share one static state, and its
 * joystick pointer alone decides whether the controller counts as connected. The setters return
 * false until a connect has succeeded and again after a disconnect. Nothing here locks that state.
 */
#include "platform/desktop/VirtualGamepad.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include <SDL.h>

#include "platform/core/FloatChars.h"
#include "platform/core/Log.h"

namespace nl {
namespace {

// A non-null `joystick` means connected; it is owned here from Connect until Disconnect closes it.
struct State {
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
};

State& S() {
    static State s;
    return s;
}

// Our buttons and axes in SDL's game-controller order (the virtual controller's own order).
constexpr std::array<SDL_GameControllerButton, size_t(GamepadButton::Count)> kButtons = {
    SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
// Indexed by GamepadAxis, so the order must follow that enum. A row left out would still compile
// and become 0, which is SDL's left stick X.
constexpr std::array<SDL_GameControllerAxis, size_t(GamepadAxis::Count)> kAxes = {
    SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY,
    SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};

// A position here is cast straight to GamepadButton, so the order must match the enum. A missing
// row would be an empty name, which a bare "press" would then match.
constexpr std::array<std::string_view, size_t(GamepadButton::Count)> kButtonNames = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright"};
constexpr std::array<std::string_view, size_t(GamepadAxis::Count)> kAxisNames = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

bool IsTrigger(GamepadAxis a) { return a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger; }

// Exact, case-sensitive match: "dpup" gives 11 in the button table, "DPUP" gives -1.
template <size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view word) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == word) return int(i);
    return -1;
}

// Cuts the first word off `line` and leaves the rest for the next call: "  press a" returns
// "press" and leaves " a". The result views the caller's text, so it is valid only as long as that
// text. An empty result means no words are left.
std::string_view NextWord(std::string_view& line) {
    const size_t start = line.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    // The last word has no blank after it, so the search gives npos and the minimum turns that
    // into the line's length.
    const size_t end = std::min(line.find_first_of(" \t\r\n"), line.size());
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end);
    return word;
}

}  // namespace

// Calling it again while connected changes nothing and returns true.
bool VirtualGamepad::Connect() {
    State& s = S();
    if (s.joystick != nullptr) return true;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        Log::Warning("VirtualGamepad: the window's game-controller subsystem is not running");
        return false;
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With SDL's full counts, each SDL button or axis enumerator is a valid raw index on this
    // device, so the setters can pass it unchanged.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Nitro Loop virtual controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        Log::Warning(std::string("VirtualGamepad: cannot attach a virtual controller: ") + SDL_GetError());
        return false;
    }
    // Stored in the shared state at once, because SetAxis below refuses to act while the pointer
    // is null.
    s.joystick = SDL_JoystickOpen(index);
    if (s.joystick == nullptr) {
        Log::Warning(std::string("VirtualGamepad: cannot open the virtual controller: ") + SDL_GetError());
        // Undoes the attach, so a failed attempt leaves no device behind and a later one starts
        // from nothing.
        SDL_JoystickDetachVirtual(index);
        return false;
    }
    s.deviceIndex = index;
    // Triggers rest at the bottom of their range.
    SetAxis(GamepadAxis::LeftTrigger, 0);
    SetAxis(GamepadAxis::RightTrigger, 0);
    Log::Info("VirtualGamepad: connected");
    return true;
}

void VirtualGamepad::Disconnect() {
    State& s = S();
    if (s.joystick == nullptr) return;
    // The instance ID has to be read before the close, which ends the handle's life.
    const SDL_JoystickID id = SDL_JoystickInstanceID(s.joystick);
    SDL_JoystickClose(s.joystick);
    s.joystick = nullptr;
    // The device index may have moved since it was attached: look the instance up again.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            // Detaching changes the list being walked, so the loop stops here.
            SDL_JoystickDetachVirtual(i);
            break;
        }
    s.deviceIndex = -1;
    Log::Info("VirtualGamepad: disconnected");
}

bool VirtualGamepad::connected() { return S().joystick != nullptr; }

// SDL holds the new state back until its next joystick update, which event pumping normally runs.
bool VirtualGamepad::SetButton(GamepadButton button, bool down) {
    if (S().joystick == nullptr || size_t(button) >= kButtons.size()) return false;
    return SDL_JoystickSetVirtualButton(S().joystick, int(kButtons[size_t(button)]), down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

// Out-of-range values are clamped, while NaN and infinities are refused before the conversion to
// an integer. A trigger at 0 gives -32768 and at 1 gives 32767; a stick at -1 gives -32767, so
// both directions reach equally far.
bool VirtualGamepad::SetAxis(GamepadAxis axis, float value) {
    if (S().joystick == nullptr || size_t(axis) >= kAxes.size() || !std::isfinite(value)) return false;
    // Sticks span the whole raw range around 0; a trigger's 0..1 spans it from the bottom up.
    const float raw = IsTrigger(axis) ? -32768.0f + std::clamp(value, 0.0f, 1.0f) * 65535.0f
                                      : std::clamp(value, -1.0f, 1.0f) * 32767.0f;
    return SDL_JoystickSetVirtualAxis(S().joystick, int(kAxes[size_t(axis)]), Sint16(std::lround(raw))) == 0;
}

bool VirtualGamepad::Command(std::string_view line, std::string& error) {
    const std::string_view verb = NextWord(line);
    // A blank line counts as a successful command that does nothing.
    if (verb.empty()) return true;
    if (verb == "connect") {
        if (!Connect()) error = "the virtual controller could not be connected";
        return error.empty();
    }
    if (verb == "disconnect") {
        Disconnect();
        return true;
    }
    if (verb == "press" || verb == "release") {
        const std::string_view name = NextWord(line);
        const int b = IndexOf(kButtonNames, name);
        if (b < 0) {
            error = "unknown button '" + std::string(name) + "'";
            return false;
        }
        if (!SetButton(GamepadButton(b), verb == "press")) {
            error = "the virtual controller is not connected";
            return false;
        }
        return true;
    }
    if (verb == "axis") {
        const std::string_view name = NextWord(line);
        const int a = IndexOf(kAxisNames, name);
        const std::string_view number = NextWord(line);
        float value = 0;
        const auto [end, ec] = FloatFromChars(number.data(), number.data() + number.size(), value);
        // The number must use up its whole word, so "0.5x" is refused even though it starts with a
        // valid value.
        if (a < 0 || ec != std::errc() || end != number.data() + number.size() || number.empty()) {
            error = "axis needs a name and a number, not '" + std::string(name) + " " + std::string(number) + "'";
            return false;
        }
        if (!SetAxis(GamepadAxis(a), value)) {
            error = "the virtual controller is not connected";
            return false;
        }
        return true;
    }
    error = "unknown command '" + std::string(verb) + "'";
    return false;
}

}  // namespace nl

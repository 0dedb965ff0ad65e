// The game played by hand, end to end: the real executable with a fresh data folder in an X server
// of its own (so parallel tests cannot move its pointer), driven by real X input through xdotool
// (mouse and keys) and by SDL's virtual joystick (a controller), on a short track for one race.
// What the car did is read from the game's own log (--drive-log): speed, lateral offset, progress.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/Artifacts.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Boot, a race and the finish: generous, since the sanitizer build draws slowly.
constexpr double kBootSeconds = 120;
constexpr double kRaceSeconds = 240;

// A short track: about 500 m, a quarter-minute at full throttle.
constexpr const char* kTrack = R"({"level": 1, "opponents": [3], "segments": [
  {"straight": 220}, {"curve": 20, "radius": 500, "bank": 0}, {"straight": 160}], "impacts": [], "zones": []})";

bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

fs::path ArtifactDir() {
    return nl::test::ArtifactDir("nl_hand_driving_tests");
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A child process: stdout and stderr into a file, stdin from a pipe we keep.
class Process {
public:
    ~Process() { Kill(); }
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const fs::path& output,
               bool pipeStdin = false) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string var(*e);
            bool replaced = false;
            for (const auto& x : extraEnv) replaced |= var.substr(0, var.find('=')) == x.substr(0, x.find('='));
            if (!replaced) env.push_back(var);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> argv, envp;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int in[2] = {-1, -1};
        if (pipeStdin) {
            if (pipe(in) != 0) return false;
            fcntl(in[1], F_SETFD, FD_CLOEXEC);
            posix_spawn_file_actions_adddup2(&actions, in[0], 0);
            posix_spawn_file_actions_addclose(&actions, in[0]);
        } else {
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        }
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (pipeStdin) {
            close(in[0]);
            stdin_ = in[1];
        }
        if (rc != 0) pid_ = -1;
        return rc == 0;
    }
    void Send(const std::string& line) {
        const std::string text = line + "\n";
        if (stdin_ >= 0) {
            EXPECT_EQ(write(stdin_, text.data(), text.size()), ssize_t(text.size()));
        }
    }
    /// The exit code once the process ended within `seconds`; -1 if it is still running.
    int Wait(double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (pid_ > 0) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() > end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    void Kill() {
        if (stdin_ >= 0) close(stdin_);
        stdin_ = -1;
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (Wait(5) < 0 && pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
};

// One line of --drive-log.
struct Drive {
    float speed = 0, lateral = 0, target = 0, progress = 0;
    bool throttle = false;
};

class HandDriving : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"xdotool", "Xvfb"})
            ASSERT_TRUE(OnPath(tool)) << tool << " is missing: install the packages of scripts/lib/packages.txt";
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() / ("nl_hand_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::create_directories(ArtifactDir());
        std::ofstream(dir_ / "short.json") << kTrack;
        StartServer();
    }
    void TearDown() override {
        game_.Kill();
        server_.Kill();
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // An X server of our own; it tells its display number through a pipe.
    void StartServer() {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        ASSERT_TRUE(server_.Start({"/usr/bin/env", "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                   "1280x1024x24", "-nolisten", "tcp"},
                                  {}, dir_ / "xvfb.txt"));
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << ReadFile(dir_ / "xvfb.txt");
        display_ = ":" + number;
    }

    // The game with a fresh data folder, waiting for the race; the window has the focus. Without
    // `shortTrack` it races the real level 1; `extra` goes on its command line.
    void StartGame(bool virtualGamepad = false, int races = 1, bool mouseInWindow = true, bool shortTrack = true,
                   const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {NL_GAME_EXE, "--data-dir", (dir_ / "data").string(), "--drive-log", "--races",
                                         std::to_string(races),
                                         "--screenshot-dir", (dir_ / "shots").string()};
        if (shortTrack) args.insert(args.end(), {"--track", (dir_ / "short.json").string()});
        if (virtualGamepad) args.push_back("--virtual-gamepad");
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<std::string> env = {"DISPLAY=" + display_, "LIBGL_ALWAYS_SOFTWARE=1"};
        // Under the sanitizers: the GL driver is unloaded when the window closes, and its leaks
        // can then no longer be told from the game's (the headless runs check the game's own).
        if (const char* asan = std::getenv("ASAN_OPTIONS")) env.push_back(std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0");
        ASSERT_TRUE(game_.Start(args, env, dir_ / "game.txt", virtualGamepad));
        ASSERT_TRUE(WaitForLog("race ready", kBootSeconds)) << Tail();
        for (int i = 0; i < 100 && window_.empty(); ++i) {
            window_ = Capture("search --name 'Nitro Loop'");
            if (window_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_FALSE(window_.empty()) << "no game window on " << display_;
        ASSERT_TRUE(Xdo("windowfocus --sync " + window_));
        if (mouseInWindow) {
            ASSERT_TRUE(Xdo("mousemove --window " + window_ + " 270 480"));
        }
    }

    bool Xdo(const std::string& args) const {
        return std::system(("DISPLAY=" + display_ + " xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
    }
    std::string Capture(const std::string& args) const {
        std::string out;
        if (FILE* p = popen(("DISPLAY=" + display_ + " xdotool " + args + " 2>/dev/null").c_str(), "r")) {
            char buf[256];
            while (fgets(buf, sizeof buf, p)) out += buf;
            pclose(p);
        }
        const size_t nl = out.find('\n');
        return out.substr(0, nl);
    }
    // A slide of the held mouse button in 10 px steps, as a hand moves.
    void Slide(int fromX, int toX, int y) {
        std::string chain;
        const int step = toX > fromX ? 10 : -10;
        for (int x = fromX; step > 0 ? x <= toX : x >= toX; x += step)
            chain += "mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.02 ";
        ASSERT_TRUE(Xdo(chain));
    }

    std::string Log() const { return ReadFile(dir_ / "game.txt"); }
    // log.txt in the data folder: the debug lines too ("focus: <screen> -> <button>").
    std::string FileLog() const { return ReadFile(dir_ / "data" / "log.txt"); }
    static int Count(const std::string& text, const std::string& needle) {
        int n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
        return n;
    }
    // Waits until log.txt (or another file of the data folder) holds `needle` at least `times` times.
    bool WaitForFileLog(const std::string& needle, int times, double seconds, const char* file = "log.txt") const {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (Count(ReadFile(dir_ / "data" / file), needle) >= times) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Waits until the screen on top has the focus on `button`: the latest "focus:" line of log.txt
    // reads "<screen> -> <button>".
    bool WaitForFocus(const std::string& screen, const std::string& button, double seconds = 120) const {
        const std::string want = "focus: " + screen + " -> " + button;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            const std::string log = FileLog();
            const size_t last = log.rfind("focus: ");
            if (last != std::string::npos && log.compare(last, want.size(), want) == 0 &&
                (log.size() == last + want.size() || log[last + want.size()] == '\n'))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string FocusTail() const {
        std::istringstream in(FileLog());
        std::string out;
        for (std::string line; std::getline(in, line);)
            if (line.find("focus: ") != std::string::npos || line.find("race ") != std::string::npos) out += line + "\n";
        return "focus lines:\n" + (out.size() > 2500 ? out.substr(out.size() - 2500) : out) + Tail();
    }
    std::string Tail() const {
        const std::string log = Log();
        return "game output (end):\n" + log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    }
    bool WaitForLog(const std::string& needle, double seconds) const {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (Log().find(needle) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    std::vector<Drive> Drives() const {
        std::vector<Drive> out;
        std::istringstream in(Log());
        std::string line;
        while (std::getline(in, line)) {
            Drive d;
            char throttle[8] = {};
            if (std::sscanf(line.c_str(), "[info] drive: %f km/h, lateral %f m, target %f m, progress %f%%, throttle %7[a-z]",
                            &d.speed, &d.lateral, &d.target, &d.progress, throttle) == 5) {
                d.throttle = std::string(throttle) == "on";
                out.push_back(d);
            }
        }
        return out;
    }
    // Waits for a drive line (newer than the ones seen so far) that satisfies `ok`.
    Drive WaitForDrive(const std::function<bool(const Drive&)>& ok, double seconds, const char* what) {
        const size_t seen = Drives().size();
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            const auto drives = Drives();
            for (size_t i = seen; i < drives.size(); ++i)
                if (ok(drives[i])) return drives[i];
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "never seen: " << what << "\n" << Tail();
        return Drives().empty() ? Drive{} : Drives().back();
    }
    // F12, then the saved picture is kept among the test's artefacts as `name`.
    void Screenshot(const std::string& name) {
        const auto shots = [&] {
            int n = 0;
            std::istringstream in(Log());
            for (std::string line; std::getline(in, line);) n += line.rfind("[info] screenshot ", 0) == 0;
            return n;
        };
        const int before = shots();
        ASSERT_TRUE(Xdo("key F12"));
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (shots() == before && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::istringstream in(Log());
        std::string path;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("[info] screenshot ", 0) == 0) path = line.substr(18);
        ASSERT_TRUE(shots() > before && fs::exists(path)) << "no screenshot saved\n" << Tail();
        fs::copy_file(path, ArtifactDir() / (name + ".png"), fs::copy_options::overwrite_existing);
    }
    // The held race ends: the finish is logged, the game quits cleanly after its one race, and
    // its terminal and log file carry neither rich-text tags nor audio-library noise.
    void ExpectFinishedCleanly() {
        ASSERT_TRUE(WaitForLog("race finished", kRaceSeconds)) << Tail();
        EXPECT_EQ(game_.Wait(60), 0) << Tail();
        const std::string log = Log(), file = ReadFile(dir_ / "data" / "log.txt");
        EXPECT_NE(file.find("race finished: level 1"), std::string::npos);
        for (const std::string* text : {&log, &file}) {
            EXPECT_EQ(text->find("<color="), std::string::npos);
            EXPECT_EQ(text->find("</b>"), std::string::npos);
            EXPECT_EQ(text->find("ALSA lib"), std::string::npos);
        }
        // The maker's trace goes to log.txt only: the terminal keeps the game's own lines.
        EXPECT_NE(file.find("[debug] Log ► OutsideInitCompleted"), std::string::npos);
        EXPECT_EQ(log.find("OutsideInitCompleted"), std::string::npos);
        EXPECT_EQ(log.find("\"ownCars\""), std::string::npos);  // nor the raw saved records
    }

    fs::path dir_;
    std::string display_, window_;
    Process server_, game_;
};

TEST_F(HandDriving, MouseHeldAndSlidDrivesARace) {
    StartGame();
    // Press and hold on the window: the race starts and the car gathers speed.
    ASSERT_TRUE(Xdo("mousemove --window " + window_ + " 270 600 mousedown 1"));
    const Drive fast = WaitForDrive([](const Drive& d) { return d.speed > 60 && d.throttle; }, 60, "speed with the button held");
    EXPECT_NEAR(fast.lateral, 0.0f, 0.3f);

    // Slide right by 250 px: the car moves right of the centre line and stays there.
    Slide(280, 520, 600);
    WaitForDrive([](const Drive& d) { return d.lateral > 0.6f; }, 30, "the car right of the line after a slide right");
    Screenshot("mouse_race_midway");
    // Then left by 500 px: it crosses to the left.
    Slide(510, 20, 600);
    const Drive left = WaitForDrive([](const Drive& d) { return d.lateral < -0.6f; }, 30, "the car left of the line after a slide left");
    EXPECT_TRUE(left.throttle);  // still held
    ExpectFinishedCleanly();
}

TEST_F(HandDriving, KeysDriveARaceAndEscapePausesIt) {
    StartGame();
    ASSERT_TRUE(Xdo("key space keydown w"));
    WaitForDrive([](const Drive& d) { return d.speed > 60 && d.throttle; }, 60, "speed with W held");
    ASSERT_TRUE(Xdo("keydown d sleep 0.5 keyup d"));
    WaitForDrive([](const Drive& d) { return d.lateral > 0.6f; }, 30, "the car right of the line after D");

    // Escape: the race stands still under the pause menu; Escape again goes on.
    ASSERT_TRUE(Xdo("key Escape"));
    ASSERT_TRUE(WaitForLog("race paused", 30)) << Tail();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const Drive paused = Drives().back();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FLOAT_EQ(Drives().back().progress, paused.progress);
    EXPECT_FALSE(Drives().back().throttle);
    Screenshot("pause_menu");
    ASSERT_TRUE(Xdo("key Escape"));
    ASSERT_TRUE(WaitForLog("race resumed", 30)) << Tail();
    WaitForDrive([&](const Drive& d) { return d.progress > paused.progress && d.throttle; }, 30, "the race going on after Escape");

    ASSERT_TRUE(Xdo("keydown Left sleep 1.2 keyup Left"));
    WaitForDrive([](const Drive& d) { return d.lateral < -0.6f; }, 30, "the car left of the line after Left");
    ExpectFinishedCleanly();
}

TEST_F(HandDriving, ControllerDrivesARaceAndIsFoundWhenPluggedIn) {
    StartGame(true);
    game_.Send("connect");
    ASSERT_TRUE(WaitForLog("controller connected: Nitro Loop virtual controller", 30)) << Tail();
    game_.Send("press a");  // A starts the race and holds the throttle
    WaitForDrive([](const Drive& d) { return d.speed > 30 && d.throttle; }, 60, "speed with A held");
    game_.Send("release a");
    game_.Send("axis righttrigger 1");  // the trigger takes over
    WaitForDrive([](const Drive& d) { return d.speed > 60 && d.throttle; }, 60, "speed with the trigger pulled");
    game_.Send("axis leftx 1");
    WaitForDrive([](const Drive& d) { return d.lateral > 0.6f; }, 30, "the car right of the line with the stick right");
    game_.Send("axis leftx 0");
    game_.Send("press dpleft");
    WaitForDrive([](const Drive& d) { return d.lateral < -0.6f; }, 30, "the car left of the line with the d-pad left");
    game_.Send("release dpleft");
    ExpectFinishedCleanly();
}

// Run a program to its end; its exit code, its stdout in `out`.
int RunCapture(const std::string& command, std::string& out) {
    out.clear();
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(HandDriving, ARaceRecordedByHandReplaysInRacesimToTheSameFrameAndPlace) {
    const fs::path tape = dir_ / "race.tape";
    StartGame(false, 1, true, false, {"--record", tape.string(), "--seed", "7"});
    // Hold the button, weave right and left with slides, let go for a moment.
    ASSERT_TRUE(Xdo("mousemove --window " + window_ + " 270 600 mousedown 1"));
    WaitForDrive([](const Drive& d) { return d.speed > 60 && d.throttle; }, 60, "speed with the button held");
    Slide(280, 480, 600);
    WaitForDrive([](const Drive& d) { return d.lateral > 0.5f; }, 30, "the car right of the line");
    ASSERT_TRUE(Xdo("mouseup 1 sleep 0.4 mousedown 1"));
    Slide(470, 120, 600);
    WaitForDrive([](const Drive& d) { return d.lateral < -0.5f; }, 30, "the car left of the line");
    Slide(130, 270, 600);
    ASSERT_TRUE(WaitForLog("race tape written", kRaceSeconds)) << Tail();
    ExpectFinishedCleanly();

    // The game's own account of the race: its finish frame and place.
    int frame = -1, place = 0;
    {
        std::istringstream in(Log());
        for (std::string line; std::getline(in, line);)
            if (line.find("race tape written") != std::string::npos)
                std::sscanf(line.substr(line.find("finished in frame")).c_str(), "finished in frame %d, place %d", &frame, &place);
    }
    ASSERT_GT(frame, 0) << Tail();
    ASSERT_GE(place, 1);
    fs::copy_file(tape, ArtifactDir() / "hand_race.tape", fs::copy_options::overwrite_existing);

    // racesim races it again in a process of its own, headless: the same frame, the same place.
    std::string out;
    const int code = RunCapture(std::string(NL_RACESIM_EXE) + " --replay " + tape.string() + " --json 2>&1", out);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("\"finish_frame\": " + std::to_string(frame) + ", \"place\": " + std::to_string(place)), std::string::npos)
        << out;
    EXPECT_NE(out.find("\"same\": true"), std::string::npos) << out;
}

// A fresh player by keys alone, no mouse at all: three races and two garage visits through every
// screen on the way (menu, nitro offer free and paid, race, pause, result, garage, settings). The
// game's log.txt says which screen is on top and where its focus is ("focus: <screen> ->
// <button>"); every step waits for that line, never for a fixed time.
TEST_F(HandDriving, KeysAloneTakeAFreshPlayerThroughThreeRacesAndTwoGarageVisits) {
    StartGame(false, 3, false);
    const auto key = [&](const std::string& keys) { ASSERT_TRUE(Xdo("key --delay 60 " + keys)); };
    const auto focus = [&](const char* screen, const char* button) {
        ASSERT_TRUE(WaitForFocus(screen, button)) << "no focus on " << screen << " -> " << button << "\n" << FocusTail();
    };
    // Level 1: the menu's start has the focus; the first arrow shows the ring without moving it.
    focus("menu", "startHint");
    key("Down");
    Screenshot("keys_menu");
    key("Return");
    ASSERT_TRUE(Xdo("keydown w"));
    ASSERT_TRUE(WaitForFileLog("race finished", 1, kRaceSeconds)) << FocusTail();
    ASSERT_TRUE(Xdo("keyup w"));
    focus("SettlementView", "closeBtn");  // NEXT, once it stands still
    Screenshot("keys_result");
    key("Return");
    // The garage: RACE has the focus; up to the acceleration panel, buy a step, back to the race.
    focus("U_GarageUp", "#closeBtn");
    key("Up");
    focus("U_GarageUp", "#upCarBtn3");
    Screenshot("keys_garage");
    key("Return");
    ASSERT_TRUE(WaitForFileLog("\"dollar_spend\"", 1, 30, "analytics.jsonl")) << "the step was not bought\n" << FocusTail();
    key("Escape");  // the garage's way back is RACE

    // Level 2: the first press opens the free offer; Return takes it, the next one races.
    focus("menu", "startHint");
    key("Return");
    focus("U_Nos", "btn1");
    Screenshot("keys_offer_free");
    key("Return");
    focus("menu", "startHint");
    key("space");
    ASSERT_TRUE(Xdo("keydown w"));
    ASSERT_TRUE(WaitForFileLog("race finished", 2, kRaceSeconds)) << FocusTail();
    ASSERT_TRUE(Xdo("keyup w"));
    focus("SettlementView", "closeBtn");
    key("Escape");  // the close mark: on to the next level as well
    focus("U_GarageUp", "#closeBtn");
    key("Return");

    // Level 3: the paid offer (the buy has the focus) closed with Escape, then the settings.
    focus("menu", "startHint");
    key("Return");
    focus("U_Nos", "btn2");
    Screenshot("keys_offer_paid");
    key("Escape");
    focus("menu", "startHint");
    key("Up");
    focus("menu", "settingBtn");
    key("Return");
    focus("SettingView", "#musicBtn");
    Screenshot("keys_settings");
    key("Down");
    focus("SettingView", "#soundBtn");
    key("Escape");
    focus("menu", "settingBtn");  // back where the focus was
    // W races from wherever the focus is; Escape pauses, the menu's focus goes down to Quit and
    // back up to Resume, Return resumes.
    ASSERT_TRUE(Xdo("keydown w"));
    WaitForDrive([](const Drive& d) { return d.speed > 30 && d.throttle; }, 60, "speed with W held");
    key("Escape");
    ASSERT_TRUE(WaitForLog("race paused", 30)) << Tail();
    key("Down");
    Screenshot("keys_pause_quit_focused");
    key("Up Return");
    ASSERT_TRUE(WaitForLog("race resumed", 30)) << Tail();
    ExpectFinishedCleanly();
    ASSERT_TRUE(Xdo("keyup w"));
    const std::string log = FileLog();
    EXPECT_EQ(Count(log, "race finished"), 3);
    EXPECT_EQ(log.find("quit from the pause menu"), std::string::npos);
}

// The same player with the controller alone: the d-pad moves the focus, A presses, B goes back,
// A held is the throttle, Start pauses.
TEST_F(HandDriving, TheControllerAloneTakesAFreshPlayerThroughThreeRacesAndTwoGarageVisits) {
    StartGame(true, 3, false);
    game_.Send("connect");
    ASSERT_TRUE(WaitForLog("controller connected: Nitro Loop virtual controller", 30)) << Tail();
    // A press and its release sent together: the game holds the release for the next frame.
    const auto tap = [&](const std::string& button) {
        game_.Send("press " + button);
        game_.Send("release " + button);
    };
    const auto focus = [&](const char* screen, const char* button) {
        ASSERT_TRUE(WaitForFocus(screen, button)) << "no focus on " << screen << " -> " << button << "\n" << FocusTail();
    };
    focus("menu", "startHint");
    game_.Send("press a");  // starts the race and holds the throttle
    ASSERT_TRUE(WaitForFileLog("race finished", 1, kRaceSeconds)) << FocusTail();
    game_.Send("release a");
    focus("SettlementView", "closeBtn");
    tap("a");
    focus("U_GarageUp", "#closeBtn");
    tap("dpup");
    focus("U_GarageUp", "#upCarBtn3");
    tap("a");
    ASSERT_TRUE(WaitForFileLog("\"dollar_spend\"", 1, 30, "analytics.jsonl")) << "the step was not bought\n" << FocusTail();
    tap("b");

    focus("menu", "startHint");
    tap("a");
    focus("U_Nos", "btn1");
    tap("a");
    focus("menu", "startHint");
    game_.Send("press a");
    ASSERT_TRUE(WaitForFileLog("race finished", 2, kRaceSeconds)) << FocusTail();
    game_.Send("release a");
    focus("SettlementView", "closeBtn");
    tap("b");
    focus("U_GarageUp", "#closeBtn");
    tap("a");

    focus("menu", "startHint");
    tap("a");
    focus("U_Nos", "btn2");
    tap("b");
    focus("menu", "startHint");
    tap("dpup");
    focus("menu", "settingBtn");
    tap("a");
    focus("SettingView", "#musicBtn");
    tap("b");
    focus("menu", "settingBtn");
    tap("dpdown");
    focus("menu", "startHint");
    game_.Send("press a");
    WaitForDrive([](const Drive& d) { return d.speed > 30 && d.throttle; }, 60, "speed with A held");
    tap("start");
    ASSERT_TRUE(WaitForLog("race paused", 30)) << Tail();
    tap("b");  // back to the race
    ASSERT_TRUE(WaitForLog("race resumed", 30)) << Tail();
    ExpectFinishedCleanly();
    EXPECT_EQ(Count(FileLog(), "race finished"), 3);
}

}  // namespace

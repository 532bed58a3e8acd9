/*
 * Reads a script line by line, splits each line into words and carries out its command on a
 * headless session. Input commands change the engine's input and then run a frame, so the game can
 * react before the next command. Numbers pass through small checked parsers, and a failing command
 * leaves as a ScriptError that carries the line number.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <exception>
#include <sstream>
#include <vector>

#include "app/HeadlessSession.h"

namespace qv {

namespace {

// Without a '#', find gives npos and substr keeps the whole line. Words split at white space, so a
// tag or file name can hold neither a space nor a '#'.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

double Number(const std::string& word, int line) {
    std::size_t used = 0;
    double v = 0;
    try {
        v = std::stod(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // used tells how much stod read: "12px" gives 2 of 4 characters and is refused. The finite
    // test is needed because stod accepts nan and inf.
    if (used != word.size() || !std::isfinite(v))
        throw ScriptError(line, "not a number: \"" + word + "\"");
    return v;
}

// About 46 hours at 60 frames a second: more than any script needs, and an int holds it.
constexpr double MaxFrames = 1e7;

// The value counts, not its spelling: 2 and 2.0 both give 2, while 2.5 is refused. The limit is
// tested before the cast, since casting a double that does not fit an int is undefined.
int Count(const std::string& word, int line) {
    const double v = Number(word, line);
    if (v < 0 || v != std::floor(v) || v > MaxFrames)
        throw ScriptError(line, "not a frame count: \"" + word + "\"");
    return static_cast<int>(v);
}

/// The frames of `seconds` at the frame time `dt`, held to the same limit as `frames`.
int FramesOf(double seconds, float dt, const std::string& word, int line) {
    if (seconds < 0) throw ScriptError(line, "a time must be 0 or more, got \"" + word + "\"");
    // Rounded because the division seldom comes out whole: 0.3 seconds at 1/60 gives 18 frames.
    const double frames = std::round(seconds / dt);
    // The negated test also refuses NaN.
    if (!(frames <= MaxFrames))
        throw ScriptError(line, "a time of \"" + word + "\" is more frames than a script may run");
    return static_cast<int>(frames);
}

// A window side in pixels: a whole number from 1 to 8192 (no screen is larger).
int Size(const std::string& word, int line) {
    const double v = Number(word, line);
    if (v < 1 || v > 8192 || v != std::floor(v))
        throw ScriptError(line, "not a window size from 1 to 8192: \"" + word + "\"");
    return static_cast<int>(v);
}

}  // namespace

void ScriptRunner::Run(std::istream& script) {
    std::string line;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // script.
    for (int number = 1; std::getline(script, line); ++number)
        if (!Execute(line, number)) return;
}

void ScriptRunner::Tap(float x, float y) {
    session_.GetEngine().input.Down(0, {x, y});
    // The frame between down and up lets the game see the finger held; without it both would fall
    // into the same frame.
    session_.RunFrames(1);
    session_.GetEngine().input.Up(0, {x, y});
    session_.RunFrames(1);
}

bool ScriptRunner::Execute(const std::string& line, int n) {
    const std::vector<std::string> w = Words(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    auto args = [&](std::size_t least, std::size_t most) {
        if (w.size() - 1 < least || w.size() - 1 > most)
            throw ScriptError(n, cmd + " takes " + std::to_string(least) +
                                     (least == most ? "" : " to " + std::to_string(most)) +
                                     " arguments");
    };
    auto num = [&](std::size_t i) { return static_cast<float>(Number(w[i], n)); };
    // The engine is asked for anew each time: a game that restarts itself replaces it.
    const auto engine = [this]() -> Engine& { return session_.GetEngine(); };
    try {
        if (cmd == "frames") {
            args(1, 1);
            session_.RunFrames(Count(w[1], n));
        } else if (cmd == "wait") {
            args(1, 1);
            session_.RunFrames(FramesOf(Number(w[1], n), session_.Options().dt, w[1], n));
        } else if (cmd == "down" || cmd == "move" || cmd == "up") {
            args(2, 3);
            const Vec2 p{num(1), num(2)};
            // Count also serves for the finger, so it must be whole and not negative; it is 0 when
            // left out.
            const int finger = w.size() > 3 ? Count(w[3], n) : 0;
            if (cmd == "down") engine().input.Down(finger, p);
            if (cmd == "move") engine().input.Move(finger, p);
            if (cmd == "up") engine().input.Up(finger, p);
            session_.RunFrames(1);
        } else if (cmd == "tap") {
            args(2, 2);
            Tap(num(1), num(2));
        } else if (cmd == "drag") {
            args(5, 5);
            const Vec2 a{num(1), num(2)}, b{num(3), num(4)};
            // At least one step, so a drag of 0 seconds still moves to b before the finger lifts.
            const int steps =
                std::max(1, FramesOf(Number(w[5], n), session_.Options().dt, w[5], n));
            engine().input.Down(0, a);
            session_.RunFrames(1);
            // The last step has t = 1 and lands on b. From x 100 to 400 in 3 steps the moves are
            // at 200, 300 and 400; with the down and up frames the drag takes 5 frames.
            for (int i = 1; i <= steps; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(steps);
                engine().input.Move(0, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
                session_.RunFrames(1);
            }
            engine().input.Up(0, b);
            session_.RunFrames(1);
        } else if (cmd == "press") {
            args(1, 1);
            Node* button = engine().scene.FindButton(w[1]);
            if (!button || !button->ActiveInHierarchy())
                throw ScriptError(n, "no active button tagged \"" + w[1] + "\"");
            // The press goes through Tap at the button's centre instead of calling the button, so
            // it takes the same input path as a finger.
            const Vec2 c = engine().scene.ScreenRect(*button).Center();
            Tap(c.x, c.y);
        } else if (cmd == "back") {
            args(0, 0);
            // The handler is optional; the frame runs with or without it.
            if (session_.back) session_.back();
            session_.RunFrames(1);
        } else if (cmd == "resize") {
            args(2, 2);
            session_.Resize(Size(w[1], n), Size(w[2], n));
        } else if (cmd == "shot") {
            args(1, 1);
            session_.Shot(w[1]);
        } else if (cmd == "dump") {
            args(1, 1);
            session_.Dump(w[1]);
        } else if (cmd == "log") {
            args(1, 1);
            session_.WriteLog(w[1]);
        } else if (cmd == "quit") {
            args(0, 0);
            return false;
        } else {
            throw ScriptError(n, "unknown command \"" + cmd + "\"");
        }
    } catch (const ScriptError&) {
        // Passed on untouched, as wrapping it again would put the line number into the message
        // twice.
        throw;
    } catch (const std::exception& e) {
        throw ScriptError(n, e.what());
    }
    return true;
}

}  // namespace qv

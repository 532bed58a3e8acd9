#pragma once
// The headless runner's script: one command a line, '#' starts a comment.
//   frames N | wait SECONDS | down X Y [FINGER] | move X Y [FINGER] | up X Y [FINGER]
//   tap X Y | drag X1 Y1 X2 Y2 SECONDS | press TAG | shot FILE.png | dump FILE.json
//   resize W H | log FILE | quit
// Coordinates are pixels, origin bottom-left, y up. down, move and up each run one frame so the
// game sees them; tap and press run two (down, then up). resize gives the window a new size
// between frames, as a desktop window's resize does.

#include <istream>
#include <stdexcept>
#include <string>

namespace qv {

class HeadlessSession;

/// A script that cannot run; what() names the line.
class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& message)
        : std::runtime_error("script line " + std::to_string(line) + ": " + message), line_(line) {}
    int Line() const { return line_; }

  private:
    int line_;
};

class ScriptRunner {
  public:
    explicit ScriptRunner(HeadlessSession& session) : session_(session) {}
    /// Runs the script to its end or to `quit`; throws ScriptError on the first bad line.
    void Run(std::istream& script);

  private:
    /// False on `quit`.
    bool Execute(const std::string& line, int number);
    void Tap(float x, float y);

    HeadlessSession& session_;
};

}  // namespace qv

#pragma once
// What the game state asks of the screens around it. The HUD, level select and score screen
// implement these; until they exist the defaults do nothing.

#include <string_view>

namespace qv {

/// The HUD's counters.
class StateHud {
  public:
    virtual ~StateHud() = default;
    virtual void SyncCoins() {}
    virtual void SyncMerges() {}
    virtual void SyncToolCnt() {}
    virtual void AnimMerges(int /*MergesLeft*/) {}
};

/// Buttons whose state follows the board: enabled means it accepts touches (EnableButton).
enum class StateButton {
    Undo,
    Refresh,
    ToolReveal,
    ToolRotate,
    ToolPaint,
    ToolPaint1,
    ToolPaint2,
    ToolPaint3
};
enum class ToolGroup { Reveal, Rotate, Paint };

class StateButtons {
  public:
    virtual ~StateButtons() = default;
    virtual void EnableButton(StateButton, bool /*Enable*/) {}
    /// Shown: opacity 1 and accepts touches; hidden: opacity 0 and ignores touches.
    virtual void ShowToolGroup(ToolGroup, bool /*Shown*/) {}
    /// The undo and restart buttons are hidden past the last level.
    virtual void ShowButton(StateButton, bool /*Shown*/) {}
};

class StateLevelSelect {
  public:
    virtual ~StateLevelSelect() = default;
    virtual void SetCurrLevel(int /*CurrLevel*/) {}
};

class StateScoreScreen {
  public:
    virtual ~StateScoreScreen() = default;
    virtual void Show() {}
};

/// The small notice that tells the player their progress is not being kept, or that the game's
/// own files fail it.
class StateNotice {
  public:
    virtual ~StateNotice() = default;
    /// Shows `Message` (one line) over play without stopping it.
    virtual void ShowProblem(std::string_view /*Message*/) {}
    virtual void HideProblem() {}
};

}  // namespace qv

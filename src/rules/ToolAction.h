#pragma once
// The one record of the tool in use: which tool, its direction or colour, and where its choice
// stands between the HUD's sub-panels, the caption screen and the tap on a tile.

#include <string_view>

namespace qv {

enum class EnumToolType : int { Reveal = 0, Rotate = 1, Paint = 2, None = 3 };

enum class EnumToolState : int {
    None = 0,       ///< no tool in progress
    Expanding = 1,  ///< a HUD tool sub-panel is opening
    Expanded = 2,   ///< a HUD tool sub-panel is open
    Showing = 3,    ///< a tool was chosen; the caption screen is coming in
    Shown = 4,      ///< the caption screen is in; waiting for a tile
};

struct ToolAction {
    static inline EnumToolType Type = EnumToolType::None;
    static inline bool IsCW = false;     ///< rotate direction: true turns clockwise
    static inline int PaintClrIdx = -1;  ///< paint colour number 1 to 4; -1 for none
    /// Read anywhere; written only through the transitions below.
    static inline EnumToolState State = EnumToolState::None;

    // The transitions of the state. Each returns false, and changes nothing, when the state it
    // finds does not allow it (a sub-panel that ends opening after a tool was chosen, say).
    /// A sub-panel starts opening: from None, or from the other sub-panel.
    static bool BeginExpand();
    /// The opening sub-panel is open.
    static bool EndExpand();
    /// The sub-panel has closed with no tool chosen.
    static bool EndCollapse();
    /// A tool was chosen and its caption screen is coming in (again, for the same choice).
    static bool BeginShow();
    /// The caption screen is in: the tool waits for a tile.
    static bool EndShow();
    /// The caption screen has gone: no tool is in progress, whatever the state was.
    static void EndTool();

    /// Sets the tool, its direction and its colour; the state is left as it is.
    static void Set(EnumToolType TType, bool IsClockWise, int PaintClrIndex);
    /// No tool: type None, counter-clockwise, no colour, state None.
    static void Clear();

    /// The paint colour number of a paint colour button's tag ("BTNTOOLPAINT3" gives 3, case
    /// ignored), or -1 when the tag is not one of "BTNTOOLPAINT1" to "BTNTOOLPAINT4".
    static int PaintClrIdxOfTag(std::string_view Tag);
};

}  // namespace qv

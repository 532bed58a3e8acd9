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
    static inline EnumToolState State = EnumToolState::None;

    /// Sets the tool, its direction and its colour; the state is left as it is.
    static void Set(EnumToolType TType, bool IsClockWise, int PaintClrIndex);
    /// No tool: type None, counter-clockwise, no colour, state None.
    static void Clear();

    /// The paint colour number of a paint colour button's tag ("BTNTOOLPAINT3" gives 3, case
    /// ignored), or -1 when the tag is not one of "BTNTOOLPAINT1" to "BTNTOOLPAINT4".
    static int PaintClrIdxOfTag(std::string_view Tag);
};

}  // namespace qv

/*
 * Guards the shared tool state by listing, for each guarded step, the states it may leave. A
 * choice normally runs from None through Expanding, Expanded and Showing to Shown. From Showing or
 * Shown no sub-panel can begin opening until EndTool or Clear resets the state.
 */
#include "rules/ToolAction.h"

#include <cctype>
#include <initializer_list>

namespace qv {

void ToolAction::Set(EnumToolType TType, bool IsClockWise, int PaintClrIndex) {
    Type = TType;
    IsCW = IsClockWise;
    PaintClrIdx = PaintClrIndex;
}

void ToolAction::Clear() {
    Type = EnumToolType::None;
    IsCW = false;
    PaintClrIdx = -1;
    State = EnumToolState::None;
}

namespace {

bool Move(std::initializer_list<EnumToolState> from, EnumToolState to) {
    for (const EnumToolState s : from)
        if (ToolAction::State == s) {
            ToolAction::State = to;
            return true;
        }
    return false;
}

using S = EnumToolState;

}  // namespace

bool ToolAction::BeginExpand() {
    return Move({S::None, S::Expanding, S::Expanded}, S::Expanding);
}

bool ToolAction::EndExpand() {
    return Move({S::Expanding}, S::Expanded);
}

bool ToolAction::EndCollapse() {
    // Showing is left out, so a panel closing because a tool was chosen cannot wipe that choice.
    return Move({S::Expanding, S::Expanded}, S::None);
}

bool ToolAction::BeginShow() {
    return Move({S::None, S::Expanding, S::Expanded, S::Showing}, S::Showing);
}

bool ToolAction::EndShow() {
    return Move({S::Showing}, S::Shown);
}

void ToolAction::EndTool() {
    State = S::None;
}

int ToolAction::PaintClrIdxOfTag(std::string_view Tag) {
    constexpr std::string_view Prefix = "BTNTOOLPAINT";
    // Fixing the length at 13 first keeps the prefix loop in range and leaves exactly one
    // character for the digit.
    if (Tag.size() != Prefix.size() + 1) return -1;
    for (std::size_t i = 0; i < Prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(Tag[i])) != Prefix[i]) return -1;
    const char digit = Tag.back();
    return digit >= '1' && digit <= '4' ? digit - '0' : -1;
}

}  // namespace qv

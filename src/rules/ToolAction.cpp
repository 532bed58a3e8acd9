#include "rules/ToolAction.h"

#include <cctype>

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

int ToolAction::PaintClrIdxOfTag(std::string_view Tag) {
    constexpr std::string_view Prefix = "BTNTOOLPAINT";
    if (Tag.size() != Prefix.size() + 1) return -1;
    for (std::size_t i = 0; i < Prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(Tag[i])) != Prefix[i]) return -1;
    const char digit = Tag.back();
    return digit >= '1' && digit <= '4' ? digit - '0' : -1;
}

}  // namespace qv

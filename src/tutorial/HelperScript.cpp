/*
 * Parses the tutorial script, checks its content and picks the levels whose hints stay available.
 * ReadHelperScript judges only whether the text can be parsed and converted; faults of content are
 * left to CheckHelperScript, which collects them all instead of stopping at the first.
 * CopyHelperData does no checking of its own and works on any script that was read.
 */
#include "tutorial/HelperScript.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

namespace qv {

// With these macros an absent key keeps the struct's default, so a hint without LoopDelay gets 0,
// while a value of the wrong type still throws.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(JSHelperTypeData, Type, SeqNo, RowS, ColS, RowE,
                                                ColE, MaskS, MaskE, Loop, LoopDelay, TriggerNext,
                                                HText)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(JSHelperLvlData, LvlNo, HelpData)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(JSHelperData, Helpers)

bool IsHelperKind(std::string_view Type) {
    return std::find(std::begin(HelperKinds), std::end(HelperKinds), Type) != std::end(HelperKinds);
}

std::string HelperLevelKey(int LvlNo) {
    return "LEVEL" + std::to_string(LvlNo);
}

std::string SwapScriptQuotes(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    // Both swaps happen in one pass; replacing one quote and then the other would merge the two.
    // So 'don"t' becomes "don't".
    for (const char ch : Text) out += ch == '"' ? '\'' : ch == '\'' ? '"' : ch;
    return out;
}

std::optional<JSHelperData> ReadHelperScript(std::string_view Text, std::string* Error) {
    try {
        // Syntax errors and conversion errors both throw from this line and end in the handler
        // below. Error is left untouched on success.
        return nlohmann::json::parse(SwapScriptQuotes(Text)).get<JSHelperData>();
    } catch (const std::exception& e) {
        if (Error) *Error = e.what();
        return std::nullopt;
    }
}

namespace {

std::string Where(int level, std::size_t entry) {
    return "level " + std::to_string(level) + ", entry " + std::to_string(entry + 1) + ": ";
}

bool OnBoard(int row, int col, BoardSize size) {
    return row >= 1 && col >= 1 && row <= size.Rows && col <= size.Cols;
}

}  // namespace

std::vector<std::string> CheckHelperScript(const JSHelperData& Script, const BoardSizeOf& SizeOf) {
    std::vector<std::string> faults;
    std::set<int> levels;
    for (std::size_t e = 0; e < Script.Helpers.size(); ++e) {
        const JSHelperLvlData& lvl = Script.Helpers[e];
        const std::string where = Where(lvl.LvlNo, e);
        // The insertion fails when an earlier entry had the same level; the entry is still checked
        // in full.
        if (!levels.insert(lvl.LvlNo).second)
            faults.push_back(where + "a second entry for the level");
        const std::optional<BoardSize> size = SizeOf(lvl.LvlNo);
        if (!size) faults.push_back(where + "no such level");
        std::set<int> steps;
        for (std::size_t h = 0; h < lvl.HelpData.size(); ++h) {
            const JSHelperTypeData& hint = lvl.HelpData[h];
            const std::string at = where + "hint " + std::to_string(h + 1) + ": ";
            steps.insert(hint.SeqNo);
            if (!IsHelperKind(hint.Type)) faults.push_back(at + "kind \"" + hint.Type + "\"");
            // Without a board size no cell can be judged, and the cells of BULB and INFO hints are
            // not checked.
            if (!size || hint.Type == "BULB" || hint.Type == "INFO") continue;
            if (!OnBoard(hint.RowS, hint.ColS, *size)) faults.push_back(at + "cell off the board");
            if (hint.Type == "ARROW" && !OnBoard(hint.RowE, hint.ColE, *size))
                faults.push_back(at + "end cell off the board");
        }
        // The set is sorted and holds each step once, so without gaps its span equals its size.
        // Steps 1, 2, 4 span 4 but number 3, which is a gap. The first step may have any number.
        // The empty test guards the dereferences.
        if (!steps.empty() &&
            *steps.rbegin() - *steps.begin() + 1 != static_cast<int>(steps.size()))
            faults.push_back(where + "a gap in the step numbers");
    }
    return faults;
}

bool HasBulb(const JSHelperLvlData& Level) {
    return std::any_of(Level.HelpData.begin(), Level.HelpData.end(),
                       [](const JSHelperTypeData& h) { return h.Type == "BULB"; });
}

bool ShowsCaption(const JSHelperLvlData& Level) {
    std::set<int> steps;  // those whose first hint has been seen
    for (const JSHelperTypeData& h : Level.HelpData)
        if (IsHelperKind(h.Type) && steps.insert(h.SeqNo).second && !h.HText.empty()) return true;
    return false;
}

HelperData CopyHelperData(const JSHelperData& Script, int ShownLevel) {
    HelperData data;
    // With ShownLevel 5, level 6 is copied, and level 4 only if it has a bulb. emplace leaves an
    // existing key alone.
    for (const JSHelperLvlData& lvl : Script.Helpers)
        if (lvl.LvlNo > ShownLevel || HasBulb(lvl))
            data.Helpers.emplace(HelperLevelKey(lvl.LvlNo), lvl);
    return data;
}

}  // namespace qv

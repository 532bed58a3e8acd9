#pragma once
// The tutorial script: per level, the hints and the steps they run in. The asset is JSON written
// with single quotes around keys and strings, so a double quote inside a caption stands for an
// apostrophe. Reading never throws; a script that breaks the format is named fault by fault.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// One hint of the script.
struct JSHelperTypeData {
    std::string Type;          ///< "HAND", "ARROW", "ARROWSTATICMASK", "ARROWSTATICNOMASK", ...
    int SeqNo = 0;             ///< the step; hints of one number run together
    int RowS = 0, ColS = 0;    ///< the hint's cell, counted from 1
    int RowE = 0, ColE = 0;    ///< a moving arrow's end cell, counted from 1
    int MaskS = 0, MaskE = 0;  ///< carried, not interpreted
    int Loop = 0;              ///< carried, not interpreted
    float LoopDelay = 0;       ///< carried, not interpreted
    std::string TriggerNext;   ///< "TAP": tapped away ends the step; else a merge or never
    std::string HText;         ///< caption; a step's caption is its first hint's
};

struct JSHelperLvlData {
    int LvlNo = 0;
    std::vector<JSHelperTypeData> HelpData;  ///< in script order
};

struct JSHelperData {
    std::vector<JSHelperLvlData> Helpers;  ///< one entry per level with hints
};

/// The levels whose hints can still be shown, by "LEVEL" + level number.
struct HelperData {
    std::map<std::string, JSHelperLvlData> Helpers;
};

/// The six kinds of hint, as the script names them.
inline constexpr std::string_view HelperKinds[] = {
    "HAND", "ARROW", "ARROWSTATICMASK", "ARROWSTATICNOMASK", "BULB", "INFO"};
bool IsHelperKind(std::string_view Type);

/// "LEVEL3" for level 3.
std::string HelperLevelKey(int LvlNo);

/// Swaps the two quote characters: the script's single quotes become JSON's double quotes and a
/// double quote inside a text becomes an apostrophe.
std::string SwapScriptQuotes(std::string_view Text);

/// The script read from the asset's text; nothing and the reason in `Error` when it does not read.
std::optional<JSHelperData> ReadHelperScript(std::string_view Text, std::string* Error = nullptr);

/// Rows and columns of a level's board; nothing for a level that does not exist.
struct BoardSize {
    int Rows = 0, Cols = 0;
};
using BoardSizeOf = std::function<std::optional<BoardSize>(int LvlNo)>;

/// The script's content faults, each naming the level and the entry (counted from 1): a kind
/// outside the six, a gap in a level's step numbers, two entries for one level, a cell off the
/// level's board. Empty for a sound script.
std::vector<std::string> CheckHelperScript(const JSHelperData& Script, const BoardSizeOf& SizeOf);

/// The per-level map as start-up builds it: levels above `ShownLevel`, and the taught ones only
/// when they offer a bulb. A second entry for a level is dropped (the first one stands).
HelperData CopyHelperData(const JSHelperData& Script, int ShownLevel);

/// True when one of the level's hints is a bulb.
bool HasBulb(const JSHelperLvlData& Level);

/// True when a step of the level brings a caption: the step's first hint of a known kind carries
/// a text (a bulb's shows once the bulb is pressed).
bool ShowsCaption(const JSHelperLvlData& Level);

}  // namespace qv

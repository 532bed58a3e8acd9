/*
 * Maps a level number to a pack and a place in it, loads that pack's text and hands out one
 * checked board. GetLevel drives the rest: it picks the pack, parses the text into records and has
 * BoardFault judge the chosen one before returning it. The split into packs of 5, 10 and 15 levels
 * is spelled out separately in several functions here, and these have to be changed together. A
 * missing pack, malformed text or an unsound board ends in a LevelDataError that names the path.
 * WritePack goes the other way, from records to text.
 */
#include "levels/LevelHelper.h"

#include <algorithm>
#include "levels/PackReader.h"

namespace qv {

namespace {

LevelDataError PackMissing(const std::string& path) {
    return LevelDataError("level pack " + path + " is missing");
}

/// The three ordinary colours and the wildcard; a slice holds exactly one of them.
bool IsSliceColour(std::uint8_t colour) {
    return colour == 1 || colour == 2 || colour == 4 || colour == 8;
}

void AppendBytes(std::string& out, const ByteArray& bytes) {
    out += '[';
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(bytes[i]);
    }
    out += ']';
}

}  // namespace

// Packs 1 to 3 hold 5 levels, packs 4 to 6 hold 10, later ones 15. Level 23 gives pack 4 + 7 / 10
// = 4 and place 7 % 10 + 1 = 8; level 46 opens pack 7 at place 1.
void LevelHelper::SetPackNLevelNo(int LevelNo, int& PackNo, int& PackLvlNo) {
    PackNo = 0;
    PackLvlNo = 0;
    if (LevelNo <= 15) {
        PackNo = 1 + (LevelNo - 1) / 5;
        PackLvlNo = (LevelNo - 1) % 5 + 1;
    } else if (LevelNo <= 45) {
        PackNo = 4 + (LevelNo - 16) / 10;
        PackLvlNo = (LevelNo - 16) % 10 + 1;
    } else {
        PackNo = 7 + (LevelNo - 46) / 15;
        PackLvlNo = (LevelNo - 46) % 15 + 1;
    }
}

int LevelHelper::GetLevelsCnt(int PackNo) {
    if (PackNo >= 1 && PackNo <= 3) return 5;
    if (PackNo >= 4 && PackNo <= 6) return 10;
    return 15;
}

int LevelHelper::GetCoinsCnt(int PackNo) {
    if (PackNo >= 1 && PackNo <= 3) return 25;
    if (PackNo >= 4 && PackNo <= 6) return 50;
    return 100;
}

// The level at place 1 of the pack, so the inverse of SetPackNLevelNo: pack 3 starts at 5 * 3 - 4
// = 11, pack 4 at 10 * 4 - 24 = 16, pack 7 at 15 * 7 - 59 = 46.
int LevelHelper::GetPackStart(int PackNo) {
    if (PackNo >= 1 && PackNo <= 3) return 5 * PackNo - 4;
    if (PackNo >= 4 && PackNo <= 6) return 10 * PackNo - 24;
    return 15 * PackNo - 59;
}

std::string LevelHelper::PackPath(int PackNo) {
    return "Levels/levelsp" + std::to_string(PackNo) + "s1";
}

void LevelHelper::CheckPacks() const {
    int lastPack = 0;
    int place = 0;
    // Pack numbers do not fall as levels rise, so the pack of the highest level is the last one
    // needed.
    SetPackNLevelNo(maxLvl_, lastPack, place);
    for (int pack = 1; pack <= lastPack; ++pack)
        if (!resources_.LoadText(PackPath(pack))) throw PackMissing(PackPath(pack));
}

JSLvlData LevelHelper::GetLevel(int LvlNo) const {
    if (LvlNo > maxLvl_) {
        // With 500 levels, 501 wraps to 1, while 1000 leaves remainder 0, which stands for level
        // 500 and not for a level before the first.
        LvlNo %= maxLvl_;
        if (LvlNo == 0) LvlNo = maxLvl_;
    }
    int pack = 0;
    int place = 0;
    SetPackNLevelNo(LvlNo, pack, place);
    const std::string path = PackPath(pack);
    const std::optional<std::string> text = resources_.LoadText(path);
    if (!text) throw PackMissing(path);
    JSPackData parsed = ParsePack(*text, path);
    // Catches a pack with fewer levels than the numbering expects, and level 0, whose place is (0
    // - 1) % 5 + 1 = 0.
    if (place < 1 || static_cast<std::size_t>(place) > parsed.Levels.size())
        throw LevelDataError("level pack " + path + " holds " +
                             std::to_string(parsed.Levels.size()) + " levels, level " +
                             std::to_string(LvlNo) + " needs place " + std::to_string(place));
    JSLvlData level = std::move(parsed.Levels[static_cast<std::size_t>(place - 1)]);
    if (auto fault = BoardFault(level))
        throw LevelDataError("level pack " + path + " place " + std::to_string(place) + ": " +
                             *fault);
    return level;
}

JSPackData LevelHelper::ParsePack(std::string_view text, std::string_view path) {
    std::string json(text);
    std::replace(json.begin(), json.end(), '\'', '"');
    return ReadPackJson(json, "level pack " + std::string(path));
}

// Reports the first fault met, working from the header inwards: the grid size is read once the
// header is long enough, and a fill byte once the cell has its four outer bytes.
std::optional<std::string> LevelHelper::BoardFault(const JSLvlData& level) {
    if (level.LvlHdr.size() < MinHeaderLength)
        return "header has " + std::to_string(level.LvlHdr.size()) + " bytes, needs at least 5";
    const std::size_t rows = level.LvlHdr[IdxLDLvlRows];
    const std::size_t cols = level.LvlHdr[IdxLDLvlCols];
    if (rows > MaxBoardRows || cols > MaxBoardCols)
        return "board of " + std::to_string(rows) + " x " + std::to_string(cols) +
               " is larger than any level (at most " + std::to_string(MaxBoardRows) + " x " +
               std::to_string(MaxBoardCols) + ")";
    if (level.LvlDtl.size() != rows * cols)
        return "cell list has " + std::to_string(level.LvlDtl.size()) + " cells, " +
               std::to_string(rows) + " x " + std::to_string(cols) + " needs " +
               std::to_string(rows * cols);
    bool boardCells = false;
    for (std::size_t i = 0; i < level.LvlDtl.size(); ++i) {
        const JSHexData& hex = level.LvlDtl[i];
        const std::string cell = "cell " + std::to_string(i);
        if (hex.HOD.size() != OuterLength)
            return cell + " has " + std::to_string(hex.HOD.size()) + " outer bytes, needs 4";
        if (hex.HOD[IdxHOFill] == 1 && hex.HID.size() != InnerLength)
            return cell + " has " + std::to_string(hex.HID.size()) + " inner bytes, needs 9";
        if (hex.HOD[IdxHOFill] != 1) continue;
        boardCells = true;
        const std::uint8_t mask = hex.Inner(IdxHISliceMask);
        if (mask > 63) return cell + " has slice mask " + std::to_string(mask);
        for (std::size_t place = 0; place < 6; ++place) {
            const std::uint8_t colour = hex.Inner(IdxHISlice1Clr + place);
            // Bit 0 belongs to place 1: mask 5 (binary 101) marks places 1 and 3, so inner bytes 2
            // and 4 must hold a slice colour and the other four are ignored.
            if ((mask >> place & 1) != 0 && !IsSliceColour(colour))
                return cell + " has a slice of colour " + std::to_string(colour) + " in place " +
                       std::to_string(place + 1);
        }
    }
    // Such a board would count as won at once: a free level with its score.
    if (!boardCells) return "no cell is part of the board";
    return std::nullopt;
}

std::optional<std::string> LevelHelper::SnapshotFault(const JSLvlData& snapshot) {
    // A header too short to hold the grid size is left for BoardFault to report.
    if (snapshot.LvlHdr.size() >= MinHeaderLength) {
        const std::size_t rows = snapshot.LvlHdr[IdxLDLvlRows];
        const std::size_t cols = snapshot.LvlHdr[IdxLDLvlCols];
        if (rows > LargestShippedRows || cols > LargestShippedCols)
            return "snapshot of " + std::to_string(rows) + " x " + std::to_string(cols) +
                   " is larger than any shipped level (at most " +
                   std::to_string(LargestShippedRows) + " x " + std::to_string(LargestShippedCols) +
                   ")";
    }
    return BoardFault(snapshot);
}

std::string LevelHelper::WritePack(const JSPackData& pack) {
    std::string out = "{'Levels':[\n";
    for (std::size_t l = 0; l < pack.Levels.size(); ++l) {
        const JSLvlData& level = pack.Levels[l];
        out += "{'LvlHdr':";
        AppendBytes(out, level.LvlHdr);
        out += ",'LvlDtl':[";
        for (std::size_t c = 0; c < level.LvlDtl.size(); ++c) {
            if (c) out += ',';
            out += "{'HOD':";
            AppendBytes(out, level.LvlDtl[c].HOD);
            out += ",'HID':";
            AppendBytes(out, level.LvlDtl[c].HID);
            out += '}';
        }
        out += "]}";
        out += l + 1 < pack.Levels.size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

}  // namespace qv

/*
 * Turns generated levels into the text of the tutorial script, working from each level's starting
 * board and its winning moves. The last function picks the hints for one level at a time: a single
 * pointer for the levels that teach a tool, a full walkthrough for the other teaching levels, a
 * bulb for the listed ones. The walkthrough replays the moves on its own copy of the board, so
 * each hint describes the position the player will see at that step. Cells travel as zero-based
 * flat indexes (row * columns + column) and become one-based rows and columns only when a hint is
 * written out.
 */
#include "TutorialScript.h"

#include <algorithm>
#include <bit>
#include <map>

#include "levels/LevelHelper.h"
#include "rules/MergeRules.h"
#include "rules/Move.h"

namespace qv::levelgen {
namespace {

using LH = LevelHelper;

// One pointer on the board. Some hints are built with positional braces, so the order of the
// fields matters: a moved or inserted field would shift those values. Two hints may share a SeqNo,
// which is how an element's pointer goes with the move it accompanies.
struct Hint {
    std::string Type;
    int SeqNo = 1;
    int Cell = 0;      ///< flat index of RowS, ColS
    int EndCell = -1;  ///< flat index of RowE, ColE; -1 writes 0, 0
    std::string TriggerNext;
    std::string HText;
};

// What each teaching level says when its element first appears.
const std::map<std::string, std::string>& Captions() {
    // The keys are the values a plan's Teaches may take. Callers look them up with at(), so a
    // teaching level whose key has no entry here throws instead of getting an empty caption.
    static const std::map<std::string, std::string> captions{
        {"tap", "Tap a tile: its neighbours give it their slices of its colour."},
        {"complete", "Fill all six places and the tile is complete: it leaves the board."},
        {"slide", "Drag a lane to slide its tiles. Line this tile up with its match."},
        {"colours", "Slices only join a tile of their own colour."},
        {"multi",
         "A tile of two colours can give its slices, but it can't be tapped until it's one "
         "colour."},
        {"cover",
         "The arrow points at a covered tile: its slices are hidden, yet they merge like any "
         "other."},
        {"fixed", "The arrow points at a fixed tile: it never slides, and a lane stops at it."},
        {"wild", "Star slices are wildcards: they join a tile of any colour."},
        {"white", "A star tile takes the slices of every colour."},
        {"reveal", "Covered tiles hide their slices. The reveal tool lets you peek under a cover."},
        {"rotate", "The rotate tool turns a tile's slices one place around."},
        {"paint", "The paint tool gives every slice of a tile one colour."}};
    return captions;
}

// The cell that shows the new element on the board as it stands, or -1.
int ElementCell(const JSLvlData& board, const std::string& teaches) {
    // Scans row by row from the top left and takes the first match, so the choice is the same on
    // every run. Topics without a look of their own, such as tap, slide or colours, match nothing
    // and end at -1.
    for (int i = 0; i < static_cast<int>(board.LvlDtl.size()); ++i) {
        const JSHexData& hex = board.LvlDtl[static_cast<std::size_t>(i)];
        if (!HasSlices(hex)) continue;
        // A set of colour bits: one bit means a tile of a single colour, more than one a mixed
        // tile.
        const std::uint8_t clrs = hex.Inner(LH::IdxHISliceClrs);
        bool wild = false;
        for (std::size_t s = LH::IdxHISlice1Clr; s <= LH::IdxHISlice6Clr; ++s)
            wild = wild || hex.Inner(s) == WhiteClr;
        if ((teaches == "cover" || teaches == "reveal") && IsCovered(hex)) return i;
        if (teaches == "fixed" && !IsMovable(hex)) return i;
        if (teaches == "multi" && std::popcount(static_cast<unsigned>(clrs)) > 1) return i;
        // Needs a star slice beside some other colour; a tile made of stars alone belongs to the
        // white case below.
        if (teaches == "wild" && wild && clrs != WhiteClr) return i;
        if (teaches == "white" && clrs == WhiteClr) return i;
        // The tool levels for rotate and paint have no special tile to show, so the first
        // uncovered tile with slices will do.
        if ((teaches == "rotate" || teaches == "paint") && !IsCovered(hex)) return i;
    }
    return -1;
}

// Six words are enough for a board of eleven half-rows whose cells share one parity, as a column
// then holds at most six cells. A larger number falls back to digits, so 7 gives 7th.
std::string Ordinal(int n) {
    static const char* names[] = {"first", "second", "third", "fourth", "fifth", "sixth"};
    return n >= 1 && n <= 6 ? names[n - 1] : std::to_string(n) + "th";
}

// A cell as a player finds it: its column, and its place among the column's cells from the top
// (a hole in the column is no place).
std::string Where(const JSLvlData& board, const Move& m) {
    const int cols = board.Header(LH::IdxLDLvlCols);
    int place = 1;
    // Counts the board cells above the move's row. If a column has cells in rows 1, 3 and 5, a
    // move in row 5 counts two above it and is the third tile; the raw row number would mean
    // nothing to a player.
    for (int r = 0; r < m.Row; ++r)
        place += IsBoardCell(board.LvlDtl[static_cast<std::size_t>(r * cols + m.Col)]);
    return "the " + Ordinal(place) + " tile from the top in column " + std::to_string(m.Col + 1);
}

// The sign of K picks the way along the lane and its size is the number of steps. Axis 1 is the
// vertical lane; 2 and the remaining value are the two diagonals, so K = -2 on axis 2 reads as
// down to the left.
std::string Direction(const Move& m) {
    const bool up = m.K > 0;
    if (m.Axis == 1) return up ? "up" : "down";
    if (m.Axis == 2) return up ? "up to the right" : "down to the left";
    return up ? "up to the left" : "down to the right";
}

// The board must be the one before the move, since the tile is described by where it stands then.
std::string BulbText(const JSLvlData& board, const Move& first) {
    if (first.Kind == MoveKind::Tap) return "Start by tapping " + Where(board, first) + ".";
    const int steps = std::abs(first.K);
    return "Start by sliding " + Where(board, first) + " " + Direction(first) + " by " +
           std::to_string(steps) + (steps == 1 ? " step." : " steps.");
}

// Every move of the certificate as a step; the level's element is pointed at in the first step.
std::vector<Hint> Walkthrough(const GeneratedLevel& g) {
    std::vector<Hint> hints;
    // A copy, because the moves are played on it while the level itself must keep its starting
    // position.
    JSLvlData board = g.Level;
    const int cols = board.Header(LH::IdxLDLvlCols);
    const std::string& teaches = g.Plan.Teaches;
    bool afterSlide = false;
    bool captionPending = true;
    int seq = 0;
    for (const Move& m : g.Solution.Moves) {
        Hint h;
        h.SeqNo = ++seq;
        h.Cell = m.Row * cols + m.Col;
        if (m.Kind == MoveKind::Slide) {
            h.Type = "ARROW";
            // The landing cell depends on the tiles as they stand now, so it has to be found
            // before ApplyMove changes the board.
            h.EndCell = SlideLanding(board, m);
            h.TriggerNext = "TAP";
            h.HText = "Drag the lane along the arrow.";
        } else if (afterSlide) {
            // Slide, tap, tap therefore becomes ARROW, ARROWSTATICNOMASK, HAND: only the tap right
            // after a slide gets the static arrow.
            h.Type = "ARROWSTATICNOMASK";
            h.TriggerNext = "TAP";
            h.HText = "Now tap the tile at the arrow.";
        } else {
            h.Type = "HAND";
            h.TriggerNext = "MERGE";
            h.HText = "Tap this tile.";
        }
        // The caption of the new element goes with its first move; a slide is taught on a slide.
        const bool introduces = captionPending && (teaches != "slide" || m.Kind == MoveKind::Slide);
        // The caption replaces the plain instruction and is used once. When the topic is the
        // slide, taps before the first slide keep their plain text.
        if (introduces) {
            captionPending = false;
            h.HText = Captions().at(teaches);
        }
        hints.push_back(h);
        if (introduces) {
            const int element = ElementCell(board, teaches);
            // A second pointer is added only when the element is on another tile than the move,
            // which is already marked. It reuses seq, so it belongs to the same step, and it has
            // no text because the caption is on the move's hint.
            if (element >= 0 && element != h.Cell)
                hints.push_back({"ARROWSTATICNOMASK", seq, element, -1, "NONE", ""});
        }
        afterSlide = m.Kind == MoveKind::Slide;
        // Must stay last in the loop: the landing cell and the element search above both read the
        // board before this move.
        ApplyMove(board, m);
    }
    return hints;
}

// Wraps text in single quotes. An apostrophe inside would end the string early, so it is written
// as a double quote: can't comes out as can"t.
std::string Quote(const std::string& text) {
    std::string out = "'";
    for (const char ch : text) out += ch == '\'' ? '"' : ch;  // the script's apostrophe
    return out + "'";
}

// Changes flat indexes to one-based positions, so cols must be the width they were built with.
// With 5 columns, cell 17 gives row 17 / 5 + 1 = 4 and column 17 % 5 + 1 = 3. As real positions
// start at 1, the pair 0, 0 for a missing end cell can't be mistaken for one.
void WriteHint(std::string& out, const Hint& h, int cols) {
    const int rowE = h.EndCell < 0 ? 0 : h.EndCell / cols + 1;
    const int colE = h.EndCell < 0 ? 0 : h.EndCell % cols + 1;
    out += "{'Type':" + Quote(h.Type) + ",'SeqNo':" + std::to_string(h.SeqNo) +
           ",'RowS':" + std::to_string(h.Cell / cols + 1) +
           ",'ColS':" + std::to_string(h.Cell % cols + 1) + ",'RowE':" + std::to_string(rowE) +
           ",'ColE':" + std::to_string(colE) +
           ",'MaskS':0,'MaskE':0,'Loop':0,'LoopDelay':0.0,'TriggerNext':" + Quote(h.TriggerNext) +
           ",'HText':" + Quote(h.HText) + "}";
}

}  // namespace

std::string WriteTutorialScript(const std::vector<GeneratedLevel>& levels) {
    std::string out = "{'Helpers':[\n";
    bool firstLevel = true;
    for (const GeneratedLevel& g : levels) {
        std::vector<Hint> hints;
        const int cols = g.Level.Header(LH::IdxLDLvlCols);
        const std::string& teaches = g.Plan.Teaches;
        // Taken before the kind of level is known, so every level passed in must have at least one
        // move, even one that gets no hints.
        const Move& first = g.Solution.Moves.front();
        if (teaches == "reveal" || teaches == "rotate" || teaches == "paint") {
            // The tool levels get one arrow on the starting board and no walkthrough.
            const int element = ElementCell(g.Level, teaches);
            if (element >= 0)
                hints.push_back(
                    {"ARROWSTATICNOMASK", 1, element, -1, "TAP", Captions().at(teaches)});
        } else if (!teaches.empty()) {
            hints = Walkthrough(g);
        } else if (std::find(std::begin(BulbLevels), std::end(BulbLevels), g.Plan.Level) !=
                   std::end(BulbLevels)) {
            hints.push_back(
                {"BULB", 1, first.Row * cols + first.Col, -1, "NONE", BulbText(g.Level, first)});
        }
        // Skipped before the separator is written. The flag below follows levels written, not
        // levels visited, so no stray comma appears however many are passed over.
        if (hints.empty()) continue;
        out += firstLevel ? "" : ",\n";
        firstLevel = false;
        out += "{'LvlNo':" + std::to_string(g.Plan.Level) + ",'HelpData':[";
        for (std::size_t i = 0; i < hints.size(); ++i) {
            if (i) out += ",";
            WriteHint(out, hints[i], cols);
        }
        out += "]}";
    }
    return out + "\n]}\n";
}

}  // namespace qv::levelgen

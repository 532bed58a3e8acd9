#include "BoardShape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "Rng.h"
#include "rules/BoardSides.h"

namespace qv::levelgen {
namespace {

// Seven columns and eleven half-rows (six hexagons high) keep a tile near a fingertip wide once
// the board is fitted into a phone's portrait game area.
constexpr int MaxRows = 11, MaxCols = 7;

struct Cell {
    int Row, Col;
};

BoardShape Rect(int rows, int cols, int parity) {
    BoardShape s{"rectangle", rows, cols, std::vector<std::uint8_t>(rows * cols, 0)};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) s.Cells[r * cols + c] = (r + c) % 2 == parity;
    return s;
}

void Clear(BoardShape& s, Cell at) {
    if (at.Row >= 0 && at.Row < s.Rows && at.Col >= 0 && at.Col < s.Cols)
        s.Cells[at.Row * s.Cols + at.Col] = 0;
}

std::vector<Cell> OnCells(const BoardShape& s) {
    std::vector<Cell> out;
    for (int r = 0; r < s.Rows; ++r)
        for (int c = 0; c < s.Cols; ++c)
            if (s.On(r, c)) out.push_back({r, c});
    return out;
}

// Hexagon steps between two cells of one parity: a column step also moves a row.
int Distance(Cell a, Cell b) {
    const int dc = std::abs(a.Col - b.Col), dr = std::abs(a.Row - b.Row);
    return dc + std::max(0, (dr - dc) / 2);
}

int Neighbours(const BoardShape& s, Cell at) {
    int n = 0;
    for (const SideOffset step : SideOffsets) n += s.On(at.Row + step.Row, at.Col + step.Col);
    return n;
}

// Groups of board cells that touch, not counting the cells `skip` leaves out.
template <class Skip>
int Components(const BoardShape& s, Skip skip) {
    std::vector<std::uint8_t> seen(s.Cells.size(), 0);
    int groups = 0;
    for (const Cell start : OnCells(s)) {
        if (skip(start) || seen[start.Row * s.Cols + start.Col]) continue;
        ++groups;
        std::vector<Cell> stack{start};
        seen[start.Row * s.Cols + start.Col] = 1;
        while (!stack.empty()) {
            const Cell at = stack.back();
            stack.pop_back();
            for (const SideOffset step : SideOffsets) {
                const Cell next{at.Row + step.Row, at.Col + step.Col};
                if (!s.On(next.Row, next.Col) || skip(next) || seen[next.Row * s.Cols + next.Col])
                    continue;
                seen[next.Row * s.Cols + next.Col] = 1;
                stack.push_back(next);
            }
        }
    }
    return groups;
}

int Components(const BoardShape& s) {
    return Components(s, [](Cell) { return false; });
}

// The grid cut down to the rows and columns that hold board cells.
BoardShape Trim(const BoardShape& s) {
    int top = s.Rows, bottom = -1, left = s.Cols, right = -1;
    for (const Cell c : OnCells(s)) {
        top = std::min(top, c.Row);
        bottom = std::max(bottom, c.Row);
        left = std::min(left, c.Col);
        right = std::max(right, c.Col);
    }
    BoardShape out{s.Kind, bottom - top + 1, right - left + 1, {}};
    if (bottom < 0) return BoardShape{s.Kind, 0, 0, {}};
    out.Cells.assign(static_cast<std::size_t>(out.Rows * out.Cols), 0);
    for (int r = 0; r < out.Rows; ++r)
        for (int c = 0; c < out.Cols; ++c) out.Cells[r * out.Cols + c] = s.On(r + top, c + left);
    return out;
}

template <class T>
void Shuffle(std::vector<T>& v, Rng& rng) {
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
        std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(rng.Between(0, i))]);
}

// A few inner cells left out, apart from each other so every hole is ringed by board cells.
bool Holes(BoardShape& s, Rng& rng) {
    std::vector<Cell> inner;
    for (const Cell c : OnCells(s))
        if (Neighbours(s, c) == HexSides) inner.push_back(c);
    Shuffle(inner, rng);
    const int want = 1 + s.Count() / 14;
    std::vector<Cell> holes;
    for (const Cell c : inner)
        if (static_cast<int>(holes.size()) < want &&
            std::all_of(holes.begin(), holes.end(), [&](Cell h) { return Distance(h, c) > 1; }))
            holes.push_back(c);
    for (const Cell h : holes) Clear(s, h);
    return static_cast<int>(holes.size()) == want;
}

// The cells around one or two inner cells left out; now and then the outside cut to a
// hexagon too, so the ring reads as a ring and not as a holed rectangle.
bool Ring(BoardShape& s, Rng& rng) {
    std::vector<Cell> centres;
    for (const Cell c : OnCells(s))
        if (c.Row >= 4 && c.Row + 4 < s.Rows && c.Col >= 2 && c.Col + 2 < s.Cols)
            centres.push_back(c);
    if (centres.empty()) return false;
    const Cell centre =
        centres[static_cast<std::size_t>(rng.Between(0, static_cast<int>(centres.size()) - 1))];
    const bool oval = centre.Row + 6 < s.Rows && rng.Chance(0.5);
    const Cell other{oval ? centre.Row + 2 : centre.Row, centre.Col};
    const bool hexagonal = rng.Chance(0.5);
    for (const Cell c : OnCells(s)) {
        const int d = std::min(Distance(c, centre), Distance(c, other));
        if (d <= 1 || (hexagonal && d > 2)) Clear(s, c);
    }
    return true;
}

// A rhombus standing on a corner: wide in the middle row, narrowing to the top and bottom.
bool Diamond(BoardShape& s, Rng& rng) {
    const double midR = (s.Rows - 1) / 2.0, midC = (s.Cols - 1) / 2.0;
    const double halfR = s.Rows / 2.0 + 0.5 * rng.Between(0, 2);
    const double halfC = s.Cols / 2.0 + 0.25 * rng.Between(0, 2);
    for (const Cell c : OnCells(s))
        if (std::abs(c.Row - midR) / halfR + std::abs(c.Col - midC) / halfC > 1.0) Clear(s, c);
    return true;
}

// The cells within a few steps of a centre line: a hexagon, stretched upright now and then.
bool Hexagon(BoardShape& s, Rng& rng) {
    const std::vector<Cell> cells = OnCells(s);
    if (cells.empty()) return false;
    const Cell mid{(s.Rows - 1) / 2, (s.Cols - 1) / 2};
    Cell centre = cells.front();
    for (const Cell c : cells)
        if (std::abs(c.Row - mid.Row) + std::abs(c.Col - mid.Col) <
            std::abs(centre.Row - mid.Row) + std::abs(centre.Col - mid.Col))
            centre = c;
    const int radius = rng.Between(1, 3), stretch = rng.Between(0, 2);
    for (const Cell c : cells) {
        int d = Distance(c, centre);
        for (int k = 1; k <= stretch; ++k)
            d = std::min({d, Distance(c, {centre.Row - 2 * k, centre.Col}),
                          Distance(c, {centre.Row + 2 * k, centre.Col})});
        if (d > radius) Clear(s, c);
    }
    return true;
}

// Columns of uneven height: each column loses its top or bottom cell or both, so the edges
// step up and down along the board.
bool Staggered(BoardShape& s, Rng& rng) {
    int cut = 0;
    const int phaseTop = rng.Between(0, 1), phaseBottom = rng.Between(0, 1);
    for (int c = 0; c < s.Cols; ++c) {
        std::vector<Cell> column;
        for (int r = 0; r < s.Rows; ++r)
            if (s.On(r, c)) column.push_back({r, c});
        if (column.size() < 4) continue;
        const bool top = ((c + phaseTop) % 2 == 0) != rng.Chance(0.25);
        const bool bottom = ((c + phaseBottom) % 2 == 0) != rng.Chance(0.25);
        if (top) Clear(s, column.front());
        if (bottom) Clear(s, column.back());
        cut += top + bottom;
    }
    return cut >= 2;
}

// A band across the board left empty but for one column: two islands, and the one lane
// through the band is the only way from one to the other.
bool Islands(BoardShape& s, Rng& rng) {
    if (s.Rows < 8 || s.Cols < 5) return false;  // narrower, the islands read as one board
    const int band = rng.Between(2, std::min(4, s.Rows - 6));
    const int from = rng.Between(3, s.Rows - band - 3);
    const int lane = rng.Between(1, s.Cols - 2);
    auto inBridge = [&](Cell c) { return c.Col == lane && c.Row >= from && c.Row < from + band; };
    for (const Cell c : OnCells(s))
        if (c.Row >= from && c.Row < from + band && !inBridge(c)) Clear(s, c);
    return Components(s) == 1 && Components(s, inBridge) == 2;
}

bool Plain(BoardShape&, Rng&) {
    return true;
}

struct Kind {
    const char* Name;
    bool (*Carve)(BoardShape&, Rng&);
    int Weight;  ///< how often the kind is drawn, out of the weights of the kinds allowed
    bool Gentle;
};

constexpr Kind Kinds[] = {{"rectangle", Plain, 1, true}, {"holes", Holes, 3, true},
                          {"ring", Ring, 2, false},      {"diamond", Diamond, 2, true},
                          {"hexagon", Hexagon, 2, true}, {"staggered", Staggered, 3, true},
                          {"islands", Islands, 3, false}};

const Kind& PickKind(bool gentleOnly, Rng& rng) {
    int total = 0;
    for (const Kind& k : Kinds) total += gentleOnly && !k.Gentle ? 0 : k.Weight;
    int pick = rng.Between(0, total - 1);
    for (const Kind& k : Kinds) {
        if (gentleOnly && !k.Gentle) continue;
        if (pick < k.Weight) return k;
        pick -= k.Weight;
    }
    return Kinds[0];
}

// One shape of a kind drawn at random, or nothing when the draw does not fit the need.
bool DrawOne(const Kind& kind, const ShapeNeed& need, Rng& rng, BoardShape& out) {
    BoardShape s = Rect(rng.Between(3, MaxRows), rng.Between(3, MaxCols), rng.Between(0, 1));
    s.Kind = kind.Name;
    if (!kind.Carve(s, rng) || Components(s) != 1) return false;
    s = Trim(s);
    // Height over width in hexagon widths: a board much wider or taller than the game area
    // is shrunk to fit it and its tiles get small.
    const double tall = 0.433 * (s.Rows + 1) / (0.75 * s.Cols + 0.25);
    if (tall < 0.6 || tall > 1.6) return false;
    const int most = need.MinCells + std::max(3, need.MinCells / 4);
    if (s.Count() < need.MinCells || s.Count() > most) return false;
    out = std::move(s);
    return true;
}

}  // namespace

bool BoardShape::On(int row, int col) const {
    return row >= 0 && row < Rows && col >= 0 && col < Cols && Cells[row * Cols + col] != 0;
}

int BoardShape::Count() const {
    return static_cast<int>(std::count(Cells.begin(), Cells.end(), 1));
}

std::string FootprintKey(const BoardShape& s) {
    std::string key = std::to_string(s.Rows) + "x" + std::to_string(s.Cols) + ":";
    for (const std::uint8_t on : s.Cells) key += on ? '1' : '0';
    return key;
}

std::vector<BoardShape> DrawShapes(const std::vector<ShapeNeed>& needs, int maxUses,
                                   std::uint64_t seed) {
    std::vector<BoardShape> out;
    std::map<std::string, int> uses;
    std::string previous;
    Rng rng(seed);
    for (const ShapeNeed& need : needs) {
        BoardShape s;
        bool found = false;
        for (int tries = 0; tries < 20000 && !found; ++tries) {
            const Kind& kind = PickKind(need.Plain, rng);
            if (!DrawOne(kind, need, rng, s)) continue;
            const std::string key = FootprintKey(s);
            found = key != previous && uses[key] < maxUses;
        }
        if (!found) {
            std::fprintf(stderr, "levelgen: no board shape for level %d\n",
                         static_cast<int>(out.size()) + 1);
            std::abort();
        }
        previous = FootprintKey(s);
        ++uses[previous];
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace qv::levelgen

/*
 * Cuts a list of pixel boxes into pieces that share no pixel. Each box is trimmed to the frame,
 * then cut by the pieces already in the output, and what survives is appended, so the output is
 * both the result and the set of cuts for later boxes.
 */
#include "backend/headless/DisjointBoxes.h"

#include <algorithm>

namespace qv {

namespace {

/// Adds the parts of `box` outside `cut` (up to four: the bands below and above, then the sides
/// between them).
void AddOutside(const PixelBox& box, const PixelBox& cut, std::vector<PixelBox>& out) {
    if (!box.Overlaps(cut)) {
        out.push_back(box);
        return;
    }
    const int y0 = std::max(box.y0, cut.y0), y1 = std::min(box.y1, cut.y1);
    // With box {0,0,10,10} and cut {4,4,6,6} the parts are {0,0,10,4}, {0,6,10,10}, {0,4,4,6} and
    // {6,4,10,6}.
    const PixelBox parts[] = {{box.x0, box.y0, box.x1, y0},
                              {box.x0, y1, box.x1, box.y1},
                              {box.x0, y0, std::max(box.x0, cut.x0), y1},
                              {std::min(box.x1, cut.x1), y0, box.x1, y1}};
    for (const PixelBox& p : parts)
        if (!p.Empty()) out.push_back(p);
}

}  // namespace

void DisjointBoxes(const std::vector<PixelBox>& boxes, const PixelBox& frame,
                   std::vector<PixelBox>& out) {
    out.clear();
    std::vector<PixelBox> pieces, rest;
    for (const PixelBox& b : boxes) {
        pieces.assign(1, {std::max(b.x0, frame.x0), std::max(b.y0, frame.y0),
                          std::min(b.x1, frame.x1), std::min(b.y1, frame.y1)});
        if (pieces[0].Empty()) continue;
        for (std::size_t i = 0; i < out.size() && !pieces.empty(); ++i) {
            rest.clear();
            for (const PixelBox& p : pieces) AddOutside(p, out[i], rest);
            pieces.swap(rest);
        }
        // Pieces of one box are already disjoint, so they join only after the cutting.
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
}

}  // namespace qv

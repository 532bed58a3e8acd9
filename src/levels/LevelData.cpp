#include "levels/LevelData.h"

#include <algorithm>

namespace qv {

bool SameBytes(const JSHexData& a, const JSHexData& b) { return a.HOD == b.HOD && a.HID == b.HID; }

bool SameBytes(const JSLvlData& a, const JSLvlData& b) {
    return a.LvlHdr == b.LvlHdr &&
           std::equal(a.LvlDtl.begin(), a.LvlDtl.end(), b.LvlDtl.begin(), b.LvlDtl.end(),
                      [](const JSHexData& x, const JSHexData& y) { return SameBytes(x, y); });
}

}  // namespace qv

#pragma once
// Small utilities every part of the game reaches for: the device log, bit
// counts of slice masks, colour shading and a few shared values.

#include <array>
#include <string>
#include <string_view>

#include "engine/Vec.h"
#include "engine/core/Color.h"

namespace qv {

class DeviceLog;

class QVUtils {
  public:
    /// Entry k - 1 is the bit of slice k in a slice mask; paint colour index i uses entry i - 1.
    static constexpr std::array<int, 6> PowerOf2{1, 2, 4, 8, 16, 32};
    /// The no-position marker (-9999, -9999, -9999).
    static constexpr Vec3 DefaultVect3 = qv::DefaultVect3;
    /// False until analytics says it is ready.
    static inline bool FBReady = false;
    /// The advert test-device identifier sent with advert requests (configuration of the build).
    static inline std::string TestDeviceId = "QUORVEL-DESKTOP-TEST-DEVICE";

    /// Where Log writes; until set, lines go to standard error. The log must outlive its use.
    static void SetDeviceLog(DeviceLog* log);
    /// Writes "QuorvelLog: " + Msg to the device log.
    static void Log(std::string_view Msg);

    /// Set bits among the lowest MaxBits bits.
    static int GetBitCnt(int BitMask, int MaxBits);
    /// Set bits among the lowest six when ONCnt, else six minus that.
    static int GetSliceCnt(int SliceMask, bool ONCnt);
    /// The colour's red, green and blue times Percent, opaque.
    static Color MultiplyColor(Color InClr, float Percent);
};

}  // namespace qv

/*
 * Sends log lines to a replaceable device log, counts bits in slice masks and shades colours.
 */
#include "shell/QVUtils.h"

#include <bit>
#include <climits>

#include "engine/DeviceLog.h"

namespace qv {

namespace {

// Borrowed, not owned; null sends lines to the fallback in CurrentLog.
DeviceLog* deviceLog = nullptr;

DeviceLog& CurrentLog() {
    static StderrLog fallback;
    return deviceLog ? *deviceLog : fallback;
}

}  // namespace

void QVUtils::SetDeviceLog(DeviceLog* log) {
    deviceLog = log;
}

void QVUtils::Log(std::string_view Msg) {
    CurrentLog().Write(Msg);  // the log adds the prefix
}

int QVUtils::GetBitCnt(int BitMask, int MaxBits) {
    if (MaxBits <= 0) return 0;
    const auto bits = static_cast<unsigned>(BitMask);
    // Shifting by the full width of unsigned is undefined, so wide requests keep every bit. Mask
    // 13 with MaxBits 3 keeps 13 & 7 = 5, giving 2.
    const unsigned kept = MaxBits >= static_cast<int>(sizeof(unsigned) * CHAR_BIT)
                              ? bits
                              : bits & ((1u << MaxBits) - 1u);
    return std::popcount(kept);
}

int QVUtils::GetSliceCnt(int SliceMask, bool ONCnt) {
    const int on = GetBitCnt(SliceMask, 6);
    return ONCnt ? on : 6 - on;
}

Color QVUtils::MultiplyColor(Color InClr, float Percent) {
    return {InClr.r * Percent, InClr.g * Percent, InClr.b * Percent, 1.0f};
}

}  // namespace qv

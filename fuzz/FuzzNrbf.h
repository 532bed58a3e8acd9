#pragma once
// One fuzz input through the save readers: as an MS-NRBF stream, then as a save record.

#include <cstddef>
#include <cstdint>

namespace qv {

/// Never throws for bad input; aborts (a finding) when a reader crashes, when what it read
/// does not write and read back to the same bytes, or when the direct game-state reader takes
/// a stream the general way reads otherwise. Returns 0, as libFuzzer wants.
int FuzzNrbfInput(const std::uint8_t* data, std::size_t size);

}  // namespace qv

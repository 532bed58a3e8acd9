// The libFuzzer entry of fuzz_nrbf.
#include "FuzzNrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return qv::FuzzNrbfInput(data, size);
}

#pragma once
// Reads one MS-NRBF stream into a Document.
//
// Any input ends in a Document or an NrbfError, never a crash, a hang or a huge allocation:
// lengths are checked against the bytes left before anything is reserved, nested objects are
// read with an explicit stack (input depth never becomes call depth), and ids, references,
// UTF-8 and cycles are checked.

#include <cstdint>
#include <span>

#include "engine/nrbf/Document.h"

namespace qv::nrbf {

/// Reads the first stream in `bytes`; whatever follows its MessageEnd is ignored.
/// Throws NrbfError naming the fault and, where it has one, its byte offset.
Document ReadDocument(std::span<const std::uint8_t> bytes);

}  // namespace qv::nrbf

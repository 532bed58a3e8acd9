#pragma once
// Writes a whole Document as .NET's BinaryFormatter would: the root first, then every object it
// reaches in first-in first-out order, each numbered afresh. Objects marked Inline (value types)
// and the first occurrence of each string are written in place where the slot's type allows a
// record there; later uses are references.
// Objects the root does not reach are left out.

#include "engine/nrbf/ByteBuffer.h"
#include "engine/nrbf/Document.h"

namespace qv::nrbf {

/// Appends the stream of `doc` to `out`. Throws NrbfError when the model is inconsistent
/// (a reference to a missing object, a primitive member holding something else).
void WriteDocument(const Document& doc, ByteBuffer& out);

}  // namespace qv::nrbf

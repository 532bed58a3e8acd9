#pragma once

#include <stdexcept>

namespace qv::nrbf {

/// A byte sequence that is not a well-formed MS-NRBF stream, or a model that cannot be written.
/// The message says what is wrong and, when reading, at which byte.
class NrbfError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace qv::nrbf

#pragma once
// The solution certificates file: for every level, its merges and the moves that win it.

#include <string>
#include <vector>

#include "rules/Move.h"

namespace qv::levelgen {

struct Certificate {
    int Level = 0;
    int Merges = 0;
    std::vector<Move> Moves;
};

/// {"levels": [{"level": 1, "merges": M, "moves": [["tap", r, c], ["slide", r, c, axis, k]]}]},
/// one level per line so that a regenerated file diffs level by level.
std::string WriteCertificates(const std::vector<Certificate>& certificates);

/// Reads the same text; throws std::runtime_error on a malformed file.
std::vector<Certificate> ReadCertificates(const std::string& text);

}  // namespace qv::levelgen

/*
 * Chooses the player's notice from the system error code carried by a storage error, with one text
 * for codes of like cause.
 */
#include "state/SaveProblem.h"

#include <cerrno>

#include "engine/Storage.h"

namespace qv {

std::string SaveProblemText(const std::exception& error) {
    // The pointer form of the cast gives null for other exception types; they count as code 0 and
    // get the general text.
    const auto* storage = dynamic_cast<const StorageError*>(&error);
    switch (storage ? storage->Code() : 0) {
        case ENOSPC:
        case EDQUOT:
            return "Progress can't be saved: the disk is full";
        case EROFS:
        case EACCES:
        case EPERM:
            return "Progress can't be saved: the save folder is read-only";
        case ENOENT:
        case ENOTDIR:
            return "Progress can't be saved: the save folder is missing";
        default:
            return "Progress can't be saved: the save file can't be written";
    }
}

}  // namespace qv

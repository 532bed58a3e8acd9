/*
 * Turns a record type code into readable text for error messages. Codes outside the table are
 * expected input as well, since the reader casts raw stream bytes to RecordType before checking
 * them.
 */
#include "engine/nrbf/Format.h"

#include <cstdio>

namespace qv::nrbf {

std::string Describe(RecordType t) {
    // Indexed by the numeric code, so the order must match RecordType from 0 to 17 without a gap.
    static constexpr const char* names[] = {"SerializedStreamHeader",
                                            "ClassWithId",
                                            "SystemClassWithMembers",
                                            "ClassWithMembers",
                                            "SystemClassWithMembersAndTypes",
                                            "ClassWithMembersAndTypes",
                                            "BinaryObjectString",
                                            "BinaryArray",
                                            "MemberPrimitiveTyped",
                                            "MemberReference",
                                            "ObjectNull",
                                            "MessageEnd",
                                            "BinaryLibrary",
                                            "ObjectNullMultiple256",
                                            "ObjectNullMultiple",
                                            "ArraySinglePrimitive",
                                            "ArraySingleObject",
                                            "ArraySingleString"};
    auto code = static_cast<unsigned>(t);
    // A one-byte code prints as four characters, which with the terminator fits.
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", code);
    // Code 17 gives "ArraySingleString (0x11)"; code 18 is past the table and gives "unknown
    // record type 0x12".
    if (code < sizeof names / sizeof names[0]) return std::string(names[code]) + " (" + hex + ")";
    return std::string("unknown record type ") + hex;
}

}  // namespace qv::nrbf

/*
 * Keeps objects and libraries in vectors of their own and maps an id to a slot that holds the kind
 * and the position. The slot is claimed before the element is appended, so its index is the
 * vector's size at that moment, and a refused id leaves the vector unchanged. The value helpers
 * turn stored bits, raw bytes and sparse items back into single values.
 */
#include "engine/nrbf/Document.h"

#include <algorithm>

#include "engine/nrbf/NrbfError.h"

namespace qv::nrbf {

// Bits is zero-extended, so the narrowing cast brings the sign back: an SByte with Bits 0xFF gives
// -1, not 255. Int64 and TimeSpan already use all 64 bits.
std::int64_t Primitive::Signed() const {
    switch (Type) {
        case PrimitiveType::SByte:
            return static_cast<std::int8_t>(Bits);
        case PrimitiveType::Int16:
            return static_cast<std::int16_t>(Bits);
        case PrimitiveType::Int32:
            return static_cast<std::int32_t>(Bits);
        default:
            return static_cast<std::int64_t>(Bits);
    }
}

std::optional<std::size_t> ClassInfo::MemberIndex(std::string_view name) const {
    for (std::size_t i = 0; i < MemberNames.size(); ++i)
        if (MemberNames[i] == name) return i;
    return std::nullopt;
}

std::size_t PrimitiveArray::Length() const {
    if (Type == PrimitiveType::Decimal) return Decimals.size();
    if (Type == PrimitiveType::Char) return Raw.size() / 4;
    return Raw.size() / FixedWidth(Type);
}

Primitive PrimitiveArray::At(std::size_t i) const {
    if (Type == PrimitiveType::Decimal) return {Type, 0, Decimals.at(i)};
    std::size_t width = Type == PrimitiveType::Char ? 4 : FixedWidth(Type);
    std::uint64_t bits = 0;
    // Joins the bytes lowest first: for an Int16 array, index 1 reads Raw[2] and Raw[3], and 34 12
    // there gives 0x1234. An index past the end throws std::out_of_range from at().
    for (std::size_t b = 0; b < width; ++b) bits |= std::uint64_t{Raw.at(i * width + b)} << (8 * b);
    if (Type == PrimitiveType::Boolean) bits = bits != 0;
    return Primitive::Of(Type, bits);
}

// A binary search, so Items must be sorted by Index. A gap, or an index outside the array, gives
// Null rather than an error.
Value ObjectArray::At(std::int32_t index) const {
    auto it =
        std::lower_bound(Items.begin(), Items.end(), index,
                         [](const ArrayItem& item, std::int32_t i) { return item.Index < i; });
    if (it != Items.end() && it->Index == index) return it->Item;
    return Null{};
}

const Object& Document::Root() const {
    const Object* root = Find(rootId_);
    if (!root) throw NrbfError("the root object " + std::to_string(rootId_) + " is missing");
    return *root;
}

const Document::Slot* Document::LookupSparse(ObjectId id) const {
    auto it = sparse_.find(id);
    return it == sparse_.end() ? nullptr : &it->second;
}

bool Document::IsLibrary(ObjectId id) const {
    const Slot* slot = Lookup(id);
    return slot && slot->Kind == Slot::IsLibrary;
}

std::string_view Document::LibraryName(ObjectId id) const {
    const Slot* slot = Lookup(id);
    if (!slot || slot->Kind != Slot::IsLibrary)
        throw NrbfError("library " + std::to_string(id) + " is not defined");
    // The view points into libraries_, so adding a library may invalidate it.
    return libraries_[slot->Index].Name;
}

void Document::Claim(ObjectId id, Slot slot) {
    if (id == 0) throw NrbfError("id 0 is not a valid id");
    if (Lookup(id)) throw NrbfError("id " + std::to_string(id) + " is used twice");
    // The limit starts at 4096 and rises by 4 with each object or library, so the vector's size
    // follows the content and not the largest id.
    std::size_t limit = 4 * (objects_.size() + libraries_.size()) + 4096;
    auto at = static_cast<std::size_t>(id);
    if (id > 0 && at < limit) {
        if (at >= dense_.size())
            dense_.resize(std::max(at + 1, std::min(2 * dense_.size(), limit)));
        dense_[at] = slot;
    } else {
        sparse_.emplace(id, slot);
    }
}

void Document::AddLibrary(ObjectId id, std::string name) {
    Claim(id, {Slot::IsLibrary, static_cast<std::uint32_t>(libraries_.size())});
    libraries_.push_back({id, std::move(name)});
}

std::size_t Document::AddObject(Object object) {
    Claim(object.Id, {Slot::IsObject, static_cast<std::uint32_t>(objects_.size())});
    objects_.push_back(std::move(object));
    return objects_.size() - 1;
}

std::size_t Document::AddClass(ClassInfo info) {
    classes_.push_back(std::move(info));
    return classes_.size() - 1;
}

}  // namespace qv::nrbf

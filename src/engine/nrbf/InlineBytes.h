/*
 * Holds a growable byte run in a buffer inside the object until it outgrows that, then in a heap
 * block it owns. Whether the heap pointer is set decides which buffer is live, and access to the
 * contents goes through data(), which makes that choice. Capacity never shrinks on assignment, so
 * a run that has moved to the heap stays there even when shorter bytes replace it.
 */
#pragma once
// Bytes that keep a short run in place and only a longer one on the heap. A save holds tens of
// thousands of 4- and 9-byte arrays (a cell's HOD and HID); reading them costs no allocation.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qv::nrbf {

class InlineBytes {
  public:
    /// Bytes kept in place; longer runs go to the heap.
    static constexpr std::size_t InPlace = 16;

    InlineBytes() = default;
    InlineBytes(std::initializer_list<std::uint8_t> bytes) { assign(bytes.begin(), bytes.end()); }
    InlineBytes(const InlineBytes& o) { assign(o.begin(), o.end()); }
    InlineBytes(InlineBytes&& o) noexcept { *this = std::move(o); }
    InlineBytes& operator=(const InlineBytes& o) {
        if (this != &o) assign(o.begin(), o.end());
        return *this;
    }
    // Leaves the source empty and back in place: its heap pointer is null after the move, so its
    // capacity must return to InPlace as well.
    InlineBytes& operator=(InlineBytes&& o) noexcept {
        if (this == &o) return *this;
        heap_ = std::move(o.heap_);
        capacity_ = o.capacity_;
        size_ = o.size_;
        std::memcpy(local_, o.local_, InPlace);
        o.capacity_ = InPlace;
        o.size_ = 0;
        return *this;
    }

    const std::uint8_t* data() const { return heap_ ? heap_.get() : local_; }
    std::uint8_t* data() { return heap_ ? heap_.get() : local_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + size_; }
    std::uint8_t at(std::size_t i) const {
        if (i >= size_) throw std::out_of_range("InlineBytes::at");
        return data()[i];
    }

    void reserve(std::size_t n) {
        if (n <= capacity_) return;
        auto bigger = std::make_unique_for_overwrite<std::uint8_t[]>(n);
        if (size_ > 0) std::memcpy(bigger.get(), data(), size_);
        heap_ = std::move(bigger);
        capacity_ = n;
    }
    void assign(const std::uint8_t* first, const std::uint8_t* last) {
        const auto n = static_cast<std::size_t>(last - first);
        if (n > capacity_) {
            // The new block is filled before the old one is released, so the source may lie inside
            // this object's own buffer.
            auto bigger = std::make_unique_for_overwrite<std::uint8_t[]>(n);
            std::memcpy(bigger.get(), first, n);
            heap_ = std::move(bigger);
            capacity_ = n;
        } else if (n > 0) {
            // The source may overlap the destination here, hence memmove.
            std::memmove(data(), first, n);
        }
        size_ = n;
    }
    void push_back(std::uint8_t b) {
        // Doubling keeps appends cheap: the 17th byte moves a run from 16 in place to 32 on the
        // heap.
        if (size_ == capacity_) reserve(std::max<std::size_t>(2 * capacity_, InPlace));
        data()[size_++] = b;
    }

    friend bool operator==(const InlineBytes& a, const InlineBytes& b) {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator==(const InlineBytes& a, const std::vector<std::uint8_t>& b) {
        return a.size_ == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

  private:
    std::unique_ptr<std::uint8_t[]> heap_;
    // Size of the live buffer: InPlace while heap_ is null, else the heap block's length.
    std::size_t capacity_ = InPlace;
    std::size_t size_ = 0;
    std::uint8_t local_[InPlace] = {};
};

}  // namespace qv::nrbf

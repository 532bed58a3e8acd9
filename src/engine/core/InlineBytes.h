#pragma once
// Bytes that keep a short run in place and only a longer one on the heap. A save holds tens of
// thousands of 4- and 9-byte arrays (a cell's HOD and HID, the byte arrays of a save document);
// reading, copying and freeing them costs no allocation. The object is as small as a vector.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <vector>

namespace qv {

class InlineBytes {
  public:
    using value_type = std::uint8_t;
    using size_type = std::size_t;
    using iterator = std::uint8_t*;
    using const_iterator = const std::uint8_t*;

    /// Bytes kept in place; longer runs go to the heap.
    static constexpr std::size_t InPlace = 16;

    InlineBytes() noexcept {}
    InlineBytes(std::initializer_list<std::uint8_t> bytes) { assign(bytes.begin(), bytes.end()); }
    InlineBytes(const InlineBytes& o) { assign(o.begin(), o.end()); }
    InlineBytes(InlineBytes&& o) noexcept { Take(o); }
    InlineBytes& operator=(const InlineBytes& o) {
        if (this != &o) assign(o.begin(), o.end());
        return *this;
    }
    InlineBytes& operator=(InlineBytes&& o) noexcept {
        if (this != &o) {
            Free();
            Take(o);
        }
        return *this;
    }
    ~InlineBytes() { Free(); }

    const std::uint8_t* data() const { return OnHeap() ? heap_ : local_; }
    std::uint8_t* data() { return OnHeap() ? heap_ : local_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + size_; }
    std::uint8_t* begin() { return data(); }
    std::uint8_t* end() { return data() + size_; }
    const std::uint8_t& operator[](std::size_t i) const { return data()[i]; }
    std::uint8_t& operator[](std::size_t i) { return data()[i]; }
    std::uint8_t at(std::size_t i) const {
        if (i >= size_) throw std::out_of_range("InlineBytes::at");
        return data()[i];
    }

    void reserve(std::size_t n) {
        if (n > capacity_) Grow(n);
    }
    template <std::contiguous_iterator It>
    void assign(It first, It last) {
        const auto n = static_cast<std::size_t>(last - first);
        // A longer run goes to a fresh block; the old bytes are not worth copying first.
        if (n > capacity_) {
            Free();
            size_ = 0;
            capacity_ = InPlace;
            Grow(n);
        }
        if (n > 0) std::memmove(data(), std::to_address(first), n);
        size_ = static_cast<std::uint32_t>(n);
    }
    void assign(std::size_t n, std::uint8_t value) {
        clear();
        resize(n, value);
    }
    void resize(std::size_t n, std::uint8_t value = 0) {
        reserve(n);
        if (n > size_) std::memset(data() + size_, value, n - size_);
        size_ = static_cast<std::uint32_t>(n);
    }
    void push_back(std::uint8_t b) {
        if (size_ == capacity_) Grow(2 * std::size_t{capacity_});
        data()[size_++] = b;
    }
    void clear() { size_ = 0; }

    friend bool operator==(const InlineBytes& a, const InlineBytes& b) {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator==(const InlineBytes& a, const std::vector<std::uint8_t>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

  private:
    bool OnHeap() const { return capacity_ > InPlace; }

    void Grow(std::size_t n) {
        if (n > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("InlineBytes");
        auto* bigger = new std::uint8_t[n];
        if (size_ > 0) std::memcpy(bigger, data(), size_);
        Free();
        heap_ = bigger;
        capacity_ = static_cast<std::uint32_t>(n);
    }
    void Free() {
        if (OnHeap()) delete[] heap_;
    }
    // Leaves `o` empty and in place, whatever this held is already freed.
    void Take(InlineBytes& o) {
        size_ = o.size_;
        capacity_ = o.capacity_;
        if (o.OnHeap())
            heap_ = o.heap_;
        else
            std::memcpy(local_, o.local_, InPlace);
        o.size_ = 0;
        o.capacity_ = InPlace;
    }

    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = InPlace;  ///< above InPlace exactly when the bytes are on the heap
    union {
        std::uint8_t* heap_;
        std::uint8_t local_[InPlace] = {};
    };
};

}  // namespace qv

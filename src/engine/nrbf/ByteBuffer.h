#pragma once
// One growing byte buffer that the writer fills in place: no zero-filling, no per-record
// allocation, and Clear() keeps the capacity so that a save repeated every move allocates nothing
// once warm.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace qv::nrbf {

class ByteBuffer {
  public:
    std::span<const std::uint8_t> Bytes() const { return {data_.get(), size_}; }
    std::size_t Size() const { return size_; }
    void Clear() { size_ = 0; }

    /// Room for `n` more bytes at the end; the caller fills all of them.
    std::uint8_t* Extend(std::size_t n) {
        if (capacity_ - size_ < n) Grow(n);
        std::uint8_t* at = data_.get() + size_;
        size_ += n;
        return at;
    }
    void Push(std::uint8_t b) { *Extend(1) = b; }
    void Append(const void* bytes, std::size_t n) {
        if (n != 0) std::memcpy(Extend(n), bytes, n);
    }

  private:
    void Grow(std::size_t n) {
        std::size_t wanted = capacity_ * 2 > size_ + n ? capacity_ * 2 : size_ + n;
        if (wanted < 4096) wanted = 4096;
        auto bigger = std::make_unique_for_overwrite<std::uint8_t[]>(wanted);
        if (size_ != 0) std::memcpy(bigger.get(), data_.get(), size_);
        data_ = std::move(bigger);
        capacity_ = wanted;
    }

    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace qv::nrbf

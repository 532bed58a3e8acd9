#pragma once
// What a drawn part was built from, kept as plain bytes: the next build compares its inputs
// against them and rebuilds the part only when they differ.

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

namespace qv {

/// The bytes of one part's inputs. A sprite's fit inside the part itself, so checking a part
/// that did not change reads no memory elsewhere; longer ones (texts, particles) move to the heap.
class InputBytes {
  public:
    InputBytes() = default;
    InputBytes(const InputBytes& o) { append(o.data(), o.size()); }
    InputBytes& operator=(const InputBytes& o) {
        if (this != &o) {
            resize(0);
            append(o.data(), o.size());
        }
        return *this;
    }

    const char* data() const { return onHeap_ ? heap_.data() : inline_; }
    std::size_t size() const { return size_; }
    /// Only ever shortens.
    void resize(std::size_t n) {
        size_ = n;
        if (onHeap_) heap_.resize(n);
    }
    void append(const char* bytes, std::size_t n) {
        if (!onHeap_ && size_ + n > Inline) {
            heap_.assign(inline_, size_);
            onHeap_ = true;
        }
        if (onHeap_)
            heap_.append(bytes, n);
        else
            std::memcpy(inline_ + size_, bytes, n);
        size_ += n;
    }

  private:
    static constexpr std::size_t Inline = 192;  // a sprite's inputs with room to spare
    // The count and the flag are read first, so they lead into the bytes they describe.
    std::size_t size_ = 0;
    bool onHeap_ = false;
    char inline_[Inline];
    std::string heap_;
};

/// Goes over the bytes of plain values against the bytes kept from the last build: reading only
/// while they agree, rewriting from the first difference on. Two parts drawn from the same bytes
/// draw the same.
class InputWriter {
  public:
    explicit InputWriter(InputBytes& kept) : kept_(kept) {}
    template <class T>
    InputWriter& operator<<(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return Bytes<sizeof value>(&value);
    }
    /// The N bytes at `from`, which hold plain values.
    template <std::size_t N>
    InputWriter& Bytes(const void* from) {
        const char* bytes = static_cast<const char*>(from);
        // A fixed size lets the comparison compile to a few wide loads, with no call.
        if (!differs_ && at_ + N <= kept_.size() && SameBytes<N>(kept_.data() + at_, bytes)) {
            at_ += N;
            return *this;
        }
        Put(bytes, N);
        return *this;
    }
    InputWriter& operator<<(const std::string& text) {
        *this << text.size();
        Put(text.data(), text.size());
        return *this;
    }
    /// True when the bytes differ from the kept ones (which now hold the new bytes).
    bool Finish() {
        if (!differs_ && at_ != kept_.size()) {
            differs_ = true;
            kept_.resize(at_);
        }
        return differs_;
    }

  private:
    /// Word by word, unrolled; a size that is no multiple of a word ends with a word that
    /// overlaps the one before.
    template <std::size_t N>
    static bool SameBytes(const char* a, const char* b) {
        if constexpr (N < 8) {
            return std::memcmp(a, b, N) == 0;
        } else {
            auto differ = [&](std::size_t at) {
                std::uint64_t x, y;
                std::memcpy(&x, a + at, 8);
                std::memcpy(&y, b + at, 8);
                return x ^ y;
            };
            return [&]<std::size_t... W>(std::index_sequence<W...>) {
                return ((differ(W * 8) | ...) | differ(N - 8)) == 0;
            }
            (std::make_index_sequence<N / 8>{});
        }
    }

    void Put(const char* bytes, std::size_t n) {
        if (!differs_) {
            if (at_ + n <= kept_.size() && std::memcmp(kept_.data() + at_, bytes, n) == 0) {
                at_ += n;
                return;
            }
            differs_ = true;
            kept_.resize(at_);
        }
        kept_.append(bytes, n);
        at_ += n;
    }

    InputBytes& kept_;
    std::size_t at_ = 0;
    bool differs_ = false;
};

}  // namespace qv

#pragma once
// The textures behind draw-list references, kept by what they show. Texts that have not been
// drawn for a while are dropped: an animated label renders at many sizes, and keeping each of
// them would let memory grow with play. Pictures stay; a failed one is kept as null so it is
// reported once, not every frame.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/DrawList.h"

namespace qv {

template <class Texture>
class TextureCache {
  public:
    using Destroy = std::function<void(Texture*)>;
    /// Texts unused for more frames than this are dropped.
    static constexpr std::uint64_t TextKeepFrames = 120;

    explicit TextureCache(Destroy destroy) : destroy_(std::move(destroy)) {}
    ~TextureCache() {
        for (auto& [key, c] : textures_)
            if (c.texture) destroy_(c.texture);
    }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture for `ref`, made by `make` the first time (null when that failed).
    template <class Make>
    Texture* Get(const TextureRef& ref, Make&& make) {
        const Key key{static_cast<int>(ref.kind), ref.key, ref.pixelSize, ref.bold,
                      static_cast<int>(ref.align)};
        auto it = textures_.find(key);
        if (it == textures_.end()) it = textures_.emplace(key, Cached{make(), frame_}).first;
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    /// Ends a drawn frame: drops the texts that have gone unused too long.
    void EndFrame() {
        ++frame_;
        for (auto it = textures_.begin(); it != textures_.end();) {
            const bool text = std::get<0>(it->first) == static_cast<int>(TextureRef::Kind::Text);
            if (text && frame_ - it->second.lastUsed > TextKeepFrames) {
                if (it->second.texture) destroy_(it->second.texture);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::size_t Size() const { return textures_.size(); }

  private:
    using Key = std::tuple<int, std::string, int, bool, int>;
    struct Cached {
        Texture* texture;
        std::uint64_t lastUsed;
    };
    Destroy destroy_;
    std::map<Key, Cached> textures_;
    std::uint64_t frame_ = 0;
};

}  // namespace qv

#pragma once
// Draws a draw list on the page's canvas with WebGL: one vertex upload a frame, one draw call a
// batch, text and pictures as textures kept by what they show. A list the renderer says is the
// one drawn last costs nothing, so a still screen makes no GPU work.

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <functional>
#include <string>

#include "backend/sdl/TextureCache.h"
#include "backend/web/RgbaImage.h"
#include "engine/render/DrawList.h"

namespace qv {

class BrowserPresenter {
  public:
    /// The pixels of a text or picture reference; empty when there are none.
    using TexturePixels = std::function<RgbaImage(const TextureRef& ref)>;

    /// Takes the WebGL context of the canvas found by `canvasSelector`; throws
    /// std::runtime_error when the browser gives none.
    BrowserPresenter(const char* canvasSelector, TexturePixels pixels);
    ~BrowserPresenter();
    BrowserPresenter(const BrowserPresenter&) = delete;
    BrowserPresenter& operator=(const BrowserPresenter&) = delete;

    /// Draws the list into a drawing buffer of `width` x `height` pixels unless it is the one
    /// drawn last (by its version, or by comparison for a hand-made list); true when it drew.
    bool Draw(const DrawList& list, int width, int height);
    /// Forgets the last list, so the next Draw draws whatever it gets (after a resize).
    void Invalidate() { hasLast_ = false; }
    /// Draw calls issued since the start.
    std::uint64_t DrawCalls() const { return drawCalls_; }

  private:
    struct Texture {
        GLuint id = 0;
    };
    Texture* Upload(const RgbaImage& image);
    GLuint TextureFor(const TextureRef& ref);

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    TexturePixels pixels_;
    GLuint program_ = 0, buffer_ = 0, white_ = 0;
    GLint screenUniform_ = -1;
    TextureCache<Texture> textures_;
    DrawList last_;  // a copy only of a list without a version
    std::uint64_t lastVersion_ = 0;
    bool hasLast_ = false;
    std::uint64_t drawCalls_ = 0;
};

}  // namespace qv

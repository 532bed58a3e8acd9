#pragma once
// Our own triangle filler for the headless frame. SDL's software renderer fills every pixel
// through a generic path (about 60 ns a pixel here); spans of one colour blended in place cost a
// nanosecond or two, which keeps a full 1080 x 1920 frame inside its budget.

#include <cstdint>

#include "engine/render/DrawList.h"

namespace qv {

/// A texture to sample, 0xAARRGGBB pixels.
struct RasterTexture {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;        ///< pixels per row
    bool opaque = false;  ///< every texel has alpha 255 (a photo-like picture)
};

class SoftwareRaster {
  public:
    /// Draws into 0x00RRGGBB pixels, rows top to bottom; `pitch` in pixels.
    SoftwareRaster(std::uint32_t* pixels, int width, int height, int pitch)
        : pixels_(pixels),
          width_(width),
          height_(height),
          pitch_(pitch),
          clip_{0, 0, width, height} {}

    /// Limits drawing to a box of the frame (pixels, y up, ends exclusive); each pixel inside
    /// comes out exactly as it would with no limit.
    void SetClip(const PixelBox& box);
    /// Fills the clip box.
    void Clear(Color c);
    /// One triangle of draw-list vertices (pixels, y up), blended over what is there; the
    /// texture, when given, is multiplied with the vertex colours.
    void Triangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                  const RasterTexture* texture);

  private:
    std::uint32_t* pixels_;
    int width_, height_, pitch_;
    PixelBox clip_;  // rows top down here
};

}  // namespace qv

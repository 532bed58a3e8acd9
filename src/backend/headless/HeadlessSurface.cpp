/*
 * Keeps one 32-bit surface in step with successive draw lists, redrawing as little of it as it
 * can. Draw first resolves a texture for each batch, then repaints either the whole frame or, when
 * the list's damage is measured from the version already on the surface, just the damaged boxes. A
 * partial draw therefore builds on the pixels left by the previous call. Reading a pixel or
 * writing the PNG takes the surface as the last Draw left it.
 */
#include "backend/headless/HeadlessSurface.h"

#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "backend/headless/DisjointBoxes.h"
#include "backend/headless/SoftwareRaster.h"

namespace qv {

HeadlessSurface::HeadlessSurface(int width, int height, const TtfFonts* fonts,
                                 PictureLocator pictures, DrawErrorSink errors)
    : fonts_(fonts), pictures_(std::move(pictures)), errors_(std::move(errors)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface_) throw std::runtime_error(std::string("SDL_CreateRGBSurface: ") + SDL_GetError());
}

HeadlessSurface::~HeadlessSurface() {
    SDL_FreeSurface(surface_);
}

// The result can be null, and both callers check for it.
SDL_Surface* HeadlessSurface::TextureFor(const TextureRef& ref) {
    return textures_.Get(ref, [&] { return MakeTextureSurface(ref, fonts_, pictures_, errors_); });
}

bool HeadlessSurface::IsOpaque(const TextureRef& ref, const SDL_Surface& t) {
    if (ref.kind != TextureRef::Kind::Picture) return false;  // text has soft edges
    // Answers are kept by key and not dropped, so a picture is scanned for alpha just once.
    auto known = opaquePictures_.find(ref.key);
    if (known == opaquePictures_.end()) {
        bool opaque = true;
        for (int y = 0; opaque && y < t.h; ++y) {
            // The pitch is in bytes, so a quarter of it steps one row of 32-bit pixels; alpha is
            // the top byte.
            const auto* row = static_cast<const std::uint32_t*>(t.pixels) + y * (t.pitch / 4);
            for (int x = 0; opaque && x < t.w; ++x) opaque = (row[x] >> 24) == 255;
        }
        known = opaquePictures_.emplace(ref.key, opaque).first;
    }
    return known->second;
}

bool HeadlessSurface::CoveredByFirstPicture(const DrawList& list) {
    if (list.batches.empty()) return false;
    const DrawBatch& b = list.batches.front();
    // Six vertices are the two triangles of one quad. Returning false costs no more than a clear.
    if (b.texture.kind != TextureRef::Kind::Picture || b.count != 6) return false;
    const DrawVertex* v = list.vertices.data() + b.first;
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (int i = 0; i < 6; ++i) {
        // A tint with alpha below 255 would let the uncleared pixels show through.
        if (v[i].r != 255 || v[i].g != 255 || v[i].b != 255 || v[i].a != 255) return false;
        x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
    }
    // An upright quad: every corner sits on a corner of its bounds.
    for (int i = 0; i < 6; ++i)
        if ((v[i].x != x0 && v[i].x != x1) || (v[i].y != y0 && v[i].y != y1)) return false;
    if (x0 > 0 || y0 > 0 || x1 < static_cast<float>(surface_->w) ||
        y1 < static_cast<float>(surface_->h))
        return false;
    const SDL_Surface* t = TextureFor(b.texture);
    return t && IsOpaque(b.texture, *t);
}

bool HeadlessSurface::Draw(const DrawList& list) {
    if (hasLast_ && IsLastDrawn(list, lastVersion_, last_)) return false;
    SoftwareRaster raster(static_cast<std::uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                          surface_->pitch / 4);
    textureOf_.clear();
    for (const DrawBatch& batch : list.batches) {
        RasterTexture tex;
        if (batch.texture.kind != TextureRef::Kind::None) {
            if (SDL_Surface* s = TextureFor(batch.texture))
                tex = {static_cast<const std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4,
                       IsOpaque(batch.texture, *s)};
        }
        // Pushed even when the batch has no texture, so that index b here stays batch b in
        // DrawBatches.
        textureOf_.push_back(tex);
    }
    const bool covered = CoveredByFirstPicture(list);
    // The frame on the surface is the list this one was told apart from: only its changed boxes
    // are drawn again, cut apart so that one pass over the list draws each pixel once.
    const bool partial =
        hasLast_ && list.version != 0 && lastVersion_ != 0 && list.damageBase == lastVersion_;
    // Version 0 means no version, so it cannot prove what is on the surface. With version 7 drawn
    // last, a versioned list with damageBase 7 is drawn in part, while one with damageBase 6 is
    // drawn whole.
    if (!partial) {
        if (!covered) raster.Clear(list.clear);
        DrawBatches(raster, list, {});
    } else {
        DisjointBoxes(list.damage, {0, 0, surface_->w, surface_->h}, boxes_);
        if (!covered)
            for (const PixelBox& box : boxes_) {
                raster.SetClip(box);
                raster.Clear(list.clear);
            }
        // Without this check, a list with no damage inside the frame would be drawn in full, since
        // DrawBatches takes an empty span to mean no boxes to keep to.
        if (!boxes_.empty()) DrawBatches(raster, list, boxes_);
    }
    // Comes after the drawing because textureOf_ holds bare pointers into the cached surfaces.
    textures_.EndFrame();
    RememberDrawn(list, lastVersion_, last_);
    hasLast_ = true;
    return true;
}

void HeadlessSurface::DrawBatches(SoftwareRaster& raster, const DrawList& list,
                                  std::span<const PixelBox> boxes) const {
    PixelBox all;  // the boxes' bounds: most triangles lie outside them
    for (const PixelBox& box : boxes) all = all.Union(box);
    for (std::size_t b = 0; b < list.batches.size(); ++b) {
        const DrawBatch& batch = list.batches[b];
        const RasterTexture& tex = textureOf_[b];
        // A null sample means plain vertex colour, so a batch whose texture could not be had is
        // skipped rather than drawn as a solid shape.
        if (batch.texture.kind != TextureRef::Kind::None && !tex.pixels) continue;
        const RasterTexture* sample = tex.pixels ? &tex : nullptr;
        const DrawVertex* v = list.vertices.data() + batch.first;
        // Leftover vertices are ignored: a count of 7 draws two triangles. Adding to i, not
        // subtracting from the unsigned count, keeps counts below 2 from wrapping.
        for (std::uint32_t i = 0; i + 2 < batch.count; i += 3) {
            if (boxes.empty()) {
                raster.Triangle(v[i], v[i + 1], v[i + 2], sample);
                continue;
            }
            // Its bounds with a pixel to spare, against each box.
            const float x0 = std::min({v[i].x, v[i + 1].x, v[i + 2].x}) - 1;
            const float x1 = std::max({v[i].x, v[i + 1].x, v[i + 2].x}) + 1;
            const float y0 = std::min({v[i].y, v[i + 1].y, v[i + 2].y}) - 1;
            const float y1 = std::max({v[i].y, v[i + 1].y, v[i + 2].y}) + 1;
            auto apart = [&](const PixelBox& box) {
                return x1 < static_cast<float>(box.x0) || x0 > static_cast<float>(box.x1) ||
                       y1 < static_cast<float>(box.y0) || y0 > static_cast<float>(box.y1);
            };
            if (apart(all)) continue;
            for (const PixelBox& box : boxes) {
                if (apart(box)) continue;
                // Boxes are the inner loop, so triangles keep the list's order within each box,
                // which blending depends on.
                raster.SetClip(box);
                raster.Triangle(v[i], v[i + 1], v[i + 2], sample);
            }
        }
    }
}

void HeadlessSurface::SavePng(const std::filesystem::path& file) const {
    if (IMG_SavePNG(surface_, file.c_str()) != 0)
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

std::uint32_t HeadlessSurface::Pixel(int x, int y) const {
    // Surface rows run top down: at height 600, y 0 is row 599. The caller keeps x and y inside
    // the frame.
    const int row = surface_->h - 1 - y;
    const auto* p =
        static_cast<const std::uint8_t*>(surface_->pixels) + row * surface_->pitch + x * 4;
    std::uint32_t v;
    SDL_memcpy(&v, p, 4);
    // Drops the unused top byte of the pixel.
    return v & 0xFFFFFFu;
}

}  // namespace qv

#pragma once
// A drawn shape: one of a closed set of polygons (or a picture), coloured directly or through a
// shared material, ordered by sorting layer and order.

#include <memory>
#include <string>

#include "engine/Vec.h"
#include "engine/core/Color.h"
#include "engine/core/Material.h"

namespace qv {

enum class ShapeKind {
    Hexagon,   ///< flat-topped: corners left and right, flat edges top and bottom
    HexWedge,  ///< the triangle from the centre to side `side` of that hexagon
    Rect,
    RoundedRect,  ///< corners rounded by `cornerRadius`
    Circle,       ///< an ellipse filling the size
    Ring,         ///< a circle band `thickness` wide
    Picture,      ///< the picture at resource path `picture`, stretched over the size
};

/// How a sprite meets masks.
enum class MaskInteraction {
    None,               ///< drawn whole
    VisibleInsideMask,  ///< drawn only inside the masks that reach it
};

struct Sprite {
    ShapeKind shape = ShapeKind::Rect;
    Vec2 size{1.0f, 1.0f};      ///< local units; interface nodes use their rectangle instead
    int side = 1;               ///< HexWedge: 1..6 clockwise from the top
    float cornerRadius = 0.0f;  ///< RoundedRect, local units
    float thickness = 0.0f;  ///< Ring band, or an outline band for the other polygons; 0 = filled
    std::string picture;     ///< Picture: resource path ("Themes/bg0")
    Color color{};           ///< tint; multiplied with the material's colour when there is one
    Color colorBottom{};     ///< lower edge colour when `gradient` is on (vertical gradient)
    bool gradient = false;   ///< blend from `color` at the top to `colorBottom` at the bottom
    std::shared_ptr<Material> material;  ///< shared colour; null = none
    int sortingLayer = 0;                ///< see SortingLayers; higher draws later
    int sortingOrder = 0;                ///< within a layer, higher draws later
    MaskInteraction mask = MaskInteraction::None;
    bool raycastTarget = true;  ///< interface sprites take part in the hit test

    /// The colour it is drawn with before opacity groups.
    Color EffectiveColor() const { return material ? color * material->MainColor() : color; }
};

}  // namespace qv

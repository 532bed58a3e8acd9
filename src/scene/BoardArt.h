#pragma once
// The board's art: the cell, tile and tile-proxy templates with the child names the board
// controllers look up, drawn from polygons in the first theme's colours.
//
// Cell ("HexOuter"): "Outer" (the hexagon slot), "OuterHighlight" (lane highlight), "MaskTool"
// (tool and tutorial target ring), "MaskProxy" (global mask that lets sliding copies show over
// the cell). Tile ("HexInner", whose timeline player holds the refusal shake): "Inner" with
// "Base" (shadow, face with a socket per empty place, bevel), "Slice1".."Slice6" (each with its
// marks), "SliceBorder", "Cover", "Fixed" and "TopMergeComplete". Everything optional starts
// inactive.

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeTemplate.h"

namespace qv {

/// What the scene content hands the builder: the board root, the three templates, the two bars
/// that bound the game area and the material of the merges-left number.
struct BoardRefs {
    Node* hexRoot = nullptr;
    NodeTemplate cellTemplate;     ///< children "Outer", "OuterHighlight", "MaskTool", "MaskProxy"
    NodeTemplate tileTemplate;     ///< child "Inner" with the parts SetHexInner draws
    NodeTemplate proxyTemplate;    ///< as the tile, drawn only inside the cells' proxy masks
    Node* imgTopRef = nullptr;     ///< interface bar above the board
    Node* imgBottomRef = nullptr;  ///< interface bar below the board
    std::shared_ptr<Material> textMergesMat;
};

/// The parts of one cell object, found once when the object is made.
struct CellParts {
    Node* outer = nullptr;      ///< "Outer", the hexagon slot
    Node* highlight = nullptr;  ///< "OuterHighlight", the lane highlight
    Node* maskTool = nullptr;   ///< "MaskTool", the tool and tutorial target ring
    Node* maskProxy = nullptr;  ///< "MaskProxy", the mask sliding copies show through
};

struct BoardArt {
    // The cell's part names, which the board controllers look up once per object.
    static constexpr const char* PartOuter = "Outer";
    static constexpr const char* PartOuterHighlight = "OuterHighlight";
    static constexpr const char* PartMaskTool = "MaskTool";
    static constexpr const char* PartMaskProxy = "MaskProxy";

    static constexpr float OuterWidth = 2.0f;  ///< world units, corner to corner
    static constexpr float OuterHeight = OuterWidth * 0.8660254f;
    static constexpr float FaceScale = 0.88f;                   ///< tile face against the slot
    static constexpr Color TileFace = Color::Hex(0xE8ECF6);     ///< where a tile has no slice
    static constexpr Color SocketRim = Color::Hex(0xA3ACC8);    ///< an empty place's shaded lip
    static constexpr Color SocketFloor = Color::Hex(0xE2E6F2);  ///< and its floor at the centre
    static constexpr Color JokerGold = Color::Hex(0xFFD24A);    ///< the wildcard's rim
    static constexpr Color JokerStar = Color::Hex(0xFFFFFF);    ///< and its star
    static constexpr const char* RefusalTimeline = "HexInnerNoMerge";
    static constexpr int MaskToolOrder = 10;  ///< the target ring draws over every tile
    static constexpr int ProxyOrder = 5;      ///< sliding copies draw over the board's tiles

    /// The child of a "SliceK" node holding the mark of colour code 1, 2, 4 or 8 (the wildcard):
    /// a dot, a bar, a chevron, a white star. Colour is never the only cue.
    static const char* MarkName(int ClrBit);
};

/// The four parts of a cell made by MakeCell; throws when one is missing.
CellParts FindCellParts(Node& cell);

/// Draws a "SliceK" node of a tile in colour `c` with the mark of its colour code.
void DressSlice(Node& slice, int ClrBit, Color c);

/// Gives `face`, a hexagon `width` across in its parent's units, the six marks a tile wholly of
/// colour code `ClrBit` wears, inked for colour `c`, each `markSize` times its size on a board
/// tile of that width; called again, it only inks them anew.
void MarkWholeTile(Node& face, float width, int ClrBit, Color c, float markSize = 1);

/// Materials must outlive the objects made. The theme's materials are looked up by name.
std::unique_ptr<Node> MakeCell(MaterialLibrary& materials);
std::unique_ptr<Node> MakeTile(MaterialLibrary& materials);
/// A tile whose parts draw only inside the cells' "MaskProxy" masks, over the board's tiles.
std::unique_ptr<Node> MakeTileProxy(MaterialLibrary& materials);

}  // namespace qv

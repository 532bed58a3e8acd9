#pragma once
// Scene content of the tutorial under "HUDRoot/TutorialRoot" (a full-screen group of the HUD
// canvas, outside "HUDButtons" so that the tutorial's dimming never switches it off):
//   HelperBoxCaption                 the caption box, inactive at start
//     Box/TextCaption                the caption label
//   HelperBulb                       the bulb hint's holder (opacity group, scale), inactive
//     BtnBulb                        the button, tagged "BTNBULB"
//       IconBulb                     the bulb glyph
//       BGLocked/IconCoin|CoinsText  the price, shown while the hint must be bought
// and the templates the tutorial's pools are made from (each with an opacity group at its root):
//   hand         "Hand" (the pointing hand, its fingertip on the node) and "TapDisc"
//   arrow        "Root" turned towards the end cell, "Root/Line" (left end at the node, 10 x 7),
//                "Root/Head" (its tip on its node), "Root/Dot" (own opacity group)
//   static arrow "Root", the tip on the node, the shaft running off to the lower right
// Sizes are canvas units of the 1080 x 1920 design.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Curve.h"
#include "engine/anim/Timeline.h"
#include "engine/scene/Scene.h"

namespace qv {

struct TutorialArtRefs {
    Node* tutorialRoot = nullptr;  ///< the hints' pools live under it
    std::function<std::unique_ptr<Node>()> handTemplate, arrowTemplate, arrowStaticTemplate;
    Node* helperBoxCaption = nullptr;
    std::shared_ptr<const Timeline> helperBoxCaptionShow;  ///< "QVHelperCaptionShow"
    std::shared_ptr<const Timeline> helperBoxCaptionHide;  ///< "QVHelperCaptionHide"
    Node* helperBulb = nullptr;
    std::shared_ptr<const Timeline> helperBulbShow;     ///< "QVHelperBulbShow"
    std::shared_ptr<const Timeline> helperBulbHide;     ///< "QVHelperBulbHide"
    std::shared_ptr<const Timeline> helperBulbVibrate;  ///< "QVHelperBulbVibrate"
    Curve helperBulbZoom;  ///< the bulb's scale as it comes up: 0 to 1, past 1 on the way
    Curve arrowDotX;       ///< the dot's run along the arrow: 0 to 1
    Curve arrorDotA;       ///< the dot's scale and opacity: 0, up to 1, back to 0
};

struct TutorialArt {
    static constexpr int HintOrder = 70;     ///< hints draw over the HUD and the tool caption
    static constexpr int CaptionOrder = 80;  ///< the caption box over the hints
    static constexpr int BulbOrder = 85;
    static constexpr float LineHeight = 7;         ///< the arrow's line, canvas units
    static constexpr float LineRestLength = 10;    ///< the arrow's line before it is laid out
    static constexpr float CaptionMargin = 60;     ///< the box spans the screen less this
    static constexpr float CaptionHeight = 250;    ///< four lines at the small size
    static constexpr float CaptionTextInset = 70;  ///< the words keep this far from the edges
    // Capitals 2 mm tall on the tallest phone shape need at least 49 units.
    static constexpr int CaptionFontSize = 52;       ///< up to two lines
    static constexpr int CaptionSmallFontSize = 49;  ///< three or four lines
    static constexpr int CaptionMaxLines = 4;
    static constexpr float CaptionEmPerChar = 0.62f;  ///< a bold character's width, in em
    static constexpr float CaptionBelowTop = 250;     ///< the box's top under the screen's top
    static constexpr float CaptionShadowDrop = 10;    ///< the shadow sits this far below the box
    static constexpr float CaptionShowFrom = 0.5f;    ///< the box's scale as its show begins
    static constexpr float CaptionClear = 24;         ///< kept free between the box and the board
    static constexpr float BulbSize = 150;
};

/// A caption broken into lines that fit `Width` canvas units, and the size it is drawn at.
struct CaptionLayout {
    std::string text;  ///< lines joined by '\n'
    int fontSize = TutorialArt::CaptionFontSize;
    int lines = 0;
    bool fits = true;  ///< no more than four lines, no word wider than the box
};
CaptionLayout LayoutCaption(std::string_view Text, float Width);
/// Puts the caption into the box's label, broken to the box's present width.
void SetCaptionText(Node& HelperBoxCaption, std::string_view Text);

/// Screen pixels under the screen's top that the caption box takes at its tallest (as it
/// overshoots while growing in, shadow included) and the gap it keeps to the board.
float CaptionRoomPx(const Scene& scene);

/// Adds the nodes under the scene's "HUDRoot" (which must exist) and returns them with the
/// templates, timelines and curves.
TutorialArtRefs BuildTutorialArt(Scene& scene);

}  // namespace qv

#pragma once
// Scene content of the developer colour tuner under "HUDRoot/SliderCode" (built only when the
// developer switch asks for it): the entry chooser, three sliders (hue, saturation, value), the
// value line, the preview shown for the background, the three slice swatches and the close
// button; and the small button in the top bar that opens it.
//
//   Panel/BtnTunerEntry/TextEntry     tagged "BTNTUNERENTRY": the next entry of the list
//   Panel/SliderH|SliderS|SliderV/Knob
//   Panel/TextValue, Panel/Preview, Panel/Slice1..3, Panel/BtnTunerClose

#include "engine/scene/Scene.h"

namespace qv {

struct TunerRefs {
    Node* sliderCode = nullptr;  ///< "HUDRoot/SliderCode", built inactive
    Node* openButton = nullptr;  ///< tagged "BTNTUNER"
};

/// Adds the tuner under "HUDRoot" (which must exist).
TunerRefs BuildTunerArt(Scene& scene);

}  // namespace qv

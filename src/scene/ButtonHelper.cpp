/*
 * Switches a button's input and its shade together, looking for the shade among direct children
 * only, and hit-tests the tag button parts share.
 */
#include "scene/ButtonHelper.h"

#include "engine/scene/Scene.h"

namespace qv {

void ButtonHelper::EnableButton(Node& Btn, bool Enable) {
    if (Btn.button) Btn.button.Edit().interactable = Enable;
    for (const auto& child : Btn.Children())
        if (child->Name() == "SkinShadeOff") child->SetActive(!Enable);
}

bool ButtonHelper::IsPointerOverButton(const Scene& scene, Vec2 Pos) {
    return scene.AnyHitTagged(Pos, "BtnParts");
}

}  // namespace qv

/*
 * Fills the strip's label before showing the strip; hiding leaves the old text in place.
 */
#include "shell/SaveNotice.h"

#include <string>

#include "engine/scene/Label.h"

namespace qv {

void SaveNotice::ShowProblem(std::string_view Message) {
    if (text_.label) text_.label.Edit().text = std::string(Message);
    strip_.SetActive(true);
}

void SaveNotice::HideProblem() {
    strip_.SetActive(false);
}

}  // namespace qv

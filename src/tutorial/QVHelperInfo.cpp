/*
 * Answers one event and no more: clearing helperRoot_ makes later ones do nothing.
 */
#include "tutorial/QVHelperInfo.h"

#include "tutorial/QVHelperRoot.h"

namespace qv {

void QVHelperInfo::Answer() {
    if (!helperRoot_) return;
    if (TapTriggers()) isComplete_ = true;
    helperRoot_->HideCaption();
    helperRoot_ = nullptr;
}

}  // namespace qv

/*
 * Disposes the current board before rendering the live one, given a renderer.
 */
#include "play/MergeSequenceLevelEnd.h"

namespace qv {

void MergeSequenceLevelEnd::Show() {
    if (!renderer_) return;
    renderer_->DisposeLevel();
    renderer_->RenderLevel(false);
}

}  // namespace qv

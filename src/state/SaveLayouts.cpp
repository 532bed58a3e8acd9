/*
 * Hands every caller one Layouts object, constructed once even if first calls race.
 */
#include "state/SaveLayouts.h"

namespace qv::save {

const Layouts& SaveLayouts() {
    static const Layouts layouts;
    return layouts;
}

}  // namespace qv::save

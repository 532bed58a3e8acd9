/*
 * Answers the rating prompt's buttons. A click's tag is upper-cased and compared; "rate now"
 * passes the configured address through the https check before the device is asked to open it,
 * then counts the attempt in the game state. Whatever the tag, the click ends in the base panel's
 * Hide. Initialize has to run before a "rate now" click, because state_ is null until then.
 */
#include "services/PanelRating.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/core/UpperCase.h"
#include "shell/QVUtils.h"
#include "state/GameState.h"

namespace qv {

bool PanelRating::IsHttpsAddress(std::string_view Address) {
    constexpr std::string_view Scheme = "https://";
    // The bare scheme, 8 characters, fails here, so `rest` below has at least one character for
    // front().
    if (Address.size() <= Scheme.size()) return false;
    for (std::size_t i = 0; i < Scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(Address[i])) != Scheme[i]) return false;
    const std::string_view rest = Address.substr(Scheme.size());
    // A host first; no spaces or control bytes anywhere (a browser would read them its own way).
    if (rest.front() == '/' || rest.front() == ':' || rest.front() == '@') return false;
    return std::none_of(Address.begin(), Address.end(), [](char c) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as control
        // bytes.
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 0x7F;
    });
}

void PanelRating::ShowAppPage() {
    // A standard exception ends here, so OnClick still goes on to hide the panel.
    try {
        if (!IsHttpsAddress(storePage_)) {
            QVUtils::Log("PanelRating: refused to open \"" + storePage_ +
                         "\": only an https address is opened");
            return;
        }
        QVUtils::Log("PanelRating: opening " + storePage_);
        if (!device_.OpenUrl(storePage_)) QVUtils::Log("PanelRating: the address did not open");
    } catch (const std::exception& e) {
        analytics_.LogException("PanelRating.ShowAppPage", e.what());
    }
}

void PanelRating::OnClick(std::string_view Tag) {
    const std::string tag = UpperCase(Tag);
    if (tag == "BTNRATENOW") {
        ShowAppPage();
        state_->RatingAttemptsUpdate(true);
        analytics_.SetUserProperty("reviewer", "True");
    } else if (tag == "BTNRATELATER") {
        analytics_.SetUserProperty("reviewer", "False");
    }
    Hide();
}

}  // namespace qv

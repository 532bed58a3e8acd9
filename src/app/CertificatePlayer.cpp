#include "app/CertificatePlayer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/GameDump.h"
#include "app/HeadlessSession.h"
#include "app/MoveScript.h"
#include "app/ScriptRunner.h"
#include "shell/Manager.h"

namespace qv {

namespace {

int FramesFor(const HeadlessSession& session, float seconds) {
    return static_cast<int>(std::ceil(seconds / session.Options().dt));
}

}  // namespace

void CertificatePlayer::Run(const std::string& lines) {
    std::istringstream in(lines);
    ScriptRunner(session_).Run(in);
}

bool CertificatePlayer::WaitForPlay(float seconds) {
    for (int i = FramesFor(session_, seconds); i > 0; --i) {
        if (DumpGame(game_).at("playing").get<bool>()) return true;
        session_.RunFrames(1);
    }
    return DumpGame(game_).at("playing").get<bool>();
}

bool CertificatePlayer::SitOutAdvert(float seconds) {
    for (int i = FramesFor(session_, seconds); i > 0; --i) {
        if (DumpGame(game_).at("playing").get<bool>()) return true;
        // An interstitial's close button comes once its countdown has run out.
        const Node* close = game_.GetScene().FindButton("BTNADCLOSE");
        if (close && close->ActiveInHierarchy()) Run("press BTNADCLOSE\n");
        session_.RunFrames(1);
    }
    return false;
}

bool CertificatePlayer::AnswerPrompts() {
    static const std::pair<const char*, const char*> Answers[] = {
        {"PanelGDPR", "BTNGDPRNO"},
        {"PanelRating", "BTNRATELATER"},
        {"PanelDailyGift", "BTNCLOSEDAILYGIFT"}};
    Run("wait 1.5\n");  // the chain runs a second after the board is built
    for (const auto& [screen, button] : Answers) {
        const nlohmann::json screens = DumpGame(game_).at("screens");
        if (std::find(screens.begin(), screens.end(), screen) == screens.end()) continue;
        // Once the panel has come in; then until it has gone again.
        Run("wait 1\npress " + std::string(button) + "\nwait 1\n");
    }
    return WaitForPlay();
}

void CertificatePlayer::PlayMove(const nlohmann::json& move) {
    Run(MoveScriptLine(DumpGame(game_), move) + "\nwait 0.6\n");
    while (DumpGame(game_).at("merging").get<bool>()) session_.RunFrames(1);
    session_.RunFrames(FramesFor(session_, 1.2f));  // a completed tile turns and fades
}

void CertificatePlayer::PlayLevel(const nlohmann::json& certificate) {
    for (const nlohmann::json& move : certificate.at("moves")) PlayMove(move);
}

bool CertificatePlayer::NextLevel(float seconds) {
    for (int i = FramesFor(session_, seconds); i > 0; --i) {
        const Node* button = game_.GetScene().FindButton("BTNPLAYNEXTLEVELSCORE");
        // It grows in at the end of the screen's show; a press before that misses it.
        if (button && button->ActiveInHierarchy() && button->LocalScale().x >= 1) {
            Run("press BTNPLAYNEXTLEVELSCORE\n");
            return SitOutAdvert(seconds) && WaitForPlay();
        }
        session_.RunFrames(1);
    }
    return false;
}

}  // namespace qv

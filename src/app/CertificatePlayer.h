#pragma once
// Plays levels headless the way a player would, from their solution certificates: each move is
// a script tap or drag aimed through the dump, the player waits for the board to take touches
// and for the merges to land, and at a level's end presses the score screen's button once it
// has come in. Tests and benchmarks use it to play many levels.

#include <nlohmann/json.hpp>

namespace qv {

class HeadlessSession;
class Manager;

class CertificatePlayer {
  public:
    /// Both must outlive the player.
    CertificatePlayer(HeadlessSession& session, const Manager& game)
        : session_(session), game_(game) {}

    /// Runs frames until the board takes touches (a new board is uncovered first); false when
    /// it does not within `seconds`.
    bool WaitForPlay(float seconds = 10);
    /// One move of a certificate, then frames until its merge has landed and a completed tile
    /// has faded.
    void PlayMove(const nlohmann::json& move);
    /// Runs past the start-of-level prompt chain and answers what it opened as a player in a
    /// hurry would (consent "No", rating "Later", a gift closed unopened), then waits for the
    /// board; false when the board never took touches.
    bool AnswerPrompts();
    /// Every move of a level's certificate.
    void PlayLevel(const nlohmann::json& certificate);
    /// Presses the score screen's next-level button as soon as it has grown in, closes the
    /// interstitial advert that may follow, then waits for the next board; false when the button
    /// never came or the board never took touches.
    bool NextLevel(float seconds = 20);

  private:
    void Run(const std::string& lines);
    /// Closes an interstitial advert as soon as it lets itself be closed; true once the board
    /// takes touches.
    bool SitOutAdvert(float seconds);

    HeadlessSession& session_;
    const Manager& game_;
};

}  // namespace qv

/*
 * Moves a time through a shared timeline, writes the tracks' values to nodes found from the owner,
 * and calls subscribers on start and stop. Advance does not call handlers itself: in None mode it
 * queues the end as an event, and DeliverStopped must follow to clear the playing state and raise
 * "stopped". Until then the player still counts as playing.
 */
#include "engine/anim/TimelinePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace qv {

// Replacing a timeline that is still playing raises no "stopped" for the old one.
void TimelinePlayer::Play(std::shared_ptr<const Timeline> timeline, WrapMode wrap) {
    timeline_ = std::move(timeline);
    wrap_ = wrap;
    Play();
}

void TimelinePlayer::Play() {
    if (!timeline_) return;
    playing_ = true;
    time_ = 0;
    Apply();
    Raise(true, timeline_->name);
}

void TimelinePlayer::Stop() {
    if (!playing_) return;
    // Cleared before the handlers run, so a handler that calls Play again leaves the player
    // playing.
    playing_ = false;
    Raise(false, timeline_ ? timeline_->name : std::string{});
}

void TimelinePlayer::SetTime(float seconds) {
    // This leaves the playing state alone and raises nothing; a None timeline moved to its end
    // while playing queues its stop on the next Advance.
    time_ = std::clamp(seconds, 0.0f, Duration());
    Apply();
}

float TimelinePlayer::Duration() const {
    return timeline_ ? timeline_->duration : 0.0f;
}

int TimelinePlayer::OnPlayed(Handler h) {
    // Both kinds of subscriber draw from one id counter, so Unsubscribe needs no kind.
    subscribers_.push_back({nextId_, true, std::move(h)});
    return nextId_++;
}

int TimelinePlayer::OnStopped(Handler h) {
    subscribers_.push_back({nextId_, false, std::move(h)});
    return nextId_++;
}

void TimelinePlayer::Unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void TimelinePlayer::Advance(float dt, std::vector<TimelineEvent>& events) {
    if (!playing_ || !timeline_) return;
    const float d = timeline_->duration;
    // A Hold timeline that has reached its end stays there and costs nothing per frame.
    if (wrap_ == WrapMode::Hold && time_ >= d) return;
    time_ += dt;
    if (time_ >= d) {
        switch (wrap_) {
            case WrapMode::Loop:
                // Keep the overshoot so the loop stays in step: with d = 2, a time of 2.2 becomes
                // 0.2. A zero duration would make fmod return NaN.
                time_ = d > 0 ? std::fmod(time_, d) : 0.0f;
                break;
            case WrapMode::Hold:
                time_ = d;
                break;
            case WrapMode::None:
                time_ = d;
                events.push_back({this, timeline_->name});
                break;
        }
    }
    Apply();
}

// A stopped player fails the first test, one playing another timeline fails the name test, and one
// restarted has its time back at 0, below the duration.
void TimelinePlayer::DeliverStopped(const std::string& name) {
    // A handler earlier in the same delivery may already have replayed or stopped this player.
    if (!playing_ || !timeline_ || timeline_->name != name || time_ < timeline_->duration) return;
    Stop();
}

void TimelinePlayer::Apply() {
    if (!timeline_) return;
    // Paths are looked up again on every call, and a track whose path finds no node is skipped.
    // When two tracks write the same property of a node, the later one in the list wins.
    for (const Track& track : timeline_->tracks)
        if (Node* target = owner_->Find(track.path)) track.Apply(*target, track.Sample(time_));
}

void TimelinePlayer::Raise(bool played, const std::string& name) {
    // Copy: a handler may subscribe or unsubscribe while we call.
    const auto subscribers = subscribers_;
    // A handler unsubscribed during this loop is still called in this round; one added waits for
    // the next event.
    for (const Subscriber& s : subscribers)
        if (s.played == played) s.handler(*this, name);
}

}  // namespace qv

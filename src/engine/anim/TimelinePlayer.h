#pragma once
// Plays one timeline at a time on the tree below its node, with a wrap mode, and announces
// "played" and "stopped" with the timeline's name.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Timeline.h"

namespace qv {

class Node;

enum class WrapMode {
    None,  ///< plays once, then stops and raises "stopped"
    Hold,  ///< stays on its last frame, raises nothing; its time then equals its duration
    Loop,  ///< starts over at the end
};

class TimelinePlayer;

/// A "stopped" raised during the engine's walk over the players, delivered after it.
struct TimelineEvent {
    TimelinePlayer* player = nullptr;
    std::string name;
};

class TimelinePlayer {
  public:
    using Handler = std::function<void(TimelinePlayer&, const std::string& timelineName)>;

    explicit TimelinePlayer(Node& owner) : owner_(&owner) {}

    /// Starts `timeline` from time 0 (applied at once) and raises "played".
    void Play(std::shared_ptr<const Timeline> timeline, WrapMode wrap);
    /// Replays the current timeline with the current wrap mode.
    void Play();
    /// Stops; raises "stopped" when it was playing. The tree keeps the values last applied.
    void Stop();

    bool IsPlaying() const { return playing_; }
    /// Playing and not yet held on its last frame: the next Advance changes something.
    bool IsMoving() const {
        return playing_ && timeline_ && !(wrap_ == WrapMode::Hold && time_ >= Duration());
    }
    float Time() const { return time_; }  ///< seconds
    /// Moves to a time (seconds) and applies it.
    void SetTime(float seconds);
    float Duration() const;  ///< seconds; 0 without a timeline
    WrapMode Wrap() const { return wrap_; }
    const Timeline* Current() const { return timeline_.get(); }
    Node& Owner() const { return *owner_; }

    /// Subscribes; returns an id for Unsubscribe.
    int OnPlayed(Handler h);
    int OnStopped(Handler h);
    void Unsubscribe(int id);

    /// Engine: advances by dt seconds and applies; an end in None mode is queued in `events`.
    void Advance(float dt, std::vector<TimelineEvent>& events);
    /// Engine: stops after a natural end and raises "stopped" (called after the walk).
    void DeliverStopped(const std::string& name);

  private:
    void Apply();
    void Raise(bool played, const std::string& name);

    Node* owner_;
    std::shared_ptr<const Timeline> timeline_;
    WrapMode wrap_ = WrapMode::None;
    bool playing_ = false;
    float time_ = 0;
    struct Subscriber {
        int id;
        bool played;
        Handler handler;
    };
    std::vector<Subscriber> subscribers_;
    int nextId_ = 1;
};

}  // namespace qv

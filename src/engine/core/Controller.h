#pragma once
// The base of the game's controllers: started once, then updated every frame while its
// processing is on. Switching processing is a request the frame loop honours from the next walk.

#include <string_view>

namespace qv {

class FrameLoop;

class Controller {
  public:
    virtual ~Controller() = default;
    /// Called once by the frame loop at start, in the order the controllers were added.
    virtual void Initialize() {}
    /// Called every frame while processing is on; dt in seconds.
    virtual void Update(float dt) { (void)dt; }
    /// True while processing only watches for touches and nothing of its own moves: the window
    /// may then sleep until input comes, and the time slept is added to the next Update's dt.
    /// Default false: a processing controller keeps the frames coming.
    virtual bool WaitsForInput() const { return false; }
    /// The class name that errors met in its update are reported under ("GameLogic.Update").
    virtual std::string_view Name() const { return "Controller"; }

    /// Switches the per-frame update on or off; does nothing when unchanged.
    void SetProcessing(bool on);
    /// The requested state (it takes effect from the next walk of the frame loop); off at first.
    bool IsProcessing() const { return processing_; }

  private:
    friend class FrameLoop;
    FrameLoop* loop_ = nullptr;
    bool processing_ = false;
};

}  // namespace qv

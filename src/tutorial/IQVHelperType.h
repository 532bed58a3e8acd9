#pragma once
// One hint of a tutorial step, as the tutorial controller drives it.

#include "tutorial/HelperScript.h"

namespace qv {

class IQVHelperType {
  public:
    virtual ~IQVHelperType() = default;
    /// The hint has done its part: the step ends.
    virtual bool IsComplete() const = 0;
    /// The script's record of the hint.
    virtual const JSHelperTypeData& HelperTypeData() const = 0;
    /// Starts the hint as its step begins.
    virtual void Init() = 0;
    /// A merge has completed a tile.
    virtual void OnMerge() = 0;
    /// A touch began on an allowed cell (false) or the bulb button was tapped (true).
    virtual void OnBeginTap(bool IsBtnTap) = 0;
    /// A tap on an allowed cell ended.
    virtual void OnEndTap() = 0;
    /// The level is being restarted.
    virtual void OnReload() = 0;
    /// One frame of dt seconds; called only while not complete.
    virtual void Step(float dt) = 0;
    /// Drops the hint's object and references.
    virtual void Destroy() = 0;
    /// The board has come back: the hint fades in again.
    virtual void Show() = 0;
    /// The board is being covered: the hint fades out.
    virtual void Hide() = 0;
};

}  // namespace qv

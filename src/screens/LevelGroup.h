#pragma once
// One pooled pack group of level select: it follows the finger that lands on its tab or on one
// of its strips, loads an opened level when the press ends on the button it began on, and opens
// or closes its strips when its tab is tapped (a locked tab shakes instead).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/core/Color.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "services/SoundEnum.h"

namespace qv {

class LevelGroup;

/// What every group of one level select shares: the open group, whether a group's open or
/// close timeline runs, and the settings screen that blocks taps while it is up.
struct LevelGroupShared {
    LevelGroup* expandedGO = nullptr;
    std::shared_ptr<const Timeline> expandedHideTimeline;
    bool IsAnimating = false;
    Node* panelSettings = nullptr;  ///< "HUDRoot/PanelSettings"; null when none
};

struct LevelGroupTimelines {
    std::shared_ptr<const Timeline> levelGrpShow, levelGrpHide, levelGrpLocked;
};

struct LevelGroupPorts {
    std::function<void(int)> OnLevelSelect;  ///< the game controller's level choice
    SoundPlayer* Sound = nullptr;
};

class LevelGroup {
  public:
    static constexpr int NoFinger = -999;
    /// Pixels (at 1080 wide) a finger may travel and still tap; beyond, it scrolled the list.
    static constexpr float ScrollSlop = 36.0f;

    /// `group` is a node made from a template; everything must outlive the group.
    LevelGroup(Scene& scene, Node& group, LevelGroupShared& shared, LevelGroupTimelines timelines,
               LevelGroupPorts ports);
    ~LevelGroup();
    LevelGroup(const LevelGroup&) = delete;
    LevelGroup& operator=(const LevelGroup&) = delete;

    /// Remembers the settings screen under `root`.
    void Initialize(Node& root);
    /// Follows this frame's touches (level select calls it for every active group).
    void Update(const std::vector<Touch>& touches);

    /// Opens the strips with the open timeline and becomes the shared open group.
    void ExpandStrip();
    /// Closes the strips at once, without a timeline.
    void CollapseStrip();
    /// Plays the shared open group's close timeline (the shared reference stays).
    void CollapseActiveStrip();
    void ClearAnimating() { shared_.IsAnimating = false; }

    Node& GetNode() const { return group_; }
    bool IsLeft() const { return left_; }
    bool IsExpanded() const;
    int FingerId() const { return fingerId; }

  private:
    void Began(const Touch& t);
    void Moved(const Touch& t);
    void Ended(const Touch& t);
    void TapTab();
    bool Inside(Vec2 p) const;
    /// The finger has travelled from where it went down (xLast, yLast) beyond a tap's slop.
    bool Scrolled(Vec2 p) const;
    int ButtonUnder(Vec2 p) const;
    void SetTouchedColor(Color c);
    void Release();
    void OnPlayerEvent(const std::string& name, bool started);

    Scene& scene_;
    Node& group_;
    LevelGroupShared& shared_;
    LevelGroupTimelines timelines_;
    LevelGroupPorts ports_;
    bool left_ = false;
    Node* tabTop_ = nullptr;
    Node* buttons_ = nullptr;
    Node* strips_[3] = {};
    Node* lock_ = nullptr;
    Node* arrow_ = nullptr;

    int fingerId = NoFinger;
    float xLast = 0, yLast = 0;  // where the tracked finger went down, pixels
    int LvlCnt_ = 0;
    int btnIdx_ = 0;
    int lastStripBtnIdx_ = 0;
    Node* TouchBtnStrip_ = nullptr;  // null for the tab
    Node* TouchGO_ = nullptr;
    Node* TouchPoly_ = nullptr;  // the hit area: TabTop or the strip
    Color ColorPressed_{};
    Color ColorNormal_{};
    int playedSub_ = 0, stoppedSub_ = 0;
};

}  // namespace qv

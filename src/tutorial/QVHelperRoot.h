#pragma once
// The tutorial controller. It reads the script once, builds a level's steps when the level
// begins, runs one step at a time (the first hint of a step to complete ends it), limits the
// board to the cells a step allows, shows the step's caption and the bulb button, and places the
// hints' objects from its three pools. After the last step the level is recorded as taught.
//
// Board play, the merge sequence, the restart button and the screens tell it what happens on
// the board; it passes each event on to the hints of the running step.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Resources.h"
#include "engine/core/Controller.h"
#include "engine/scene/Scene.h"
#include "play/GameLogic.h"
#include "render/BoardPorts.h"
#include "render/ObjectPool.h"
#include "scene/TutorialArt.h"
#include "tutorial/HelperPorts.h"
#include "tutorial/HelperScript.h"
#include "tutorial/IQVHelperType.h"

namespace qv {

class QVHelperRoot final : public Controller, public TutorialHelpers, public PlayTutorial {
  public:
    static constexpr int NoSeqPtr = 9999, NoSeqMax = -9999, NoLvl = -9999;
    static constexpr const char* ScriptPath = "Helpers/helpers";

    /// Every reference must outlive the controller. Add it to the frame loop; Initialize reads
    /// the script.
    QVHelperRoot(Scene& scene, const ResourceStore& resources, TutorialArtRefs refs,
                 HelperPorts ports = {});
    ~QVHelperRoot() override;
    QVHelperRoot(const QVHelperRoot&) = delete;
    QVHelperRoot& operator=(const QVHelperRoot&) = delete;

    void Connect(HelperPorts ports) { ports_ = ports; }
    const HelperPorts& Ports() const { return ports_; }

    /// Reads the script asset (a script that does not read leaves the game without hints and is
    /// reported), keeps the levels still to teach, makes the pools, subscribes to the timelines.
    void Initialize() override;
    /// The same from a script's text instead of the asset.
    void Initialize(std::string_view ScriptText);
    /// Steps the running step's hints; ends the step when one of them is complete.
    void Update(float dt) override;

    /// Builds the level's steps and starts the first; ends any sequence still running. With a
    /// screen over the board the level's hints wait until the board is back.
    void ShowHelpers(int LvlNo) override;
    /// The board came back: hints that waited start, or the caption and the step's hints fade in
    /// again.
    void Show();
    /// The board is being covered: the caption and the step's hints fade out.
    void Hide() override;
    /// Hints held behind a screen were the board before's: the new board's chain starts them
    /// again, so they are dropped.
    void BoardBuilt() override { waitingLvlNo_ = NoLvl; }
    float CaptionRoomPx(int LvlNo) const override;
    void OnBeginTapAnyWhere() override;
    void OnBeginTap() override;
    void OnEndTap() override;
    bool IsOverlayShown() const override;
    /// A merge completed a tile.
    void OnMerge();
    /// The level restarts: every hint fades or stops, an open bulb caption closes.
    void OnReload();
    /// The level is complete: hints, caption, bulb and dimming go. A level won in its last step
    /// has been taught.
    void Destroy();
    /// The level is left before its end (another one is chosen): everything goes as in
    /// Destroy, and nothing is taught.
    void Leave();
    /// The bulb button was pressed ("BTNBULB").
    void OnBulbBtnClick();

    // Called by the hints.
    void ShowMask(bool Show, bool UpdateTileMask, int Row, int Col);
    void ShowMaskAll(bool Show, bool UpdateTileMask, int Row, int Col);
    /// A next step exists and its first hint is a hand or a moving arrow.
    bool IsNextShowOverlay() const;
    Node* GetHand(int RowS, int ColS);
    Node* GetArrow(int RowS, int ColS, int RowE, int ColE, int& PixelOff);
    Node* GetArrowStatic(int RowS, int ColS, bool Offset);
    void ShowCaption(std::string_view Caption);
    void HideCaption();
    void ToggleBulbCaption(std::string_view Caption);
    void ShowBulbBtn();
    void HideBulbBtn();
    void VibrateBulbBtn();
    void UpdateBulbBtnState(bool Locked);
    const Curve& GetBulbZoomCurve() const { return refs_.helperBulbZoom; }
    const Curve& ArrowDotX() const { return refs_.arrowDotX; }
    const Curve& ArrorDotA() const { return refs_.arrorDotA; }
    HelperPlay& GetGameLogic() const { return *ports_.Play; }
    Node& BulbButton() const { return *refs_.helperBulb; }
    /// Buzzes the phone; a failure is the caller's to report.
    void Vibrate() { ports_.Device->Vibrate(); }
    /// Reports a failure to crash reporting.
    void LogException(std::string_view Location, std::string_view Error) const;
    void ReleasePool();

    // Reading the state.
    const HelperData& GetHelperData() const { return helperData_; }
    int SeqPtr() const { return seqPtr_; }
    int SeqMax() const { return seqMax_; }
    int CurrLvlNo() const { return currLvlNo_; }
    bool IsBulbLocked() const { return helperBulbBtnLocked_; }
    bool WasBulbCaptionShown() const { return wasBulbCaptionShown_; }
    const std::vector<IQVHelperType*>& CurrentStep() const { return helperTypeList_; }
    /// The caption the box shows or last showed; empty once hidden.
    const std::string& Caption() const { return caption_; }
    ObjectPool& Pool(const std::string& Name) { return objectPool_.at(Name); }

  private:
    std::unique_ptr<IQVHelperType> MakeHint(const JSHelperTypeData& Data);
    /// The level's script entry when its hints are still to teach or it offers a bulb.
    const JSHelperLvlData* LevelToTeach(int LvlNo) const;
    void ShowNextSeqHelpers();
    void EndSequence();
    /// The level's hints have run (or its bulb is bought): recorded in the game state.
    void RecordTaught();
    /// Hides the overlay unless the next step starts with a hand or a moving arrow.
    void HideOverlayUnlessNext();
    int FlatIdx(int Row, int Col) const;
    void OnCaptionStopped(const std::string& Name);
    void OnBulbStopped(const std::string& Name);
    template <class Event>
    void EachHint(Event event);

    Scene& scene_;
    const ResourceStore& resources_;
    TutorialArtRefs refs_;
    HelperPorts ports_;

    JSHelperData jsHelperData_;
    HelperData helperData_;
    std::map<int, std::vector<std::unique_ptr<IQVHelperType>>> helperTypeDict_;
    std::vector<IQVHelperType*> helperTypeList_;
    int seqPtr_ = NoSeqPtr;
    int seqMax_ = NoSeqMax;
    int currLvlNo_ = NoLvl;
    int waitingLvlNo_ = NoLvl;  // hints due while a screen stood over the board
    bool canShowBulbBtn_ = false;
    bool wasBulbCaptionShown_ = false;
    bool helperBulbBtnLocked_ = true;
    bool reloading_ = false;
    bool hintsHidden_ = false;  // Hide() came and Show() has not yet  // a restart ends the
                                // sequence; the rebuilt board starts it again
    std::string caption_;
    std::map<std::string, ObjectPool> objectPool_;
    int captionSub_ = 0;
    int bulbSub_ = 0;
};

}  // namespace qv

#pragma once
// The tool caption screen: while a tool waits for its tile, a box over the bottom bar shows the
// tool's icon, "Tap a tile to ...!" and a close button. It comes in and goes out on its two
// timelines and moves the tool state from Showing to Shown and, when it has gone, to None.

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Timeline.h"
#include "engine/core/Idle.h"
#include "engine/scene/Node.h"
#include "scene/SliceColorSource.h"

namespace qv {

/// The dark tool overlay over the board (and the shade over the HUD's buttons).
class ToolOverlay {
  public:
    virtual ~ToolOverlay() = default;
    /// The full form, chosen tool: the overlay and the shade over the tool buttons too.
    virtual void ShowToolOverlayFull(bool /*Show*/) {}
    /// The half form, a sub-panel open or closed.
    virtual void ShowToolOverlayHalf(bool /*Show*/) {}
    /// The tool overlay is up: a tap on the board is a tap for the tool, and slides are off.
    virtual bool IsToolOverlayShown() const { return false; }
};

/// The board's tool marks ("MaskTool" nodes).
class ToolMarks {
  public:
    virtual ~ToolMarks() = default;
    /// Takes every tool mark off the board.
    virtual void HideToolMarks() {}
};

struct PanelToolPorts {
    ToolOverlay* Overlay = Idle<ToolOverlay>();
    ToolMarks* Marks = Idle<ToolMarks>();

    /// The ports still idle, as "PanelToolPorts.Name" for the start-up log.
    std::string IdleOnes() const {
        return IdlePorts("PanelToolPorts", {Port_("Overlay", Overlay), Port_("Marks", Marks)});
    }
};

class PanelTool {
  public:
    static constexpr std::string_view ScreenPath = "HUDRoot/PanelTool";
    static constexpr std::string_view IconsPath = "ContentRoot/BoxCaption/Icons";
    static constexpr std::string_view CaptionPath = "ContentRoot/BoxCaption/TextCaption";
    static constexpr std::string_view CaptionReveal = "Tap a tile to reveal!";
    static constexpr std::string_view CaptionRotate = "Tap a tile to rotate!";
    static constexpr std::string_view CaptionPaint = "Tap a tile to paint!";

    /// `colors` gives the theme's slice colours for the icons and must outlive the panel, as
    /// must the scene the panel is found in. Nothing is looked up until Initialize().
    PanelTool(const SliceColorSource& colors, std::shared_ptr<const Timeline> panelToolShow,
              std::shared_ptr<const Timeline> panelToolHide);
    ~PanelTool();
    PanelTool(const PanelTool&) = delete;
    PanelTool& operator=(const PanelTool&) = delete;

    /// Finds the screen at ScreenPath below `root`, its icons and caption, and listens to the
    /// screen's timelines. A missing node is a SceneError naming the path.
    void Initialize(Node& root, PanelToolPorts ports = {});
    const PanelToolPorts& Ports() const { return ports_; }

    /// The reveal icon alone and the reveal caption, then the screen comes in.
    void ShowReveal();
    /// The icon of the direction, tinted in the colour of code 1, and the rotate caption.
    void ShowRotate(bool IsCW);
    /// The paint icon tinted in the paint colour (number 1 to 4) and the paint caption.
    void ShowPaint(int ClrIdx);
    /// The full tool overlay goes, the tool marks come off the board, and the screen goes out.
    void Hide();

    /// The screen is on (coming in, waiting, or going out).
    bool IsShowing() const { return screen_ && screen_->Active(); }
    Node* Screen() const { return screen_; }

  private:
    void Show(Node* icon, std::string_view caption);
    void OnStopped(const std::string& timelineName);

    const SliceColorSource& colors_;
    std::shared_ptr<const Timeline> panelToolShow_, panelToolHide_;
    PanelToolPorts ports_;
    Node* screen_ = nullptr;
    Node* icons_ = nullptr;
    Node* caption_ = nullptr;
    Node* iconReveal_ = nullptr;
    Node* iconRotateCW_ = nullptr;
    Node* iconRotateCCW_ = nullptr;
    Node* iconPaint_ = nullptr;
    int stoppedId_ = 0;
};

}  // namespace qv

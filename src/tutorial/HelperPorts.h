#pragma once
// What the tutorial asks of the game around it: the drawn board, board play's marks and switch,
// the tutorial overlay, the screens over the board, the record of the taught level, the bulb's
// price, the out-of-coins offer, the device's vibration and the crash sink. Each port does nothing
// until its owner fills it.

#include <string>
#include <string_view>

#include "engine/Vec.h"
#include "engine/core/Idle.h"

namespace qv {

/// The board as drawn, cells counted from 1.
class HelperBoard {
  public:
    virtual ~HelperBoard() = default;
    /// Screen position of the cell's drawn hexagon; DefaultVect3 when it has none.
    virtual Vec3 GetTilePPos(int /*Row*/, int /*Col*/) const { return DefaultVect3; }
    virtual int GetSliceMask(int /*Row*/, int /*Col*/) const { return 0; }
    /// Pixels of a tile's edge on the fitted board.
    virtual float PTileEdge() const { return 0; }
    /// Columns of the board on screen (the flat index of a cell is row × Cols + column).
    virtual int Cols() const { return 0; }
    /// Nothing has been merged or slid since the level began.
    virtual bool IsAsLevelBegan() const { return true; }
};

/// Board play as the tutorial drives it.
class HelperPlay {
  public:
    virtual ~HelperPlay() = default;
    /// Marks every board cell when `ShowAll`, else only the cell at `FlatIdx`.
    virtual void UpdateToolMask(int /*FlatIdx*/, bool /*ShowAll*/) {}
    virtual void EnablePlay(bool /*Enable*/) {}
    /// Board play's per-frame update is on (no screen in front of the board).
    virtual bool IsPlayOn() const { return true; }
};

/// The tutorial's dimming of the board.
class HelperOverlay {
  public:
    virtual ~HelperOverlay() = default;
    virtual void ShowHelperOverlay(bool /*Show*/) {}
    virtual bool IsHelperOverlayShown() const { return false; }
};

/// The screens that stand in front of the board.
class HelperScreens {
  public:
    virtual ~HelperScreens() = default;
    /// A screen is opening, up or closing over the board: hints due now would show over it.
    virtual bool IsScreenOverBoard() const { return false; }
};

/// The taught level in the game state, and the bulb's price in coins.
class HelperProgress {
  public:
    virtual ~HelperProgress() = default;
    virtual int GetHelperShownLevel() const { return 0; }
    virtual void UpdateHelperShownLevel(int /*Lvl*/) {}
    virtual bool CanBulb() const { return false; }
    virtual void DeductCoinsBulb() {}
};

/// The offer of coins when the player cannot pay.
class OutOfCoinsOffer {
  public:
    virtual ~OutOfCoinsOffer() = default;
    virtual void Show() {}
};

/// The phone's vibration; a failure throws.
class HelperDevice {
  public:
    virtual ~HelperDevice() = default;
    virtual void Vibrate() {}
};

/// Crash reporting.
class HelperCrashSink {
  public:
    virtual ~HelperCrashSink() = default;
    virtual void LogException(std::string_view /*Location*/, std::string_view /*Error*/) {}
};

struct HelperPorts {
    HelperBoard* Board = Idle<HelperBoard>();
    HelperPlay* Play = Idle<HelperPlay>();
    HelperOverlay* Overlay = Idle<HelperOverlay>();
    HelperProgress* Progress = Idle<HelperProgress>();
    OutOfCoinsOffer* OutOfCoins = Idle<OutOfCoinsOffer>();
    HelperDevice* Device = Idle<HelperDevice>();
    HelperCrashSink* Crashes = Idle<HelperCrashSink>();
    HelperScreens* Screens = Idle<HelperScreens>();

    /// The ports still idle, as "HelperPorts.Name" for the start-up log.
    std::string IdleOnes() const {
        return IdlePorts("HelperPorts", {Port_("Board", Board), Port_("Play", Play),
                                         Port_("Overlay", Overlay), Port_("Progress", Progress),
                                         Port_("OutOfCoins", OutOfCoins), Port_("Device", Device),
                                         Port_("Crashes", Crashes), Port_("Screens", Screens)});
    }
};

}  // namespace qv

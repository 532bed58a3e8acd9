/*
 * Keeps the index of the current theme and carries a change of it to the materials, HUD,
 * backgrounds and board. A switch has two halves: SwitchLevelTheme moves the index and starts the
 * cover's show fade, then OnCoverStopped applies the theme, rebuilds the board and plays the hide
 * fade. At start the theme is applied directly. Initialize must run before a switch for the cover
 * to be used.
 */
#include "shell/ThemeHelper.h"

#include <algorithm>

#include "engine/core/UpperCase.h"
#include "scene/ThemePictures.h"

namespace qv {

ThemeHelper::ThemeHelper(MaterialHelper& materials, ThemeSwitchRefs refs, ThemePorts ports)
    : materials_(materials),
      refs_(std::move(refs)),
      ports_(std::move(ports)),
      gameThemes_(BuildGameThemes()) {}

// The callback captures this helper, so it must not outlive it; the player is a plain pointer and
// must still exist here.
ThemeHelper::~ThemeHelper() {
    if (coverPlayer_) coverPlayer_->Unsubscribe(coverSub_);
}

void ThemeHelper::Initialize() {
    themeIdx_ = -1;
    // Subscribes once, so a repeated call resets the index without doubling the callback.
    if (refs_.gameOverlayThemeSwitchGO && !coverPlayer_) {
        coverPlayer_ = &refs_.gameOverlayThemeSwitchGO->Player();
        coverSub_ = coverPlayer_->OnStopped(
            [this](TimelinePlayer&, const std::string& name) { OnCoverStopped(name); });
    }
}

const GameTheme& ThemeHelper::GetTheme(int ThemeIdx) const {
    // With a table of four, 3 reads entry 2 and 9 is held to entry 3.
    const int last = GetThemeCount() - 1;
    return gameThemes_.at(static_cast<std::size_t>(std::clamp(ThemeIdx - 1, 0, last)));
}

const GameTheme& ThemeHelper::GetCurrentTheme() const {
    // Before the first theme is applied the board wears the first one.
    return GetTheme(std::max(themeIdx_, 0) + 1);
}

Color ThemeHelper::GetSliceColor(int ClrBit) const {
    const GameTheme& t = GetCurrentTheme();
    switch (ClrBit) {
        case 1:
            return t.SliceClr1;
        case 2:
            return t.SliceClr2;
        case 4:
            return t.SliceClr3;
        case 8:
            return t.SliceClr4;
        default:
            return Color{1, 1, 1, 1};
    }
}

bool ThemeHelper::SetLevelTheme(int Level, bool IsGameInit, bool RenderLevel) {
    if (!IsGameInit) return SwitchLevelTheme(GetThemeIndex(Level), RenderLevel);
    // RenderLevel has no effect on this path.
    SetThemeIndex(GetThemeIndex(Level), false);
    return true;
}

bool ThemeHelper::SwitchLevelTheme(int NewTheme, bool RenderLevel) {
    if (NewTheme == themeIdx_) {
        if (RenderLevel && ports_.RenderLevel) ports_.RenderLevel();
        return false;
    }
    // The index moves now; the colours change once the cover is up.
    themeIdx_ = NewTheme;
    Node* cover = refs_.gameOverlayThemeSwitchGO;
    if (!cover || !coverPlayer_) {
        // With no fade to wait for, the theme and board change before this call returns.
        OnCoverStopped("GAMEOVERLAYTHEMESWITCHSHOW");
        return true;
    }
    cover->SetColor(Color{1, 1, 1, 0});
    cover->SetActive(true);
    coverPlayer_->Play(refs_.gameOverlayThemeSwitchShow, WrapMode::None);
    return true;
}

void ThemeHelper::SetThemeIndex(int Idx, bool Force) {
    if (Idx == themeIdx_ && !Force) return;
    // Stored before UpdateTheme, which picks the colours through this index.
    themeIdx_ = Idx;
    gameSprite_ = ThemePictures::Path(Idx);
    if (ports_.SaveThemeIdx) ports_.SaveThemeIdx(Idx);
    if (ports_.SyncHud) ports_.SyncHud();
    UpdateTheme();
    if (ports_.InitGameBG) ports_.InitGameBG(gameSprite_);
}

void ThemeHelper::UpdateTheme() {
    materials_.UpdateTheme(GetCurrentTheme(), themeIdx_);
}

void ThemeHelper::OnCoverStopped(const std::string& name) {
    const std::string n = UpperCase(name);
    if (n == "GAMEOVERLAYTHEMESWITCHSHOW") {
        // Forced, because SwitchLevelTheme has already moved the index and an unforced call would
        // return without applying anything.
        SetThemeIndex(themeIdx_, true);
        if (ports_.RenderLevel) ports_.RenderLevel();
        if (ports_.ShowOthers) ports_.ShowOthers();
        if (ports_.EnablePlay) ports_.EnablePlay(true);
        if (coverPlayer_) coverPlayer_->Play(refs_.gameOverlayThemeSwitchHide, WrapMode::None);
    } else if (n == "GAMEOVERLAYTHEMESWITCHHIDE") {
        // The start-up fade belongs to the backgrounds controller, which puts the cover away.
        if (refs_.gameOverlayThemeSwitchGO) refs_.gameOverlayThemeSwitchGO->SetActive(false);
    }
}

}  // namespace qv

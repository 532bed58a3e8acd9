#pragma once
// The two save records as MS-NRBF streams, laid out as .NET's BinaryFormatter writes the game's
// [Serializable] classes, and back. The reader accepts any valid stream holding these class and
// member names, whatever the library names and whichever record kinds carry the generic types.

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/nrbf/ByteBuffer.h"
#include "state/GameStateData.h"
#include "state/GameStateStore.h"

namespace qv {

/// The library record of the game's own classes. Fixed: the Mono peer program is compiled under
/// this assembly name, so it resolves the classes in our files as its own.
inline constexpr std::string_view GameLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// Either save record; which one a stream holds is told by its root class.
using SaveRecord = std::variant<GameStateData, GamePrefsData>;

/// Calls `visit(name, member)` for every saved member, in stream order, under its name in the file.
template <class Data, class Visit>
requires std::same_as<std::remove_const_t<Data>, GameStateData>
void ForEachSavedMember(Data& d, Visit&& visit) {
    visit("_Coins", d.Coins);
    visit("_Score", d.Score);
    visit("_ThemeIdx", d.ThemeIdx);
    visit("_CurrLevel", d.CurrLevel);
    visit("_CurrLevelScore", d.CurrLevelScore);
    visit("_CurrLevelPlaying", d.CurrLevelPlaying);
    visit("_OpenLevel", d.OpenLevel);
    visit("_OpenLevelScore", d.OpenLevelScore);
    visit("_LevelScoreDelta", d.LevelScoreDelta);
    visit("_Merges", d.Merges);
    visit("_IsReplay", d.IsReplay);
    visit("_NoReward", d.NoReward);
    visit("_AdsConsent", d.AdsConsent);
    visit("_InterAdsShown", d.InterAdsShown);
    visit("_InterAdsFailed", d.InterAdsFailed);
    visit("_RewardAdsShown", d.RewardAdsShown);
    visit("_RewardAdsFailed", d.RewardAdsFailed);
    visit("_RewardAdsCompleted", d.RewardAdsCompleted);
    visit("_LvlsADSkipped", d.LvlsADSkipped);
    visit("_ToolRevealCnt", d.ToolRevealCnt);
    visit("_ToolRotateCnt", d.ToolRotateCnt);
    visit("_ToolPaintCnt", d.ToolPaintCnt);
    visit("_ToolRevealUsageCnt", d.ToolRevealUsageCnt);
    visit("_ToolRotateUsageCnt", d.ToolRotateUsageCnt);
    visit("_ToolPaintUsageCnt", d.ToolPaintUsageCnt);
    visit("_HelperShownLevel", d.HelperShownLevel);
    visit("_PrevDGClaimDateTime", d.PrevDGClaimDateTime);
    visit("_PrevLGClaimLevelNo", d.PrevLGClaimLevelNo);
    visit("_CurrLvlData", d.CurrLevelData);
    visit("_UndoStack", d.UndoStack);
    visit("_IsLastLvlComplete", d.IsLastLvlComplete);
    visit("_PrevLastLvlNo", d.PrevLastLvlNo);
    visit("_RatingAttempts", d.RatingAttempts);
    visit("_RatingDownCntr", d.RatingDownCntr);
}

template <class Data, class Visit>
requires std::same_as<std::remove_const_t<Data>, GamePrefsData>
void ForEachSavedMember(Data& d, Visit&& visit) {
    visit("_MusicON", d.MusicON);
    visit("_SoundON", d.SoundON);
    visit("_SyncON", d.SyncON);
}

/// The file a record named `FileName` ("gamestate", "gameprefs") is saved in: FileName + ".dat".
inline std::string SaveFileName(std::string_view FileName) {
    return std::string(FileName) + ".dat";
}

/// Replaces the contents of `out` with the stream of the record. Reusing one buffer across
/// saves keeps a save free of allocations once the buffer has grown.
void EncodeGameState(const GameStateData& data, nrbf::ByteBuffer& out);
void EncodePrefs(const GamePrefsData& data, nrbf::ByteBuffer& out);
std::vector<std::uint8_t> EncodeSave(const SaveRecord& record);

/// Each throws SaveReadError naming the fault: not a stream, a malformed one, a root of another
/// class, a member missing or of the wrong type. Bytes after the stream are ignored.
GameStateData DecodeGameState(std::span<const std::uint8_t> bytes);
GamePrefsData DecodePrefs(std::span<const std::uint8_t> bytes);
SaveRecord DecodeSave(std::span<const std::uint8_t> bytes);
/// The general way alone: the stream's whole object model, then the record from it. It takes
/// every valid layout; DecodeSave goes this way for a stream the direct reader does not answer
/// for, and must give what this gives whenever the direct reader does answer.
SaveRecord DecodeSaveFromDocument(std::span<const std::uint8_t> bytes);

}  // namespace qv

#pragma once
// A save record as JSON, keyed by the member names the file stores ("_Coins", "_CurrLvlData",
// "HOD", ...) in stream order: what the save tool prints and what the interop peer compares.
//
//   {"_Coins": 500, ..., "_AdsConsent": 0, "_PrevDGClaimDateTime": {"ticks": 0, "kind": 0},
//    "_CurrLvlData": {"LvlHdr": [...], "LvlDtl": [{"HOD": [...], "HID": [...]}]},
//    "_UndoStack": [bottom first] or null, ...}
//   {"_MusicON": true, "_SoundON": true, "_SyncON": false}

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "state/SaveCodec.h"

namespace qv {

/// JSON that is not a save record; the message names the key at fault.
class SaveJsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

nlohmann::ordered_json SaveToJson(const GameStateData& data);
nlohmann::ordered_json SaveToJson(const GamePrefsData& data);
nlohmann::ordered_json SaveToJson(const SaveRecord& record);

/// Strict: every key present with the right type, no unknown key, bytes 0 to 255, ints within
/// 32 bits, a date's ticks within 0001-01-01 to 9999-12-31 and its kind 0 to 3. As in the file,
/// null where a board, a cell list or a byte array belongs reads as an empty one.
/// Throws SaveJsonError.
GameStateData GameStateFromJson(const nlohmann::ordered_json& json);
GamePrefsData PrefsFromJson(const nlohmann::ordered_json& json);
/// A game state when the object has "_Coins", preferences when it has "_MusicON".
SaveRecord SaveFromJson(const nlohmann::ordered_json& json);

}  // namespace qv

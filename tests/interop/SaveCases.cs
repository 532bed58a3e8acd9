using System;
using System.Collections.Generic;

// One saved file for the C++ side to read: the record and any bytes left after its stream.
public sealed class SaveCase
{
    public string Name;
    public object Record;
    public byte[] Leftover = new byte[0];
}

// The files that show our reader and writer agree with the real serialiser: the first start,
// the largest record the game produces, the stack and date forms, the un-truncated file, and
// objects the stream refers back to.
public static class SaveCases
{
    public static IEnumerable<SaveCase> All()
    {
        yield return new SaveCase { Name = "first_start", Record = FirstStart() };
        yield return new SaveCase { Name = "long_undo", Record = LongUndo() };
        yield return new SaveCase { Name = "empty_undo", Record = EmptyUndo() };
        yield return new SaveCase { Name = "null_undo", Record = NullUndo() };
        yield return TrailingBytes();
        yield return new SaveCase { Name = "prefs", Record = new GamePrefsData { MusicON = false, SoundON = true, SyncON = true } };
        yield return new SaveCase { Name = "date_kinds", Record = DateKinds() };
        yield return new SaveCase { Name = "shared_refs", Record = SharedRefs() };
    }

    private static GameStateData FirstStart()
    {
        var board = TestBoards.Make(new byte[] { 1, 3, 3, 1, 5 }, 1);
        return new GameStateData
        {
            Coins = 500,
            CurrLevel = 1,
            OpenLevel = 1,
            Merges = board.LvlHdr[4],
            PrevDGClaimDateTime = DateTime.MinValue,
            CurrLevelData = board,
            UndoStack = new Stack<JSLvlData>(),
            RatingAttempts = 1,
            RatingDownCntr = 20,
        };
    }

    // Every member away from its first-start value, each to a different number, so a
    // member read into the wrong field shows; 200 snapshots is the save the timing target names.
    private static GameStateData LongUndo()
    {
        var state = new GameStateData
        {
            Coins = 12345,
            Score = 6789,
            ThemeIdx = 3,
            CurrLevel = 42,
            CurrLevelScore = 17,
            CurrLevelPlaying = true,
            OpenLevel = 57,
            OpenLevelScore = 23,
            LevelScoreDelta = 31,
            IsReplay = true,
            NoReward = true,
            AdsConsent = EnumAdsConsent.NonPersonalised,
            InterAdsShown = 101,
            InterAdsFailed = 102,
            RewardAdsShown = 103,
            RewardAdsFailed = 104,
            RewardAdsCompleted = 105,
            LvlsADSkipped = 4,
            ToolRevealCnt = 5,
            ToolRotateCnt = 6,
            ToolPaintCnt = 7,
            ToolRevealUsageCnt = 8,
            ToolRotateUsageCnt = 9,
            ToolPaintUsageCnt = 10,
            HelperShownLevel = 46,
            PrevDGClaimDateTime = new DateTime(2024, 5, 17, 8, 30, 15).AddTicks(1234567),
            PrevLGClaimLevelNo = 55,
            UndoStack = new Stack<JSLvlData>(),
            IsLastLvlComplete = true,
            PrevLastLvlNo = 500,
            RatingAttempts = 3,
            RatingDownCntr = 11,
        };
        for (int i = 0; i < 200; i++)
        {
            state.UndoStack.Push(TestBoards.Make(new byte[] { 42, 7, 9, 2, (byte)(240 - i), 1, 0, 2 }, 1000 + i));
        }
        state.CurrLevelData = TestBoards.Make(new byte[] { 42, 7, 9, 2, 40, 1, 0, 2 }, 999);
        state.Merges = state.CurrLevelData.LvlHdr[4];
        return state;
    }

    private static GameStateData EmptyUndo()
    {
        var state = FirstStart();
        state.CurrLevelPlaying = true;
        state.Coins = 451;
        return state;
    }

    // An older save without an undo stack; the game repairs it after reading.
    private static GameStateData NullUndo()
    {
        var state = FirstStart();
        state.UndoStack = null;
        state.CurrLevel = 2;
        state.OpenLevel = 2;
        return state;
    }

    // The game writes over its file without shortening it, so a short save is followed by the
    // tail of the longer one before it.
    private static SaveCase TrailingBytes()
    {
        var state = FirstStart();
        state.Score = 9;
        var stream = SaveStream.ToBytes(state);
        var earlier = SaveStream.ToBytes(LongUndo());
        var leftover = new byte[1000];
        Array.Copy(earlier, stream.Length, leftover, 0, leftover.Length);
        return new SaveCase { Name = "trailing_bytes", Record = state, Leftover = leftover };
    }

    // A claim time in UTC, and the counters at their extremes: a rated player, a full purse.
    private static GameStateData DateKinds()
    {
        var state = FirstStart();
        state.PrevDGClaimDateTime = new DateTime(638000000000000001L, DateTimeKind.Utc);
        state.Coins = int.MaxValue;
        state.RatingAttempts = -999;
        state.RatingDownCntr = 999;
        state.AdsConsent = EnumAdsConsent.Personalised;
        return state;
    }

    // Objects reached twice and a missing byte array. The stream writes each object once and
    // refers back to it; Mono also shares one empty array among all empty cell lists.
    private static GameStateData SharedRefs()
    {
        var state = FirstStart();
        var cells = state.CurrLevelData.LvlDtl;
        cells[4].HID = cells[0].HID;
        cells[1].HID = null;
        var snapshot = TestBoards.Make(new byte[] { 1, 3, 3, 1, 6 }, 2);
        state.UndoStack.Push(new JSLvlData { LvlHdr = new byte[] { 1, 0, 0, 1, 8 }, LvlDtl = new List<JSHexData>() });
        state.UndoStack.Push(new JSLvlData { LvlHdr = new byte[] { 1, 0, 0, 1, 7 }, LvlDtl = new List<JSHexData>() });
        state.UndoStack.Push(snapshot);
        state.UndoStack.Push(snapshot);
        return state;
    }
}

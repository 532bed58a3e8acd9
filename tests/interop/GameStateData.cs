using System;
using System.Collections.Generic;

// The player's whole progress. The serialiser writes the fields in declaration order,
// so this order is the order of the saved stream and must not change.
[Serializable]
public class GameStateData
{
    private int _Coins;
    private int _Score;
    private int _ThemeIdx;
    private int _CurrLevel;
    private int _CurrLevelScore;
    private bool _CurrLevelPlaying;
    private int _OpenLevel;
    private int _OpenLevelScore;
    private int _LevelScoreDelta;
    private int _Merges;
    private bool _IsReplay;
    private bool _NoReward;
    private EnumAdsConsent _AdsConsent;
    private int _InterAdsShown;
    private int _InterAdsFailed;
    private int _RewardAdsShown;
    private int _RewardAdsFailed;
    private int _RewardAdsCompleted;
    private int _LvlsADSkipped;
    private int _ToolRevealCnt;
    private int _ToolRotateCnt;
    private int _ToolPaintCnt;
    private int _ToolRevealUsageCnt;
    private int _ToolRotateUsageCnt;
    private int _ToolPaintUsageCnt;
    private int _HelperShownLevel;
    private DateTime _PrevDGClaimDateTime;
    private int _PrevLGClaimLevelNo;
    private JSLvlData _CurrLvlData;
    private Stack<JSLvlData> _UndoStack;
    private bool _IsLastLvlComplete;
    private int _PrevLastLvlNo;
    private int _RatingAttempts;
    private int _RatingDownCntr;

    public int Coins { get => _Coins; set => _Coins = value; }
    public int Score { get => _Score; set => _Score = value; }
    public int ThemeIdx { get => _ThemeIdx; set => _ThemeIdx = value; }
    public int CurrLevel { get => _CurrLevel; set => _CurrLevel = value; }
    public int CurrLevelScore { get => _CurrLevelScore; set => _CurrLevelScore = value; }
    public bool CurrLevelPlaying { get => _CurrLevelPlaying; set => _CurrLevelPlaying = value; }
    public int OpenLevel { get => _OpenLevel; set => _OpenLevel = value; }
    public int OpenLevelScore { get => _OpenLevelScore; set => _OpenLevelScore = value; }
    public int LevelScoreDelta { get => _LevelScoreDelta; set => _LevelScoreDelta = value; }
    public int Merges { get => _Merges; set => _Merges = value; }
    public bool IsReplay { get => _IsReplay; set => _IsReplay = value; }
    public bool NoReward { get => _NoReward; set => _NoReward = value; }
    public EnumAdsConsent AdsConsent { get => _AdsConsent; set => _AdsConsent = value; }
    public int InterAdsShown { get => _InterAdsShown; set => _InterAdsShown = value; }
    public int InterAdsFailed { get => _InterAdsFailed; set => _InterAdsFailed = value; }
    public int RewardAdsShown { get => _RewardAdsShown; set => _RewardAdsShown = value; }
    public int RewardAdsFailed { get => _RewardAdsFailed; set => _RewardAdsFailed = value; }
    public int RewardAdsCompleted { get => _RewardAdsCompleted; set => _RewardAdsCompleted = value; }
    public int LvlsADSkipped { get => _LvlsADSkipped; set => _LvlsADSkipped = value; }
    public int ToolRevealCnt { get => _ToolRevealCnt; set => _ToolRevealCnt = value; }
    public int ToolRotateCnt { get => _ToolRotateCnt; set => _ToolRotateCnt = value; }
    public int ToolPaintCnt { get => _ToolPaintCnt; set => _ToolPaintCnt = value; }
    public int ToolRevealUsageCnt { get => _ToolRevealUsageCnt; set => _ToolRevealUsageCnt = value; }
    public int ToolRotateUsageCnt { get => _ToolRotateUsageCnt; set => _ToolRotateUsageCnt = value; }
    public int ToolPaintUsageCnt { get => _ToolPaintUsageCnt; set => _ToolPaintUsageCnt = value; }
    public int HelperShownLevel { get => _HelperShownLevel; set => _HelperShownLevel = value; }
    public DateTime PrevDGClaimDateTime { get => _PrevDGClaimDateTime; set => _PrevDGClaimDateTime = value; }
    public int PrevLGClaimLevelNo { get => _PrevLGClaimLevelNo; set => _PrevLGClaimLevelNo = value; }
    public JSLvlData CurrLevelData { get => _CurrLvlData; set => _CurrLvlData = value; }
    public Stack<JSLvlData> UndoStack { get => _UndoStack; set => _UndoStack = value; }
    public bool IsLastLvlComplete { get => _IsLastLvlComplete; set => _IsLastLvlComplete = value; }
    public int PrevLastLvlNo { get => _PrevLastLvlNo; set => _PrevLastLvlNo = value; }
    public int RatingAttempts { get => _RatingAttempts; set => _RatingAttempts = value; }
    public int RatingDownCntr { get => _RatingDownCntr; set => _RatingDownCntr = value; }
}

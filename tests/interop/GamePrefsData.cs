using System;

// The three player preferences, saved in their own file.
[Serializable]
public class GamePrefsData
{
    private bool _MusicON;
    private bool _SoundON;
    private bool _SyncON;

    public bool MusicON { get => _MusicON; set => _MusicON = value; }
    public bool SoundON { get => _SoundON; set => _SoundON = value; }
    public bool SyncON { get => _SyncON; set => _SyncON = value; }
}

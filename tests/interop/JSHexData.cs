using System;

// One grid cell: outer bytes for the cell, inner bytes for the tile in it.
[Serializable]
public class JSHexData
{
    public byte[] HOD;
    public byte[] HID;

    // Scene handles live only while the level is on screen; they never reach a file.
    [NonSerialized] public object HOGO;
    [NonSerialized] public object HIGO;
}

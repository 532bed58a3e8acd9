using System;
using System.Collections.Generic;

// A board: the level header and one cell record per grid position, row-major.
[Serializable]
public class JSLvlData
{
    public byte[] LvlHdr;
    public List<JSHexData> LvlDtl;
}

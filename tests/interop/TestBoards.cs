using System;
using System.Collections.Generic;

// Boards for the saved cases. Cell bytes come from a seeded generator and keep the
// invariants of real boards (colour set = OR of the slice colours, unfilled cells hold no tile),
// so each snapshot of a long undo stack differs from the next.
public static class TestBoards
{
    private static readonly byte[] Colours = { 1, 2, 4, 8 };

    // header[1] and header[2] are the rows and columns of the board.
    public static JSLvlData Make(byte[] header, int seed)
    {
        var random = new Random(seed);
        var board = new JSLvlData { LvlHdr = header, LvlDtl = new List<JSHexData>() };
        for (int row = 0; row < header[1]; row++)
        {
            for (int col = 0; col < header[2]; col++)
            {
                bool filled = random.Next(5) != 0;
                var outer = new byte[] { (byte)(row + 1), (byte)(col + 1), (byte)random.Next(64), (byte)(filled ? 1 : 0) };
                board.LvlDtl.Add(new JSHexData { HOD = outer, HID = filled ? Tile(random) : new byte[0] });
            }
        }
        return board;
    }

    private static byte[] Tile(Random random)
    {
        var tile = new byte[9];
        tile[1] = (byte)random.Next(64);
        for (int slice = 0; slice < 6; slice++)
        {
            if ((tile[1] & (1 << slice)) == 0) continue;
            tile[2 + slice] = Colours[random.Next(Colours.Length)];
            tile[0] |= tile[2 + slice];
        }
        tile[8] = (byte)random.Next(4);
        return tile;
    }
}

using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

// The save files exactly as the game reads and writes them: one BinaryFormatter stream each.
public static class SaveStream
{
    public static byte[] ToBytes(object record)
    {
        using (var stream = new MemoryStream())
        {
            new BinaryFormatter().Serialize(stream, record);
            return stream.ToArray();
        }
    }

    // Reads the first stream of the file; bytes after it are leftovers of a longer save.
    public static object ReadRecord(string path)
    {
        object root;
        using (var file = File.OpenRead(path))
        {
            root = new BinaryFormatter().Deserialize(file);
        }
        if (!(root is GameStateData) && !(root is GamePrefsData))
        {
            throw new InvalidDataException("root object is " + (root?.GetType().FullName ?? "null") + ", not a save record");
        }
        return root;
    }
}

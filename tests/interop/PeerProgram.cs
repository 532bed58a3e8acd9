using System;
using System.Globalization;
using System.IO;
using System.Threading;

// Command line of the save-format peer, used by the C++ interop tests and benchmarks:
//   write-cases DIR   writes DIR/<case>.dat and DIR/<case>.json
//   read FILE         prints the JSON form of the record in FILE
//   bench FILE N      median time of one Serialize call of FILE's record
public static class PeerProgram
{
    public static int Main(string[] args)
    {
        Thread.CurrentThread.CurrentCulture = CultureInfo.InvariantCulture;
        try
        {
            if (args.Length == 2 && args[0] == "write-cases") return WriteCases(args[1]);
            if (args.Length == 2 && args[0] == "read") return Read(args[1]);
            if (args.Length == 3 && args[0] == "bench") return Bench(args[1], args[2]);
            Console.Error.WriteLine("usage: Assembly-CSharp.exe write-cases DIR | read FILE | bench FILE N");
        }
        catch (Exception error)
        {
            Console.Error.WriteLine(error.GetType().Name + ": " + error.Message);
        }
        return 1;
    }

    private static int WriteCases(string dir)
    {
        Directory.CreateDirectory(dir);
        foreach (var save in SaveCases.All())
        {
            var stream = SaveStream.ToBytes(save.Record);
            using (var file = File.Create(Path.Combine(dir, save.Name + ".dat")))
            {
                file.Write(stream, 0, stream.Length);
                file.Write(save.Leftover, 0, save.Leftover.Length);
            }
            File.WriteAllText(Path.Combine(dir, save.Name + ".json"), SaveJson.Of(save.Record));
        }
        return 0;
    }

    private static int Read(string path)
    {
        Console.Out.Write(SaveJson.Of(SaveStream.ReadRecord(path)));
        return 0;
    }

    private static int Bench(string path, string rounds)
    {
        var record = SaveStream.ReadRecord(path) as GameStateData;
        if (record == null)
        {
            throw new InvalidDataException(path + " holds no game state");
        }
        var median = SerialiseBench.MedianMicroseconds(record, int.Parse(rounds, CultureInfo.InvariantCulture));
        Console.Out.WriteLine(SerialiseBench.Report(median));
        return 0;
    }
}

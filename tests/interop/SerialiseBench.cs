using System;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

// Mono's own cost of one save, the yardstick for our writer on the same record.
public static class SerialiseBench
{
    private const int WarmUpRounds = 10;

    public static double MedianMicroseconds(GameStateData record, int rounds)
    {
        if (rounds < 1) throw new ArgumentOutOfRangeException(nameof(rounds), "at least one round");
        var formatter = new BinaryFormatter();
        for (int i = 0; i < WarmUpRounds; i++)
        {
            formatter.Serialize(new MemoryStream(), record);
        }
        var micros = new double[rounds];
        var clock = new Stopwatch();
        for (int i = 0; i < rounds; i++)
        {
            var stream = new MemoryStream();
            clock.Restart();
            formatter.Serialize(stream, record);
            clock.Stop();
            micros[i] = clock.ElapsedTicks * 1e6 / Stopwatch.Frequency;
        }
        Array.Sort(micros);
        return rounds % 2 == 1 ? micros[rounds / 2] : (micros[rounds / 2 - 1] + micros[rounds / 2]) / 2;
    }

    public static string Report(double median) => "median_us=" + median.ToString("0.###", CultureInfo.InvariantCulture);
}

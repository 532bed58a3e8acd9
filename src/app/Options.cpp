/*
 * Turns the program's arguments into an Options value, or throws UsageError with the reason. One
 * pass over the arguments fills the fields and checks single values as it goes. Rules that tie two
 * options together are tested after that pass, so options may come in any order. When an option is
 * repeated, its later value replaces the earlier one.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>

#include "services/HouseAdNetwork.h"

namespace qv {

namespace {

/// The whole of `text` as a number: no sign where none is allowed, no space, nothing after it.
template <class T>
T Whole(const std::string& text, const std::string& option) {
    T v{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character that does not fit, so "12x" leaves stop short of end
    // and is refused, as is a number too large for T.
    if (error != std::errc() || stop != end || text.empty())
        throw UsageError("bad value for " + option + ": \"" + text + "\"");
    return v;
}

// A frame shorter than this makes every wait a near-endless run of frames.
constexpr double ShortestFrame = 1e-4;

}  // namespace

const char* const UsageText =
    "usage: quorvel [--headless] [--size WxH] [--data-dir DIR] [--seed N] [--dt SECONDS] [--clock "
    "YYYY-MM-DDTHH:MM:SS] [--script FILE] [--board LEVEL | --demo] [--cloud-dir DIR] "
    "[--colour-tuner] [--ads house|nofill|offline]\n";

std::optional<DateTime> ParseLocalTime(const std::string& text) {
    CivilTime c;
    int used = 0;
    // %n stores how many characters were consumed and is not counted among the 6 conversions.
    // Asking for 19 in both the length and used means the pattern ran through to the last
    // character.
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &c.year, &c.month, &c.day, &c.hour,
                    &c.minute, &c.second, &used) != 6 ||
        used != 19)
        return std::nullopt;
    // The day has no upper bound here because that depends on the month; the comparison after the
    // conversion settles it.
    if (c.year < 1 || c.month < 1 || c.month > 12 || c.day < 1 || c.hour > 23 || c.minute > 59 ||
        c.second > 59 || c.hour < 0 || c.minute < 0 || c.second < 0)
        return std::nullopt;
    // A day past the month's end (the 30th of February) comes back as another date.
    const DateTime t = DateTime::FromCivil(c, DateTime::KindLocal);
    if (!(t.Civil() == c)) return std::nullopt;
    return t;
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop's own ++i lands on the next option: with --seed at
        // 4, the value is read at 5 and the loop goes on at 6.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        try {
            if (a == "--headless") {
                o.headless = true;
            } else if (a == "--size") {
                const std::string& v = value();
                // The split is at the first x: 640x480 gives 640 and 480, while 640x480x2 fails
                // because Whole refuses "480x2".
                const std::size_t x = v.find('x');
                if (x == std::string::npos) throw UsageError("--size wants WxH, got " + v);
                const int w = Whole<int>(v.substr(0, x), a);
                const int h = Whole<int>(v.substr(x + 1), a);
                if (w < 16 || h < 16 || w > 8192 || h > 8192)
                    throw UsageError("--size out of range: " + v);
                o.width = w;
                o.height = h;
            } else if (a == "--data-dir") {
                o.dataDir = value();
            } else if (a == "--ads") {
                o.ads = value();
                if (!HouseAdNetwork::ParseFill(o.ads))
                    throw UsageError("--ads wants house, nofill or offline, got " + o.ads);
            } else if (a == "--cloud-dir") {
                o.cloudDir = value();
            } else if (a == "--seed") {
                o.seed = Whole<std::uint64_t>(value(), a);
            } else if (a == "--dt") {
                const double dt = Whole<double>(value(), a);
                // Written as a negated range so that NaN, for which both comparisons are false, is
                // refused too.
                if (!(dt >= ShortestFrame && dt <= 1))
                    throw UsageError("--dt must be from 0.0001 to 1 seconds");
                o.dt = static_cast<float>(dt);
            } else if (a == "--clock") {
                const std::string& v = value();
                o.clock = ParseLocalTime(v);
                if (!o.clock) throw UsageError("--clock wants YYYY-MM-DDTHH:MM:SS, got " + v);
            } else if (a == "--script") {
                o.script = value();
            } else if (a == "--demo") {
                o.demo = true;
            } else if (a == "--colour-tuner") {
                o.colourTuner = true;
            } else if (a == "--board") {
                const int level = Whole<int>(value(), a);
                if (level < 1) throw UsageError("--board wants a level number from 1");
                o.board = level;
            } else {
                throw UsageError("unknown option " + a);
            }
        } catch (const UsageError&) {
            // UsageError is itself a std::exception, so without this clause the handler below
            // would replace its message with the general one.
            throw;
        } catch (const std::exception&) {
            throw UsageError("bad value for " + a);
        }
    }
    // An empty script name counts as none given.
    if (o.headless && o.script.empty()) throw UsageError("--headless needs --script FILE");
    if (o.demo && o.board) throw UsageError("--board and --demo exclude each other");
    if (o.clock && !o.headless) throw UsageError("--clock needs --headless");
    return o;
}

}  // namespace qv

#include "LevelGenerator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "BoardBuilder.h"
#include "LevelStats.h"
#include "levels/LevelHelper.h"

namespace qv::levelgen {
namespace {

constexpr int BreatherChoices = 4;

// How far a won board is from the planned amount of sliding; 0 is on plan.
int SlideMiss(const LevelPlan& plan, const SolverResult& s) {
    if (s.Slides < plan.MinSlides) return plan.MinSlides - s.Slides;
    if (s.Slides > plan.MaxSlides) return s.Slides - plan.MaxSlides;
    return 0;
}

// A tutorial walks through the certificate; its slide arrows cannot follow one another.
bool Scriptable(const LevelPlan& plan, const SolverResult& s) {
    if (plan.Teaches.empty()) return true;
    for (std::size_t i = 1; i < s.Moves.size(); ++i)
        if (s.Moves[i].Kind == MoveKind::Slide && s.Moves[i - 1].Kind == MoveKind::Slide)
            return false;
    return true;
}

// The elements the plan asks for are on the board: a level that teaches colours shows two, a
// level that teaches wildcards holds one, a level that teaches several givers merges from them.
bool MeetsPlan(const LevelPlan& plan, const LevelStats& s) {
    if (s.Colours < std::min(plan.Colours, plan.Targets) - (plan.WhiteTargets > 0 ? 1 : 0))
        return false;
    if (plan.Teaches == "multi" && s.MultiTiles == 0) return false;
    if (s.MostGivers < plan.MinGivers) return false;
    if (plan.Teaches == "wild" && s.WildSlices == 0) return false;
    if (plan.Teaches == "white" && s.WhiteTaps == 0) return false;
    return true;
}

}  // namespace

GeneratedLevel GenerateLevel(int level, const GeneratorConfig& config) {
    GeneratedLevel best;
    best.Plan = PlanLevel(level);
    const LevelPlan& plan = best.Plan;
    int bestMiss = -1;
    double bestDifficulty = 0;
    int onPlan = 0;
    // A level with no winnable board yet keeps trying a while longer: a tight shape may need it.
    for (int attempt = 0;
         attempt < config.MaxAttempts || (bestMiss < 0 && attempt < 8 * config.MaxAttempts);
         ++attempt) {
        Rng rng(LevelSeed(config.Seed, level, attempt));
        std::optional<BuiltBoard> built = BuildBoard(plan, rng);
        if (!built) continue;
        JSLvlData& board = built->Level;
        board.LvlHdr[LevelHelper::IdxLDLvlMerges] =
            static_cast<std::uint8_t>(plan.Targets + plan.Slack);
        SolverResult s = SolveLevel(board, config.Solver);
        if (!s.Won || s.Merges != plan.Targets || !Scriptable(plan, s)) continue;
        // Missing an element weighs more than any miss in sliding.
        const LevelStats stats = MeasureLevel(board, s);
        const int miss = SlideMiss(plan, s) + (MeetsPlan(plan, stats) ? 0 : 100);
        const bool easier = miss == bestMiss && stats.Difficulty < bestDifficulty;
        if (bestMiss < 0 || miss < bestMiss || easier) {
            bestMiss = miss;
            bestDifficulty = stats.Difficulty;
            best.Level = board;
            best.Solution = std::move(s);
            best.Attempts = attempt + 1;
        }
        // A breather keeps the easiest of a few boards on plan, so that it reads as a rest.
        onPlan += miss == 0;
        if (onPlan >= (plan.Breather ? BreatherChoices : 1)) break;
    }
    if (bestMiss < 0) {
        std::fprintf(stderr, "levelgen: no winnable board for level %d\n", level);
        std::abort();
    }
    return best;
}

}  // namespace qv::levelgen

// Summing the per-table counter lines of the run statistics.
#include <gtest/gtest.h>

#include "script/ScriptStats.h"

namespace sqlc::script {
namespace {

// Checks that sumCounts adds the numbers after the first "=" of its lines, and that a ScriptStats
// started and stopped with no connection keeps its totals at zero.
struct SumCase {
    std::vector<std::string> lines;
    int64_t sum;
};

class SumCounts : public ::testing::TestWithParam<SumCase> {};

TEST_P(SumCounts, AddsCountsAfterFirstEquals) {
    EXPECT_EQ(ScriptStats::sumCounts(GetParam().lines), GetParam().sum);
}

// One bad number voids the whole sum: "T1=5", "T2=x" gives 0, not 5, whereas a line with no "=" is
// skipped. 4000000000 needs more than 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Lines, SumCounts,
    ::testing::Values(SumCase{{}, 0}, SumCase{{"T1=5", "T2=7"}, 12},
                      SumCase{{"no equals here", "T=3"}, 3},
                      SumCase{{"A=B=4"}, 0},  // the text after the first "=" is no number
                      SumCase{{"T1=5", "T2=x"}, 0}, SumCase{{"T1=5", "T2="}, 0},
                      SumCase{{"RDB$RELATIONS=120", "MUSTERI=4000000000"}, 4000000120}));

TEST(ScriptStatsDetached, StartAndStopWithoutConnectionLeaveTotals) {
    ScriptStats stats;
    stats.clear();
    stats.start();
    stats.stop();
    EXPECT_EQ(stats.pageReads(), 0);
    EXPECT_EQ(stats.pageFetches(), 0);
    EXPECT_EQ(stats.memoryDelta(), 0);
}

}  // namespace
}  // namespace sqlc::script

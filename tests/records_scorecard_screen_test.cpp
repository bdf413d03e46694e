// The scorecard screen: rows in their columns and colours, money with thousands commas, the
// totals, and the box of an empty scorecard.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "records/scorecard_file.h"
#include "records/scorecard_screen.h"
#include "tests/records_support.h"
#include "tests/test_support.h"

namespace {
const std::string SEP(1, FIELD_SEPARATOR);
const std::string PLACEHOLDER =
    " 0" + SEP + " 0" + SEP + " 0" + SEP + " 0" + SEP + " 0" + SEP + " 0" + SEP;
const std::string EMPTY_ROW = "Jan 01, 2001|    0|    0|    0|$|     0.00|$|     0.00";

std::string Record(int64_t won, int64_t games, int64_t bet, const std::string& date) {
  return " " + std::to_string(won) + SEP + " " + std::to_string(games) + SEP + " 40" + SEP + " 7" +
         SEP + " " + std::to_string(bet) + SEP + date + "\r\n";
}

std::string Placeholders(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += PLACEHOLDER + "\r\n";
  return text;
}

// The fields of a text row joined by "|": date, games, picks, hits, "$", bets, "$", wins. The
// bottom pixel row of each cell carries the row's rule and is not read.
std::string Row(int row, int colour) {
  const struct {
    int column, width;
  } fields[] = {{6, 12}, {21, 5}, {32, 5}, {42, 5}, {51, 1}, {53, 9}, {65, 1}, {67, 9}};
  std::string text;
  for (const auto& f : fields) {
    if (!text.empty()) text += "|";
    text += CellText(row, f.column, f.width, colour, 15);
  }
  return text;
}

bool BoxShown() {
  return GetPixel(210, 185) == 1 && GetPixel(196, 175) == 4;
}

struct ScorecardScreenTest : ::testing::Test {
  GameFolder folder{false};
  WatchingHost vm{""};
};

TEST_F(ScorecardScreenTest, RowsColumnsColoursAndTotals) {
  // Twenty kept lines and the run just appended, which won nothing and is dropped.
  folder.Write(SCORECARD_FILE, Record(32767, 250, 1250, "Dec 25, 2001") +
                                   Record(1234, 40, 200, "Jan 01, 2001") + Placeholders(18) +
                                   Record(0, 3, 3, "Jan 15, 2026"));
  ShowScorecard();
  EXPECT_EQ(Row(7, 15), "Dec 25, 2001|  250|   40|    7|$| 1,250.00|$|32,767.00");
  // A record dated on the placeholders' day shows grey like them.
  EXPECT_EQ(Row(8, 7), "Jan 01, 2001|   40|   40|    7|$|   200.00|$| 1,234.00");
  EXPECT_EQ(Row(9, 7), EMPTY_ROW);
  EXPECT_EQ(Row(26, 7), EMPTY_ROW);
  EXPECT_EQ(Row(28, 11), "      TOTALS|  290|   80|   14|$| 1,450.00|$|34,001.00");
  EXPECT_FALSE(BoxShown());
  EXPECT_EQ(machine.palette16[0].b, 25);
  // The brick tile around the frame, aligned to the screen.
  EXPECT_EQ(GetPixel(0, 0), 8);
  EXPECT_EQ(GetPixel(2, 1), 4);
  EXPECT_EQ(GetPixel(3, 479), 8);  // pixel row 479 is tile row 9
}

TEST_F(ScorecardScreenTest, NothingToTally) {
  folder.Write(SCORECARD_FILE, Placeholders(20) + Record(0, 1, 1, "Jan 15, 2026"));
  ShowScorecard();
  EXPECT_EQ(Row(7, 7), EMPTY_ROW);
  EXPECT_EQ(Row(28, 11), "      TOTALS|    0|    0|    0|$|     0.00|$|     0.00");
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(CellText(13, 29, 22, 14), "Nothing to TALLY, man!");
}
}  // namespace

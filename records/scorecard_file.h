// The scorecard file "SCORECRD.BMR": the 20 best runs by dollars won.
#pragma once

#include <array>
#include <string>

constexpr char SCORECARD_FILE[] = "SCORECRD.BMR";
constexpr char FIELD_SEPARATOR = '\xFE';

struct ScorecardFields {
  std::string cashWins, games, picks, hits, cashBets, date;
};

void AppendScorecardRecord();
// Lines 1..20 of the rewritten file (index 0 unused).
using ScorecardLines = std::array<std::string, 22>;
void LoadScorecard(ScorecardLines& lines);
void RankScorecard(ScorecardLines& lines);
ScorecardFields SplitScorecardLine(const std::string& line);

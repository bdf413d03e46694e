// The scorecard file "SCORECRD.BMR": the 20 best runs by dollars won.
#pragma once

#include <array>
#include <string>

#include "records/run_figures.h"

constexpr char SCORECARD_FILE[] = "SCORECRD.BMR";
constexpr char FIELD_SEPARATOR = '\xFE';

struct ScorecardFields {
  std::string cashWins, games, picks, hits, cashBets, date;
};

// Adds the run as a line at the end of the file (made first if missing); the record's date
// goes into run.recordDateText.
void AppendScorecardRecord(RunFigures& run);
// Lines 1..20 of the rewritten file (index 0 unused).
using ScorecardLines = std::array<std::string, 22>;
void LoadScorecard(ScorecardLines& lines);
void RankScorecard(ScorecardLines& lines);
ScorecardFields SplitScorecardLine(const std::string& line);

#include "records/run_figures.h"

namespace {
long betSum = 0, betCount = 0, winSum = 0;
}

void TallyBets(long& amount, long& count) {
  if (amount != 0) {
    betSum += amount;
    ++betCount;
    amount = 0;
    count = 0;
  } else {
    amount = betSum;
    count = betCount;
  }
}

void TallyWins(long& amount) {
  if (amount != 0) {
    winSum += amount;
    amount = 0;
  } else {
    amount = winSum;
  }
}

void ResetTallies() {
  betSum = betCount = winSum = 0;
}

// Figures for the draw itself, free of any key timing: the game seeds each draw from the
// time-of-day clock, so the draws it can ever make are those of the 1,573,040 ticks of a day.
// All of them are made here: how often each number comes up, and for each spot count the
// mean win per coin over every tick against the exact return, in standard errors of a sample
// of that size (what a perfect generator would stray by). Each spot count has a ticket of its
// own (1; 2-3; 4-6; ...), so the rows do not share numbers.
//
//   draw_bench
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "game/draw.h"
#include "game/game_state.h"
#include "game/odds.h"
#include "game/payout.h"
#include "platform/clock.h"

namespace {

std::string TicketText(int first, int spots) {
  return spots == 1 ? std::to_string(first)
                    : std::to_string(first) + "-" + std::to_string(first + spots - 1);
}

struct Sums {
  double wins = 0, squares = 0;
};

}  // namespace

int main() {
  const auto t0 = std::chrono::steady_clock::now();
  std::set<uint32_t> seeds;
  std::array<int64_t, BOARD_NUMBERS + 1> drawn{};
  std::array<Sums, MAX_SPOTS + 1> sums{};
  for (int64_t tick = 0; tick < TICKS_PER_DAY; ++tick) {
    const uint32_t seed = DrawSeed(ClockReading(tick));
    seeds.insert(seed);
    DrawNumbersFrom(seed);
    std::array<bool, BOARD_NUMBERS + 1> isDrawn{};
    for (int i = 1; i <= DRAW_SIZE; ++i) isDrawn[gs.drawList[i]] = true;
    for (int n = 1; n <= BOARD_NUMBERS; ++n) drawn[n] += isDrawn[n];
    int first = 1;
    for (int spots = 1; spots <= MAX_SPOTS; ++spots) {
      int hits = 0;
      for (int n = first; n < first + spots; ++n) hits += isDrawn[n];
      first += spots;
      const double win = PayPerCoin(spots, hits);
      sums[spots].wins += win;
      sums[spots].squares += win * win;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  const auto ticks = static_cast<double>(TICKS_PER_DAY);
  const double expected = ticks * DRAW_SIZE / BOARD_NUMBERS;
  double chiSquare = 0;
  for (int n = 1; n <= BOARD_NUMBERS; ++n) chiSquare += std::pow(drawn[n] - expected, 2) / expected;
  std::printf(
      "draw, every tick of a day as the seed: %.0f ticks, %zu different seeds, each number drawn "
      "%.0f times on average, chi-square %.1f on %d degrees of freedom (below 111.1 for 99 %% of "
      "perfect generators); %.0f draws/s\n",
      ticks, seeds.size(), expected, chiSquare, BOARD_NUMBERS - 1, ticks / seconds);
  int first = 1;
  for (int spots = 1; spots <= MAX_SPOTS; ++spots) {
    const double mean = sums[spots].wins / ticks;
    const double variance = (sums[spots].squares - ticks * mean * mean) / (ticks - 1);
    const double exact = static_cast<double>(static_cast<long double>(PaidDraws(spots)) /
                                             static_cast<long double>(AllDraws()));
    const double z = (mean - exact) / std::sqrt(variance / ticks);
    std::printf(
        "draw, %2d spot%s on %s, every tick: return %.5f per coin, exact %.5f, difference %+.2f "
        "standard errors (target within 3)%s\n",
        spots, spots == 1 ? "" : "s", TicketText(first, spots).c_str(), mean, exact, z,
        std::abs(z) <= 3 ? "" : " OUT OF RANGE");
    first += spots;
  }
}

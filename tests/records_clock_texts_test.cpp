// The date, clock and playing-time texts of the statistics screen and the scorecard.
#include <gtest/gtest.h>

#include <string>

#include "game/game_state.h"
#include "platform/clock.h"
#include "records/clock_texts.h"
#include "tests/test_support.h"

namespace {
TEST(ClockTexts, DateText) {
  const struct {
    const char* system;
    const char* shown;
  } cases[] = {
      {"12-25-2001", "Dec 25, 2001"},
      {"01-05-2001", "Jan 05, 2001"},
      {"13-05-2001", "05, 2001"},
      {"00-31-1999", "31, 1999"},
  };
  for (const auto& c : cases) {
    std::string text = c.system;
    FormatDateText(text);
    EXPECT_EQ(text, c.shown) << c.system;
  }
}

TEST(ClockTexts, ClockTextKeepsTheHourUpToTwelveAsAm) {
  VirtualMachine vm;
  const struct {
    const char* system;
    const char* shown;
  } cases[] = {
      {"21:05:40", " 9:05 pm"}, {"00:15:00", " 0:15 am"},  {"12:30:00", " 12:30 am"},
      {"13:00:09", " 1:00 pm"}, {"24:00:00", " 12:00 pm"},
  };
  for (const auto& c : cases) {
    std::string text = c.system;
    ShowPlayingTime(text, gs.startTime);
    EXPECT_EQ(text, c.shown) << c.system;
  }
}

TEST(ClockTexts, PlayingTimeLine) {
  const float start = 36000;  // 10:00
  const struct {
    float now;
    const char* count;
  } cases[] = {
      {start + 75, " 1 minute."},
      {start + 60, " 1 minute."},
      {start + 30, " .5 minutes."},
      {start + 15, " .2 minutes."},
      {start + 2 * 3600 + 5 * 60 + 20, " 125 minutes."},
      {start, " 0 minutes."},
      // Below a tenth of a minute the count stays a fraction, not the digit of an exponent.
      {start + 0.0549f, " .0 minutes."},
      {start + 4.5f, " .0 minutes."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlayingTimeLine(c.now, start), std::string("You have been playing for: ") + c.count)
        << c.now - start;
  }
  // Across midnight the clock starts again at 0: 23:50 to 00:20 is half an hour.
  EXPECT_EQ(PlayingTimeLine(20 * 60, 86400 - 10 * 60), "You have been playing for:  30 minutes.");
}
}  // namespace

#include "records/clock_texts.h"

#include <cstdint>

#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/number_text.h"
#include "records/field_value.h"
#include "screen/text_renderer.h"

namespace {
constexpr const char* MONTH_NAMES[12] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                         "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};
constexpr float SECONDS_PER_DAY = 86400.0f;

// Characters from position `first` (1-based), at most `count` of them; nothing past the end.
std::string Mid(const std::string& text, size_t first, size_t count) {
  return first - 1 < text.size() ? text.substr(first - 1, count) : std::string();
}

std::string Right(const std::string& text, size_t count) {
  return text.size() > count ? text.substr(text.size() - count) : text;
}

// The minutes of play as the count text of the playing-time line.
std::string CountText(float minutes) {
  std::string count = NumberTextSingle(minutes);
  if (minutes >= 1) {
    size_t point = count.find('.');
    if (point != std::string::npos) count.resize(point);
  } else if (count.find('E') != std::string::npos) {
    // Below a tenth of a minute the number text may take its exponent form, and its first
    // three characters would read as whole minutes ("9." for a second of play). The plain
    // form these three characters stand for starts with ".0".
    count = count.substr(0, 1) + ".0";
  } else {
    count = count.substr(0, 3);
  }
  return count;
}
}  // namespace

void FormatDateText(std::string& text) {
  int64_t month = RoundedValue(Mid(text, 1, 2));
  std::string name = month >= 1 && month <= 12 ? MONTH_NAMES[month - 1] : "";
  text = name + Mid(text, 4, 2) + ", " + Right(text, 4);
}

std::string PlayingTimeLine(float now, float startTime) {
  // The clock starts again at 0 at midnight; a reading below the start belongs to the next day.
  if (now < startTime) now += SECONDS_PER_DAY;
  const std::string count = CountText((now - startTime) / 60.0f);
  return "You have been playing for: " + count +
         (DecimalValue(count) == 1 ? " minute." : " minutes.");
}

void ShowPlayingTime(std::string& text, float startTime) {
  float now = ClockSeconds();
  int64_t hour = RoundedValue(Mid(text, 1, 2));
  std::string minutesText = Mid(text, 4, 2);
  std::string suffix = "am";
  if (hour > 12) {
    hour -= 12;
    suffix = "pm";
  }
  text = NumberText(hour) + ":" + minutesText + " " + suffix;
  const std::string line = PlayingTimeLine(now, startTime);
  SetTextInk(LIGHT_GREY);
  DrawText(CentredTextX(line), 171, line);
}

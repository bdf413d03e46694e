#include "records/field_value.h"

#include <cmath>
#include <cstdint>

#include "platform/run_time_error.h"

namespace {
// Far beyond any figure a run can reach, exact in a double, and twenty of them still add up
// within a long.
constexpr double LARGEST_WHOLE = 999999999999999.0;

bool Skipped(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Walks the text past blanks; gives the next character or 0 at the end.
struct Reader {
  const std::string& text;
  size_t pos = 0;
  char Peek() {
    while (pos < text.size() && Skipped(text[pos])) ++pos;
    return pos < text.size() ? text[pos] : '\0';
  }
  void Take() { ++pos; }
};
}  // namespace

double DecimalValue(const std::string& text) {
  Reader in{text};
  double sign = 1;
  if (in.Peek() == '-' || in.Peek() == '+') {
    if (in.Peek() == '-') sign = -1;
    in.Take();
  }
  double mantissa = 0;
  int scale = 0;  // power of ten of the last digit taken
  bool point = false;
  for (;;) {
    char c = in.Peek();
    if (IsDigit(c)) {
      mantissa = mantissa * 10 + (c - '0');
      if (point) --scale;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    in.Take();
  }
  char e = in.Peek();
  if (e == 'E' || e == 'e' || e == 'D' || e == 'd') {
    in.Take();
    int expSign = 1;
    if (in.Peek() == '-' || in.Peek() == '+') {
      if (in.Peek() == '-') expSign = -1;
      in.Take();
    }
    int exponent = 0;
    while (IsDigit(in.Peek())) {
      // Capped: any exponent this large already over- or underflows the value.
      if (exponent < 10000) exponent = exponent * 10 + (in.Peek() - '0');
      in.Take();
    }
    scale += expSign * exponent;
  }
  return sign * mantissa * std::pow(10.0, scale);
}

bool HasRoundedValue(const std::string& text) {
  return std::fabs(std::nearbyint(DecimalValue(text))) <= LARGEST_WHOLE;
}

int64_t RoundedValue(const std::string& text) {
  double v = std::nearbyint(DecimalValue(text));
  if (!(std::fabs(v) <= LARGEST_WHOLE)) RaiseRunTimeError(ERR_OVERFLOW);
  return static_cast<int64_t>(v);
}

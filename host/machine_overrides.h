// What the command line may change about the machine the game sees and the clock it starts
// from. Both hosts take it, so a demonstration or a bug report can set up the window exactly as
// a headless run.
#pragma once

#include <optional>

#include "platform/host.h"

struct CivilDate {
  int year = 0, month = 0, day = 0;
};

struct MachineOverrides {
  std::optional<int> processorClass, adapterId, displayMemoryKb;
  std::optional<CivilDate> date;
  std::optional<double> secondsSinceMidnight;

  void ApplyTo(MachineFacts& facts) const {
    if (processorClass) facts.processorClass = *processorClass;
    if (adapterId) facts.adapterId = *adapterId;
    if (displayMemoryKb) facts.displayMemoryKb = *displayMemoryKb;
  }
  void ApplyTo(CivilTime& time) const {
    if (date) {
      time.year = date->year;
      time.month = date->month;
      time.day = date->day;
    }
    if (secondsSinceMidnight) time.secondsSinceMidnight = *secondsSinceMidnight;
  }
};

// The real window: shows the emulated display, turns key presses into DOS characters, keeps
// real time and plays the speaker through the audio device.
#pragma once

#include <memory>
#include <string>

#include "host/machine_overrides.h"
#include "platform/host.h"

constexpr const char* WINDOW_TITLE = "Brassmoor's New Glimra Keno";

// Opens the window. Without a display: nullptr, and error says why in one line. The overrides
// replace what the real machine and clock would say.
std::unique_ptr<Host> MakeSdlHost(std::string& error, const MachineOverrides& overrides = {});

// Where the 640x480 screen goes in a drawing area of the given size: the largest whole
// multiple that fits, centred, the rest black. An area smaller than the screen gets the
// screen shrunk to fit, 4:3 kept.
struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
};
ScreenRect FitScreen(int areaWidth, int areaHeight);

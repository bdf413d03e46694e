// The real window: shows the emulated display, turns key presses into DOS characters, keeps
// real time and plays the speaker through the audio device.
#pragma once

#include <memory>
#include <string>

#include "host/machine_overrides.h"
#include "host/screen_fit.h"
#include "platform/host.h"

constexpr const char* WINDOW_TITLE = "Brassmoor's New Glimra Keno";

// How the window starts.
struct WindowSettings {
  bool fullscreen = false;
  int width = 0, height = 0;  // the window's size; 0: from scale
  int scale = 0;              // the window's size as a whole factor; 0: what the desktop fits
  ScaleMode scaleMode = ScaleMode::Sharp;
};

// Opens the window. Without a display: nullptr, and error says why in one line. The overrides
// replace what the real machine and clock would say.
std::unique_ptr<Host> MakeSdlHost(std::string& error, const MachineOverrides& overrides = {},
                                  const WindowSettings& settings = {});

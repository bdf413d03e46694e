#include "window/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "game/pointer.h"
#include "headless/png_writer.h"
#include "host/key_table.h"
#include "host/local_time.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#include "platform/system.h"
#include "window/audio_player.h"
#include "window/desktop.h"
#include "window/screen_fit.h"
#include "window/sdl_audio.h"
#include "window/sdl_pointer.h"
#include "window/sdl_window_icon.h"
#include "window/sdl_x_errors.h"
#include "window/sharp_scaler.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

constexpr double DEFAULT_REFRESH_HZ = 60;

constexpr int VOLUME_STEP = 10;
constexpr double TITLE_NOTE_SECONDS = 2.0;
// Half the screen each way: below that the text is past reading even filtered.
constexpr int MIN_WINDOW_WIDTH = SCREEN_WIDTH / 2, MIN_WINDOW_HEIGHT = SCREEN_HEIGHT / 2;

// Loudness follows roughly the square of the amplitude, so the volume steps sound even.
float GainOf(int volume) {
  float v = static_cast<float>(std::clamp(volume, 0, MAX_VOLUME)) / MAX_VOLUME;
  return v * v;
}

// The processor class the SVGA library would report: family x 100 + 86.
int RealProcessorClass() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
    unsigned family = (eax >> 8) & 0xF;
    if (family == 0xF) family += (eax >> 20) & 0xFF;
    return static_cast<int>(family) * 100 + 86;
  }
#endif
  // Not an x86, or no family to ask: any processor running this is well past a 386.
  return 686;
}

// Starts SDL's video on a display the player can see. SDL would otherwise fall back to drivers
// that show nothing, and the game would run in a window nobody sees.
bool StartVideo(std::string& error) {
  const VideoChoice video = ChooseVideoDriver();
  IgnoreLateWakeupErrors();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = video.chosen ? std::string(SDL_GetError()) : video.failure;
    return false;
  }
  std::string driver = SDL_GetCurrentVideoDriver();
  if (!video.chosen && (driver == "offscreen" || driver == "dummy")) {
    error = video.failure;
    return false;
  }
  TakeHangUps();
  return true;
}

class SdlHost final : public SdlWindow {
 public:
  SdlHost(const MachineOverrides& o, std::unique_ptr<AudioDevice> device)
      : overrides(o),
        audio(std::make_unique<AudioPlayer>([this] { return Now(); }, std::move(device))) {}
  bool Open(const WindowSettings& settings, std::string& error);
  ~SdlHost() override;

  double Now() override;
  void WaitUntil(double deadline, bool wakeOnKey) override;
  CivilTime StartTime() override { return startTime; }
  MachineFacts Facts() override;
  void ScheduleTone(const ToneEvent& tone) override { audio->Schedule(tone); }
  void StopSound(double at) override { audio->Stop(at); }
  Settings Kept() override;

 private:
  void HandleEvent(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  bool FrameDue() const { return !frameUploaded || machine.version != shownVersion || repaint; }
  void Present();
  SDL_Texture* Sharpened(const ScreenPlan& plan);
  [[noreturn]] void Close();
  void ToggleFullscreen();
  bool Fullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }
  void NoteWindowedSize();
  void SaveScreenshot();
  void ChangeVolume(int step, bool toggleMute);
  void ShowInTitle(const std::string& text);

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;  // the screen, 640x480
  SDL_Texture* sharp = nullptr;    // the screen sharply scaled to its final size
  SharpScaler scaler;
  int sharpFactor = 0;
  bool sharpLost = false;  // the renderer lost the texture's contents
  ScaleMode scaleMode = ScaleMode::Sharp;
  int volume = MAX_VOLUME;
  bool muted = false;
  double titleUntil = INFINITY;           // when a note in the title gives way to the plain title
  std::string plainTitle = WINDOW_TITLE;  // the game's own, or a replay's
  int windowedWidth = 0, windowedHeight = 0;  // the size when last not fullscreen
  Uint64 counterStart = 0;
  double counterFrequency = 1;
  MachineOverrides overrides;
  CivilTime startTime;
  std::vector<uint32_t> rgb = std::vector<uint32_t>(SCREEN_WIDTH * SCREEN_HEIGHT);
  uint64_t shownVersion = 0;
  bool frameUploaded = false;  // the texture holds the picture of shownVersion
  bool repaint = false;        // the window lost its contents (exposed, resized)
  bool closed = false;         // the player closed the window or asked the program to end
  Settings keptAtClose;
  double lastPresent = -1e9;
  double frameInterval = 1 / DEFAULT_REFRESH_HZ;
  std::unique_ptr<AudioPlayer> audio;
  SdlPointer pointer;
};

bool SdlHost::Open(const WindowSettings& settings, std::string& error) {
  scaleMode = settings.kept.scaleMode;
  volume = settings.kept.volume;
  muted = settings.muted;
  ChooseRenderer();
  // The class the desktop entry names (StartupWMClass), whatever the program file is called,
  // so a dock matches the window to its launcher.
  // SDL reads these from the environment alone; one the player set still wins.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", WINDOW_CLASS, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", WINDOW_CLASS, 0);
  // Let the desktop's screen saver work while the game waits for a key.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (!StartVideo(error)) return false;
  startTime = LocalTimeNow();
  overrides.ApplyTo(startTime);
  counterStart = SDL_GetPerformanceCounter();
  counterFrequency = static_cast<double>(SDL_GetPerformanceFrequency());

  // The window goes on the first display, inside what panels and docks leave of it; the
  // sharp texture is never larger than the window, so that also bounds the memory it takes.
  SDL_Rect usable{0, 0, SCREEN_WIDTH + FRAME_WIDTH, SCREEN_HEIGHT + FRAME_HEIGHT};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  ScreenRect place = PlaceWindow({usable.x, usable.y, usable.w, usable.h}, settings.kept.width,
                                 settings.kept.height, settings.kept.scaleMode);
  int width = place.w, height = place.h;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.kept.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!settings.title.empty()) plainTitle = settings.title;
  window = SDL_CreateWindow(plainTitle.c_str(), place.x, place.y, width, height, flags);
  if (window == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
  SetWindowIcon(window);
  windowedWidth = width;
  windowedHeight = height;
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer != nullptr) {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                SCREEN_WIDTH, SCREEN_HEIGHT);
  }
  if (texture == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(window), 0), &mode) == 0 &&
      mode.refresh_rate > 0) {
    frameInterval = 1.0 / mode.refresh_rate;
  }
  // Keys come from the key events alone, so each press is exactly one entry in the buffer.
  // The mouse's motion wakes the wait only to show a cursor hidden in fullscreen.
  SDL_StopTextInput();
  SDL_EventState(SDL_TEXTINPUT, SDL_IGNORE);
  SDL_EventState(SDL_TEXTEDITING, SDL_IGNORE);
  SDL_EventState(SDL_KEYUP, SDL_IGNORE);
  pointer.Start();
  pointer.Moved(Now());
  Present();
  // Volume and mute change the output only; the game's own sound setting is its business.
  audio->SetGain(muted ? 0.0f : GainOf(volume));
  audio->Open();  // without a device it says so once and the game plays silently
  return true;
}

SdlHost::~SdlHost() {
  audio.reset();
  if (sharp != nullptr) SDL_DestroyTexture(sharp);
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_Quit();
}

double SdlHost::Now() {
  return static_cast<double>(SDL_GetPerformanceCounter() - counterStart) / counterFrequency;
}

MachineFacts SdlHost::Facts() {
  MachineFacts facts;
  facts.processorClass = RealProcessorClass();
  facts.adapterId = 1;  // the window is the adapter
  facts.displayMemoryKb = 1024;
  // SDL 2 cannot list pointing devices; a desktop session has one, and the game never reads it.
  facts.mouseDriverPresent = true;
  overrides.ApplyTo(facts);
  return facts;
}

void SdlHost::WaitUntil(double deadline, bool wakeOnKey) {
  if (closed) Close();
  SDL_Event event;
  for (;;) {
    while (SDL_PollEvent(&event)) HandleEvent(event);
    FeedKeys();
    double now = Now();
    bool due = FrameDue();
    if (due && now >= lastPresent + frameInterval) {
      Present();
      due = false;
      now = Now();
    }
    if (now >= titleUntil) {
      SDL_SetWindowTitle(window, plainTitle.c_str());
      titleUntil = INFINITY;
    }
    if ((wakeOnKey && !machine.keyBuffer.empty()) || now >= deadline) return;
    // Sleep in the event wait until the deadline, a pending frame's turn, or an event.
    double wakeAt = due ? std::min(deadline, lastPresent + frameInterval) : deadline;
    wakeAt = std::min({wakeAt, titleUntil, audio->Idle(now, std::isinf(deadline)),
                       pointer.HideCursorAt(Fullscreen(), now)});
    bool got;
    if (std::isinf(wakeAt)) {
      got = SDL_WaitEvent(&event) != 0;
    } else {
      double ms = std::ceil((wakeAt - now) * 1000.0);
      got = SDL_WaitEventTimeout(&event, static_cast<int>(std::clamp(ms, 1.0, 1e8))) != 0;
    }
    if (got) HandleEvent(event);
  }
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  if (pointer.Handle(event, window, renderer, scaleMode, Now())) return;
  switch (event.type) {
    case SDL_QUIT:  // also SIGINT and SIGTERM, by SDL's own handlers
      Close();
    case SDL_KEYDOWN:
      HandleKey(event.key);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) Close();
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) NoteWindowedSize();
      if (event.window.event == SDL_WINDOWEVENT_HIDDEN ||
          event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        audio->SetHidden(true);
      }
      if (event.window.event == SDL_WINDOWEVENT_SHOWN ||
          event.window.event == SDL_WINDOWEVENT_RESTORED) {
        audio->SetHidden(false);
      }
      repaint = true;
      break;
    case SDL_AUDIODEVICEREMOVED:
      if (event.adevice.iscapture == 0) audio->CheckDevice();
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      frameUploaded = false;
      sharpLost = true;
      break;
    default:
      break;
  }
}

void SdlHost::HandleKey(const SDL_KeyboardEvent& key) {
  switch (HotkeyOf(key.keysym.sym, key.keysym.mod)) {
    case HostHotkey::ToggleFullscreen:
      if (!key.repeat) ToggleFullscreen();
      return;
    case HostHotkey::Screenshot:
      if (!key.repeat) SaveScreenshot();
      return;
    case HostHotkey::VolumeUp:
      ChangeVolume(VOLUME_STEP, false);
      return;
    case HostHotkey::VolumeDown:
      ChangeVolume(-VOLUME_STEP, false);
      return;
    case HostHotkey::Mute:
      if (!key.repeat) ChangeVolume(0, true);
      return;
    case HostHotkey::None:
      break;
  }
  TypeKey(DosKeyChars(key.keysym.sym, key.keysym.mod));
}

void SdlHost::Present() {
  bool pictureChanged = !frameUploaded || machine.version != shownVersion;
  if (pictureChanged) {
    RenderScreenRgb(rgb.data());
    SDL_UpdateTexture(texture, nullptr, rgb.data(), SCREEN_WIDTH * sizeof(uint32_t));
    shownVersion = machine.version;
    frameUploaded = true;
  }
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  ScreenPlan plan = PlanScreen(width, height, scaleMode);
  SDL_Texture* source = plan.sharpFactor > 0 ? Sharpened(plan) : nullptr;
  if (source == nullptr) {
    // Without room for the scaled picture the sharp step is left out: filtered in one step.
    source = texture;
    SDL_SetTextureScaleMode(texture, plan.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  SDL_Rect target{plan.dest.x, plan.dest.y, plan.dest.w, plan.dest.h};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, source, nullptr, &target);
  SDL_RenderPresent(renderer);
  repaint = false;
  lastPresent = Now();
}

// The screen sharply scaled to the destination's size, one pixel per pixel on the way out. The
// scaler redraws only the rows a frame changed, and only those go to the texture.
SDL_Texture* SdlHost::Sharpened(const ScreenPlan& plan) {
  const int w = plan.dest.w, h = plan.dest.h;
  if (sharp != nullptr && (sharpLost || scaler.Width() != w || scaler.Height() != h ||
                           sharpFactor != plan.sharpFactor)) {
    SDL_DestroyTexture(sharp);
    sharp = nullptr;
  }
  if (sharp == nullptr) {
    sharp =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (sharp == nullptr) return nullptr;
    SDL_SetTextureScaleMode(sharp, SDL_ScaleModeNearest);
    scaler.Resize(w, h, plan.sharpFactor);
    sharpFactor = plan.sharpFactor;
    sharpLost = false;
  }
  SharpScaler::Band band = scaler.Update(rgb.data());
  if (band.end > band.begin) {
    SDL_Rect rows{0, band.begin, w, band.end - band.begin};
    SDL_UpdateTexture(sharp, &rows, scaler.Pixels() + static_cast<size_t>(band.begin) * w,
                      w * static_cast<int>(sizeof(uint32_t)));
  }
  return sharp;
}

// Closing is quitting: the window goes at once, and from then on every wait ends the program,
// so nothing the program does on its way out can wait for a player who has left. A second
// termination request (the window itself can no longer be closed) ends the program at once;
// every file it may be writing then is replaced whole or not at all.
void SdlHost::Close() {
  if (!closed) {
    keptAtClose = Kept();  // as the player left it, not as hidden
    closed = true;
    SDL_HideWindow(window);
    audio->SetGain(0);
    GiveBackTerminationSignals();
  }
  throw ProgramEnded{EndReason::WindowClosed};
}

Settings SdlHost::Kept() {
  if (closed) return keptAtClose;
  NoteWindowedSize();
  Settings s;
  s.fullscreen = Fullscreen();
  s.width = windowedWidth;
  s.height = windowedHeight;
  s.scaleMode = scaleMode;
  s.volume = volume;
  s.muted = muted;
  return s;
}

void SdlHost::NoteWindowedSize() {
  // A maximised window's size is the desktop's, not one the player chose.
  if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0) return;
  SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
}

void SdlHost::ToggleFullscreen() {
  bool fullscreen = Fullscreen();
  NoteWindowedSize();
  SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  pointer.Moved(Now());
  repaint = true;
}

void SdlHost::SaveScreenshot() {
  // Named by the moment, so a series of shots never overwrites one another.
  CivilTime t = LocalTimeNow();
  int second = static_cast<int>(t.secondsSinceMidnight);
  char name[64];
  std::snprintf(name, sizeof name, "keno-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day,
                second / 3600, second / 60 % 60, second % 60);
  std::string path = PathOf(std::string(name) + ".png");
  for (int n = 2; std::FILE* existing = OpenStdioFile(path, "rb"); ++n) {
    std::fclose(existing);
    path = PathOf(std::string(name) + "-" + std::to_string(n) + ".png");
  }
  if (WriteScreenPng(path)) {
    std::fprintf(stderr, "keno: screenshot saved as %s\n", path.c_str());
    ShowInTitle("Screenshot saved: " + std::filesystem::path(path).filename().string());
  } else {
    std::fprintf(stderr, "keno: cannot write screenshot %s\n", path.c_str());
  }
}

// The volume steps sound even (GainOf); a step up or down also ends a mute.
void SdlHost::ChangeVolume(int step, bool toggleMute) {
  if (toggleMute) {
    muted = !muted;
  } else {
    muted = false;
    volume = std::clamp(volume + step, 0, MAX_VOLUME);
  }
  audio->SetGain(muted ? 0.0f : GainOf(volume));
  ShowInTitle(muted ? "Muted" : "Volume " + std::to_string(volume) + " %");
}

// The note shows in the title bar for two seconds; the game's picture is the game's alone.
void SdlHost::ShowInTitle(const std::string& text) {
  SDL_SetWindowTitle(window, (plainTitle + " - " + text).c_str());
  titleUntil = Now() + TITLE_NOTE_SECONDS;
}

}  // namespace

std::unique_ptr<SdlWindow> MakeSdlHost(std::string& error, const MachineOverrides& overrides,
                                       const WindowSettings& settings,
                                       std::unique_ptr<AudioDevice> audioDevice) {
  auto sdlHost = std::make_unique<SdlHost>(
      overrides, audioDevice ? std::move(audioDevice) : MakeSdlAudioDevice());
  if (!sdlHost->Open(settings, error)) return nullptr;
  return sdlHost;
}

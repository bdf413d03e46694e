// The speaker's device life: opening and closing the device happen on the player's own thread,
// so a device that takes a second to open or close never holds up a key, and only a sound
// opens it; the device closes only once a slow device has played out what it took; a missing
// device or one that goes away leaves the game silent after one warning line.
#include "window/audio_player.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/machine.h"
#include "tests/test_support.h"
#include "window/sdl_host.h"

namespace {

using namespace std::chrono_literals;

// What a fake device did, shared with the test after the player owns the device.
struct DeviceLog {
  std::mutex mutex;
  std::condition_variable changed;
  int opens = 0;
  int closes = 0;
  bool opening = false;
  bool closing = false;
  bool refuse = false;  // Open fails, as without a device
  bool alive = true;    // false: the server went away
  bool blocks = false;  // Open and Close take a second, or until released
  bool released = false;
  double playout = 0.05;   // how long a sample taken waits before it is heard
  double now = 0;          // the clock of the table's steps, for the device's own record
  double heardUntil = 0;   // when the last sounding sample it took is heard
  bool cut = false;        // closed before then
  AudioDevice::Pull pull;  // the wave the device would play

  // Waits (up to a few seconds) until the condition holds.
  template <typename Condition>
  bool Await(Condition condition) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 5s, condition);
  }
  void Release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
};

class FakeDevice final : public AudioDevice {
 public:
  explicit FakeDevice(DeviceLog& log) : log_(log) {}
  bool Open(Format& format, std::string& error) override {
    Block(log_.opening);
    std::lock_guard lock(log_.mutex);
    ++log_.opens;
    log_.changed.notify_all();
    if (log_.refuse) {
      error = "none here";
      return false;
    }
    format.sampleRate = 48000;
    format.bufferSamples = 256;
    return true;
  }
  void Play(Pull pull) override {
    std::lock_guard lock(log_.mutex);
    log_.pull = std::move(pull);
    log_.changed.notify_all();
  }
  bool Alive() override {
    std::lock_guard lock(log_.mutex);
    return log_.alive;
  }
  double PlayoutSeconds() const override { return log_.playout; }
  void Close() override {
    Block(log_.closing);
    std::lock_guard lock(log_.mutex);
    if (log_.now < log_.heardUntil) log_.cut = true;
    ++log_.closes;
    log_.pull = nullptr;
    log_.changed.notify_all();
  }

 private:
  // Like a sound server closing a stream: a second, unless the test lets it go sooner.
  void Block(bool& inside) {
    std::unique_lock lock(log_.mutex);
    if (!log_.blocks) return;
    inside = true;
    log_.changed.notify_all();
    log_.changed.wait_for(lock, 1s, [this] { return log_.released; });
    log_.released = false;
    inside = false;
  }
  DeviceLog& log_;
};

void PushKeyEvent(SDL_Keycode sym) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  SDL_PushEvent(&event);
}

TEST(AudioDeviceLife, ASlowDeviceNeverHoldsUpAKey) {
  ResetMachine();
  DeviceLog log;
  log.blocks = true;
  SetEnvironment("SDL_VIDEODRIVER", "offscreen");
  std::string error;
  auto window = MakeSdlHost(error, {}, {}, std::make_unique<FakeDevice>(log));
  SetEnvironment("SDL_VIDEODRIVER", nullptr);
  if (!window) GTEST_SKIP() << "no offscreen display: " << error;

  // The first sound opens the device; a key while it is still opening comes through.
  window->ScheduleTone({window->Now(), 440, 0.1});
  ASSERT_TRUE(log.Await([&] { return log.opening; }));
  PushKeyEvent(SDLK_RIGHT);
  window->WaitUntil(NO_DEADLINE, true);
  {
    std::lock_guard lock(log.mutex);
    EXPECT_TRUE(log.opening) << "the key waited for the device to open";
  }
  machine.keyBuffer.clear();
  log.Release();
  ASSERT_TRUE(log.Await([&] { return log.opens == 1 && !log.opening; }));

  // In silence the wait closes the device; a key arriving while it closes comes through, and
  // the key's sound is queued without waiting either.
  std::thread presser([&] {
    if (log.Await([&] { return log.closing; })) PushKeyEvent(SDLK_LEFT);
  });
  window->WaitUntil(NO_DEADLINE, true);
  window->ScheduleTone({window->Now(), 440, 0.1});
  {
    std::lock_guard lock(log.mutex);
    EXPECT_TRUE(log.closing) << "the key waited for the device to close";
  }
  presser.join();
  EXPECT_EQ(machine.keyBuffer.size(), 2u);  // 0 and the scan code of an arrow key
  machine.keyBuffer.clear();
  log.Release();
  // Once closed, the device opens again for the key's sound.
  ASSERT_TRUE(log.Await([&] { return log.opening; }));
  log.Release();
  ASSERT_TRUE(log.Await([&] { return log.opens == 2 && !log.opening; }));

  // A key with no sound, then a key with one: the silent key opens nothing, so there is no
  // stream of its own to close (a server may take seconds over one that never played) and
  // the sound that follows opens the device at once.
  presser = std::thread([&] {
    if (!log.Await([&] { return log.closing; })) return;
    log.Release();
    if (!log.Await([&] { return log.closes == 2 && !log.closing; })) return;
    {
      std::lock_guard lock(log.mutex);
      log.blocks = false;
    }
    PushKeyEvent(SDLK_HOME);
  });
  window->WaitUntil(NO_DEADLINE, true);
  presser.join();
  machine.keyBuffer.clear();
  // Time for a wrongly opened device to close again before the next key; none is needed.
  presser = std::thread([&] {
    std::this_thread::sleep_for(200ms);
    PushKeyEvent(SDLK_x);
  });
  window->WaitUntil(NO_DEADLINE, true);
  presser.join();
  window->ScheduleTone({window->Now() - 0.05, 440, 5.0});
  ASSERT_TRUE(log.Await([&] { return log.pull != nullptr; }));
  {
    std::lock_guard lock(log.mutex);
    EXPECT_EQ(log.opens, 3) << "a key without sound opened the device";
    EXPECT_EQ(log.closes, 2);
    std::vector<float> wave(256);
    log.pull(wave.data(), 256);
    EXPECT_GT(*std::max_element(wave.begin(), wave.end()), 0.2f) << "the key's sound is lost";
  }
  window.reset();
  EXPECT_EQ(log.closes, 3);
  ResetMachine();
}

// A device as slow as a sound server at its longest latency, through the program's waits on a
// clock the table sets: never closed before it has played out, closed in silence, kept shut
// while the window is hidden, and given up for good when it goes away.
TEST(AudioDeviceLife, ASlowDeviceIsClosedOnlyOncePlayedOut) {
  DeviceLog log;
  log.playout = 2.0;
  std::atomic<double> now = 0;
  AudioPlayer player([&] { return now.load(); }, std::make_unique<FakeDevice>(log));
  player.Open();
  enum Do { KeyWait, TimedWait, Sound, Hide, Show, Lose };
  struct Step {
    const char* what;
    double at;
    Do action;
    int opens, closes;  // what the device has done once the step has settled
  };
  const Step steps[] = {
      {"a wait for a key with nothing played opens nothing", 0.5, KeyWait, 0, 0},
      {"a sound opens the device", 1.0, Sound, 1, 0},
      {"a key wait while the device still holds the sound keeps it", 2.0, KeyWait, 1, 0},
      {"a timed wait keeps it however long", 9.0, TimedWait, 1, 0},
      {"a key wait once it has played out closes it", 9.5, KeyWait, 1, 1},
      {"a sound in a hidden window is dropped", 10.0, Hide, 1, 1},
      {"shown again, the next sound opens the device", 11.0, Show, 2, 1},
      {"hidden, even a timed wait closes it, once played out", 12.0, Hide, 2, 1},
      {"...and not before", 13.0, TimedWait, 2, 1},
      {"played out", 14.5, TimedWait, 2, 2},
      {"shown, a sound opens it", 15.0, Show, 3, 2},
      {"the device goes away: closed, and no sound opens another", 16.0, Lose, 3, 3},
  };
  testing::internal::CaptureStderr();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    now = step.at;
    {
      std::lock_guard lock(log.mutex);
      log.now = step.at;
    }
    auto sound = [&] {
      player.Schedule({step.at, 440, 0.2});
      player.Schedule({step.at + 0.2, 0, 0.1});  // the silence after a tone opens nothing
      if (!log.Await([&] { return log.opens == step.opens && log.pull != nullptr; })) return;
      // The device takes the whole sound at once, as a server with a long latency does.
      std::vector<float> wave(48000 / 4);
      std::lock_guard lock(log.mutex);
      log.pull(wave.data(), static_cast<int>(wave.size()));
      if (*std::max_element(wave.begin(), wave.end()) > 0.2f) {
        log.heardUntil = step.at + 0.2 + log.playout;
      }
    };
    switch (step.action) {
      case KeyWait:
      case TimedWait:
        player.Idle(step.at, step.action == KeyWait);
        break;
      case Sound:
        sound();
        break;
      case Hide:
        player.SetHidden(true);
        if (log.opens == log.closes) {
          player.Schedule({step.at, 440, 0.2});
        } else {
          player.Idle(step.at, false);
        }
        break;
      case Show:
        player.SetHidden(false);
        sound();
        break;
      case Lose: {
        {
          std::lock_guard lock(log.mutex);
          log.alive = false;
          log.heardUntil = 0;  // a server that went away plays nothing more
        }
        player.CheckDevice();
        ASSERT_TRUE(log.Await([&] { return log.closes == step.closes; }));
        player.Schedule({step.at + 1, 440, 0.2});
        break;
      }
    }
    EXPECT_TRUE(log.Await([&] { return log.opens == step.opens && log.closes == step.closes; }))
        << "opens " << log.opens << ", closes " << log.closes;
    // Anything wrongly asked of the device shows within this time.
    std::this_thread::sleep_for(20ms);
    std::lock_guard lock(log.mutex);
    EXPECT_EQ(log.opens, step.opens);
    EXPECT_EQ(log.closes, step.closes);
    EXPECT_FALSE(log.cut) << "the device was closed before it had played the sound out";
  }
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(AudioDeviceLife, PlaysTheTimelineAndIsSilentWithoutIt) {
  DeviceLog log;
  double now = 1.0;
  AudioPlayer player([&] { return now; }, std::make_unique<FakeDevice>(log));
  player.Open();
  player.Schedule({2.0, 440, 0.5});
  EXPECT_DOUBLE_EQ(player.SoundEnd(), 2.5);
  ASSERT_TRUE(log.Await([&] { return log.pull != nullptr; }));
  std::vector<float> wave(256, 1.0f);
  log.pull(wave.data(), 256);
  EXPECT_EQ(std::count(wave.begin(), wave.end(), 0.0f), 256);

  // The device goes on pulling, buffer after buffer, into the sound.
  while (now < 2.1) {
    now += 256.0 / 48000;
    log.pull(wave.data(), 256);
  }
  EXPECT_GT(*std::max_element(wave.begin(), wave.end()), 0.2f);
}

// A sound server that has only just started a stream asks for its second buffer up to a
// second after its first, and a device can take a while to open: the key's click (shorter
// than either) still plays whole, late, and the device is not closed before the server has
// played it out from when it took it.
TEST(AudioDeviceLife, ADeviceThatAsksLatePlaysTheSoundWholeAndLate) {
  constexpr int BUFFER = 256;
  constexpr double STEP = BUFFER / 48000.0;
  constexpr double CLICK = 0.0137;
  struct Case {
    const char* what;
    double openTakes;   // from the sound to the device's first buffer
    double secondLate;  // from the first buffer to the second
  } cases[] = {
      {"a stream that asks late", 0, 1.0},
      {"a device slow to open", 0.3, 0},
      {"both", 0.3, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceLog log;
    log.playout = 2.0;
    std::atomic<double> now = 10.0;
    AudioPlayer player([&] { return now.load(); }, std::make_unique<FakeDevice>(log));
    player.Open();
    player.Schedule({10.0, 2350, CLICK});
    ASSERT_TRUE(log.Await([&] { return log.pull != nullptr; }));
    std::vector<float> wave(BUFFER);
    int sounding = 0;
    auto pull = [&] {
      log.pull(wave.data(), BUFFER);
      sounding += static_cast<int>(
          std::count_if(wave.begin(), wave.end(), [](float v) { return std::abs(v) > 0.2f; }));
    };
    now = now + c.openTakes;
    pull();
    now = now + c.secondLate;
    for (int i = 0; i < 40; ++i, now = now + STEP) pull();
    // Square wave, ramped at its edges: most of its samples are loud.
    EXPECT_GT(sounding, 0.8 * CLICK * 48000);
    double tookAt = 10.0 + c.openTakes + c.secondLate;
    EXPECT_GT(player.Idle(tookAt + 1.9, true), tookAt + 1.9);
    EXPECT_EQ(log.closes, 0) << "closed while the server still held the sound";
    EXPECT_EQ(player.Idle(tookAt + 2.2, true), INFINITY);
    EXPECT_TRUE(log.Await([&] { return log.closes == 1; }));
  }
}

TEST(AudioDeviceLife, NoDeviceOrOneThatGoesAwayLeavesOneWarningAndSilence) {
  for (bool goesAway : {false, true}) {
    SCOPED_TRACE(goesAway ? "device goes away" : "no device");
    DeviceLog log;
    log.refuse = !goesAway;
    testing::internal::CaptureStderr();
    {
      AudioPlayer player([] { return 0.0; }, std::make_unique<FakeDevice>(log));
      player.Open();
      player.Schedule({0.0, 440, 0.1});
      ASSERT_TRUE(log.Await([&] { return log.opens == 1; }));
      if (goesAway) {
        ASSERT_TRUE(log.Await([&] { return log.pull != nullptr; }));
        {
          std::lock_guard lock(log.mutex);
          log.alive = false;
        }
        player.CheckDevice();
        ASSERT_TRUE(log.Await([&] { return log.closes == 1; }));
      }
      // The game goes on: sounds are dropped, and no further device is tried.
      for (int i = 0; i < 1000; ++i) player.Schedule({i * 0.1, 440, 0.1});
      player.Suspend();
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("playing without sound"), std::string::npos) << said;
    EXPECT_EQ(log.opens, 1);
  }
}

}  // namespace

// Shared pieces of the tests: a headless machine on a virtual clock, and a fresh game folder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "headless/headless_host.h"
#include "platform/run_time_error.h"

// A headless host installed as the machine's host for the test's lifetime (fresh machine and
// game state). The script uses the key-script language ("ENTER wait:0.5 d shot:name").
class VirtualMachine {
 public:
  explicit VirtualMachine(const std::string& script = "", HeadlessOptions options = {});
  HeadlessHost& Host() { return *host_; }
  // Runs fn, returning how the program ended (nullopt-like Quit when fn returned normally is
  // reported as returned == true).
  struct Outcome {
    bool returned = false;
    EndReason reason = EndReason::Quit;
  };
  template <typename Fn>
  Outcome Run(Fn fn) {
    Outcome outcome;
    try {
      fn();
      outcome.returned = true;
    } catch (const ProgramEnded& end) {
      outcome.reason = end.reason;
    }
    return outcome;
  }

 private:
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<ScopedHost> scope_;
};

// A temporary directory holding copies of the shipped data files, made the current
// directory for the test's lifetime; removed afterwards.
class GameFolder {
 public:
  explicit GameFolder(bool withData = true);
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;
  const std::string& Path() const { return path_; }
  void Remove(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_, previous_;
};

// The run-time error number a step raises; 0 when it succeeds.
int ErrorOf(const std::function<void()>& step);

// Runs the whole program headless with a script from the current directory.
VirtualMachine::Outcome RunWholeGame(VirtualMachine& vm);
// The source tree's data folder.
std::string DataDir();

// What the tests need of the system they run on, the same way on each.
// The variable set, or removed with nullptr.
void SetEnvironment(const char* name, const char* value);
// This process, and another one that runs as long as the test does.
int OwnProcessId();
int OtherLiveProcessId();

// Every fuzz target runs in a scratch folder of its own: some readers only take file names,
// and the files they write (a rewritten scorecard) must not land in the caller's folder. It lies
// in memory (/dev/shm) unless TMPDIR says otherwise: every input is written and synced once.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The inputs and corpus folders named on the command line are read after the move, so
  // relative names are made absolute first (and, with the flags' paths, kept for the run).
  static std::vector<std::string> absolute;
  absolute.reserve(static_cast<size_t>(*argc));
  for (int i = 1; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    if (arg.empty() || arg[0] == '-') continue;
    std::error_code ignored;
    absolute.push_back(std::filesystem::absolute(arg, ignored).string());
    (*argv)[i] = absolute.back().data();
  }

  const char* base = std::getenv("TMPDIR");
  std::string folder = base && *base                               ? base
                       : std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                   : "/tmp";
  std::string pattern = folder + "/keno-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
    std::perror("keno fuzz scratch folder");
    std::abort();
  }
  static const std::string made = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
  });
  return 0;
}

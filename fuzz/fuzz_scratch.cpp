// Every fuzz target runs in a scratch folder of its own: some readers only take file names,
// and the files they write (a rewritten scorecard) must not land in the caller's folder. It lies
// in memory (/dev/shm) unless TMPDIR says otherwise: every input is written and synced once.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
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

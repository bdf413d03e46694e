// Every seed of the fuzz corpora and every input that once crashed a fuzz target, replayed
// through the same entry points the fuzz targets use. Under the sanitizer build this is the
// fuzzers' regression suite; in the normal build it still catches exceptions and broken
// promises of the readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/fuzz_entries.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> InputsOf(const std::string& target) {
  std::vector<fs::path> files;
  for (const char* kind : {"corpus", "crashes"}) {
    fs::path folder = fs::path(KENO_SOURCE_DIR) / "fuzz" / kind / target;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') {
        files.push_back(entry.path());
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzReplay : public testing::TestWithParam<FuzzEntry> {};

TEST_P(FuzzReplay, EveryCorpusAndCrashInputIsReadOrRefused) {
  const FuzzEntry& entry = GetParam();
  const std::vector<fs::path> inputs = InputsOf(entry.name);
  EXPECT_FALSE(inputs.empty()) << "no seeds for " << entry.name;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    std::ifstream in(input, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    GameFolder scratch(false);
    try {
      entry.run(bytes.data(), bytes.size());
    } catch (const FuzzCheckFailed& broken) {
      ADD_FAILURE() << broken.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(FuzzEntries()),
                         [](const testing::TestParamInfo<FuzzEntry>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

// Runs a fuzz target without libFuzzer (any compiler, and under the
// sanitizers of the ordinary test build): first every seed input, then a
// fixed number of inputs made from them by random mutation (bit flips, byte
// changes, insertions, cuts, splices, repeats), with a fixed seed so that a
// failure comes back on every run.
//
//   fuzz_<name> [-runs=N] [-seed=S] SEED-FOLDER-OR-FILE...
//
// $ZOL_FUZZ_RUNS, when set, overrides -runs.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Feed(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void CollectSeeds(const std::string& path, std::vector<std::string>* seeds) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    seeds->push_back(ReadFile(path));
    return;
  }
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) CollectSeeds(path + "/" + name, seeds);
}

class Mutator {
 public:
  explicit Mutator(uint64_t seed) : random_(seed) {}

  std::string Mutate(const std::vector<std::string>& seeds) {
    std::string input = seeds.empty() ? std::string() : seeds[Below(seeds.size())];
    int steps = 1 + static_cast<int>(Below(4));
    for (int i = 0; i < steps; ++i) Step(&input, seeds);
    return input;
  }

 private:
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(random_() % n); }
  char AnyByte() {
    static const char kInteresting[] = {'\0', '\xff', '\x7f', '\x80', ',',  ':',  '.', '-', '+',
                                        'e',  'E',    'D',    ' ',    '\n', '\t', '9', '0', '\xc3'};
    return Below(3) == 0 ? kInteresting[Below(sizeof kInteresting)] : static_cast<char>(random_());
  }

  void Step(std::string* input, const std::vector<std::string>& seeds) {
    switch (Below(7)) {
      case 0:  // flip a bit
        if (!input->empty()) (*input)[Below(input->size())] ^= static_cast<char>(1 << Below(8));
        break;
      case 1:  // change a byte
        if (!input->empty()) (*input)[Below(input->size())] = AnyByte();
        break;
      case 2:  // insert bytes
        input->insert(Below(input->size() + 1), 1 + Below(8), AnyByte());
        break;
      case 3:  // cut a piece out
        if (!input->empty()) {
          size_t at = Below(input->size());
          input->erase(at, 1 + Below(input->size() - at));
        }
        break;
      case 4:  // splice in a piece of another seed
        if (!seeds.empty()) {
          const std::string& other = seeds[Below(seeds.size())];
          size_t from = Below(other.size() + 1);
          input->insert(Below(input->size() + 1),
                        other.substr(from, Below(other.size() - from + 1)));
        }
        break;
      case 5:  // repeat a piece, for long inputs
        if (!input->empty() && input->size() < 200000) {
          size_t at = Below(input->size());
          std::string piece = input->substr(at, 1 + Below(16));
          size_t times = 1 + Below(1000);
          std::string repeated;
          for (size_t i = 0; i < times; ++i) repeated += piece;
          input->insert(at, repeated);
        }
        break;
      default:  // bytes at random
        input->assign(Below(64), '\0');
        for (char& c : *input) c = AnyByte();
        break;
    }
  }

  std::mt19937_64 random_;
};

}  // namespace

int main(int argc, char** argv) {
  long runs = 1000;
  uint64_t seed = 1;
  std::vector<std::string> seeds;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("-runs=", 0) == 0) {
      runs = std::atol(arg.c_str() + 6);
    } else if (arg.rfind("-seed=", 0) == 0) {
      seed = std::strtoull(arg.c_str() + 6, nullptr, 10);
    } else {
      CollectSeeds(arg, &seeds);
    }
  }
  if (const char* override_runs = std::getenv("ZOL_FUZZ_RUNS")) runs = std::atol(override_runs);
  for (const std::string& input : seeds) Feed(input);
  Mutator mutator(seed);
  for (long i = 0; i < runs; ++i) Feed(mutator.Mutate(seeds));
  std::printf("%s: %zu seed inputs and %ld mutated inputs, no property failed\n", argv[0],
              seeds.size(), runs);
  return 0;
}

// What the fuzz targets share: the input as text, a failed property that
// stops the run loudly, and a file held in memory.
#ifndef ZOL_FUZZ_FUZZ_SUPPORT_H_
#define ZOL_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/raw_file.h"

namespace zol {
namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A property that must hold for every input.
#define ZOL_FUZZ_EXPECT(condition)                                                          \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)

// The float held by four bytes of the input (zero past its end).
inline float FloatAt(const std::string& bytes, size_t offset) {
  unsigned char raw[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4 && offset + i < bytes.size(); ++i) {
    raw[i] = static_cast<unsigned char>(bytes[offset + i]);
  }
  float value;
  std::memcpy(&value, raw, sizeof value);
  return value;
}

class MemoryFile : public RawFile {
 public:
  explicit MemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string ReadAt(uint64_t offset, size_t length) override {
    if (offset >= bytes_.size()) return std::string();
    return bytes_.substr(static_cast<size_t>(offset), length);
  }
  void WriteAt(uint64_t offset, const std::string& bytes) override {
    size_t at = static_cast<size_t>(offset);
    if (bytes_.size() < at + bytes.size()) bytes_.resize(at + bytes.size(), '\0');
    bytes_.replace(at, bytes.size(), bytes);
  }
  uint64_t Size() override { return bytes_.size(); }
  void Truncate(uint64_t size) override { bytes_.resize(static_cast<size_t>(size)); }
  void Sync() override {}

 private:
  std::string bytes_;
};

}  // namespace fuzz
}  // namespace zol

#endif  // ZOL_FUZZ_FUZZ_SUPPORT_H_

// What the fuzz targets share: the input as text, a failed property that
// stops the run loudly.
#ifndef ZOL_FUZZ_FUZZ_SUPPORT_H_
#define ZOL_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

}  // namespace fuzz
}  // namespace zol

#endif  // ZOL_FUZZ_FUZZ_SUPPORT_H_

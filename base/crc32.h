// The CRC-32 of zip (polynomial 0xEDB88320, reflected, inverted at both
// ends), which closes each group of writes on the journal.
#ifndef ZOL_BASE_CRC32_H_
#define ZOL_BASE_CRC32_H_

#include <cstddef>
#include <cstdint>

namespace zol {

uint32_t Crc32(const char* data, size_t size);

}  // namespace zol

#endif  // ZOL_BASE_CRC32_H_

// CRC-32 of IEEE 802.3 and zlib (reflected polynomial 0xEDB88320), used by
// the binary streams and by the per-site checksums of lattice record files.
#ifndef ZAM_CRC32_H
#define ZAM_CRC32_H

#include <cstddef>
#include <cstdint>

namespace ZAMUtil {

// The CRC-32 of len bytes at buf, continued from the running value crc.
// A running CRC starts at 0 and each result is passed as the crc of the
// next call, so crc32(crc32(0, A), B) == crc32(0, A followed by B).
// A null buf returns 0 whatever crc and len are; len 0 returns crc.
// The check value: crc32(0, "123456789", 9) == 0xCBF43926.
uint32_t crc32(uint32_t crc, const unsigned char* buf, size_t len);
uint32_t crc32(uint32_t crc, const char* buf, size_t len);

// The 256-entry table, entry n being eight reflected shift steps on n.
// Constant data; exposed for tests of its entries.
extern const uint32_t crc32_table[256];

}  // namespace ZAMUtil

#endif

// Word transfer between memory and a big-endian byte stream with a running
// CRC-32 (see zam_binaryio_words.h).
//
// byteCount()  overflow-checked byte count of an array of words.
// writeWords() writes words in file order through a fixed scratch buffer;
//              the caller's buffer stays untouched.
// readWords()  reads into the caller's buffer and converts in place.
#include "zam_binaryio_words.h"

#include <algorithm>
#include <limits>

#include "zam_byteorder.h"
#include "zam_crc32.h"
#include "zam_init.h"

namespace ZAM {
namespace BinaryWords {

namespace {
// Scratch size for reversing words on their way out: a multiple of every
// word size, large enough that big arrays go out in few stream writes.
constexpr size_t kChunk = 64 * 1024;
}  // namespace

size_t byteCount(const char* who, size_t size, size_t nmemb) {
  if (size != 0 && nmemb > std::numeric_limits<size_t>::max() / size)
    ZAM_error_exit("%s: %zu words of %zu bytes exceed the addressable size", who, nmemb, size);
  return size * nmemb;
}

bool writeWords(std::ostream& os, const char* buf, size_t size, size_t nmemb, uint32_t& crc,
                bool hostBigEndian) {
  const size_t total = byteCount("writeArray", size, nmemb);
  if (total == 0) return !os.fail();
  if (hostBigEndian || size == 1) {
    crc = ZAMUtil::crc32(crc, buf, total);
    os.write(buf, static_cast<std::streamsize>(total));
    return !os.fail();
  }
  alignas(8) char scratch[kChunk];
  const size_t perChunk = kChunk / size * size;  // whole words only
  for (size_t done = 0; done < total;) {
    const size_t n = std::min(perChunk, total - done);
    ZAMUtil::byte_swap_copy(scratch, buf + done, size, n / size);
    crc = ZAMUtil::crc32(crc, scratch, n);
    os.write(scratch, static_cast<std::streamsize>(n));
    if (os.fail()) return false;
    done += n;
  }
  return true;
}

size_t readWords(std::istream& is, char* buf, size_t size, size_t nmemb, uint32_t& crc,
                 bool hostBigEndian) {
  const size_t total = byteCount("readArray", size, nmemb);
  if (total == 0) return 0;
  is.read(buf, static_cast<std::streamsize>(total));
  const size_t got = static_cast<size_t>(is.gcount());
  crc = ZAMUtil::crc32(crc, buf, got);
  if (!hostBigEndian && size > 1) ZAMUtil::byte_swap(buf, size, got / size);
  return got;
}

}  // namespace BinaryWords
}  // namespace ZAM

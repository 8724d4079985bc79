// LIME record headers in memory and on disk, padding and byte order.
//
// limeCreateHeader/limeDestroyHeader   make and free a LimeHeader.
// lime_padding                         zero bytes after n data bytes.
// write_lime_record_binary_header      the 144-byte big-endian header.
// skip_lime_record_binary_header       moves a stream past one header.
// lime_big_endian, big_endian_short/long/long_long, lime_byte_swap
//                                      host order and conversions.
#include <cstdlib>
#include <cstring>

#include "lime.h"
#include "recordio_report.h"

// A null type is stored as an empty string, so type is never null in a header made here. The
// caller owns the result and frees it with limeDestroyHeader; when either allocation fails,
// nothing stays allocated.
LimeHeader* limeCreateHeader(int MB_flag, int ME_flag, const char* type, uint64_t data_length) {
  if (type == nullptr) type = "";
  auto* h = static_cast<LimeHeader*>(std::malloc(sizeof(LimeHeader)));
  if (h == nullptr) return nullptr;
  size_t n = std::strlen(type);
  h->type = static_cast<char*>(std::malloc(n + 1));
  if (h->type == nullptr) {
    std::free(h);
    return nullptr;
  }
  std::memcpy(h->type, type, n + 1);
  h->version = LIME_VERSION;
  h->MB_flag = MB_flag ? 1 : 0;
  h->ME_flag = ME_flag ? 1 : 0;
  h->data_length = data_length;
  return h;
}

void limeDestroyHeader(LimeHeader* h) {
  if (h == nullptr) return;
  std::free(h->type);
  std::free(h);
}

// Distance to the next multiple of 8: n = 13 leaves remainder 5, so 3 bytes; n = 16 or 0 gives 0.
int lime_padding(uint64_t n) { return (n % 8 == 0) ? 0 : static_cast<int>(8 - n % 8); }

int write_lime_record_binary_header(FILE* fp, const LimeHeader* h) {
  unsigned char buf[LIME_HDR_BYTES];
  // Bytes not set below, such as byte 7 and the tail of a short type, go to disk as zeros.
  std::memset(buf, 0, sizeof buf);
  uint32_t magic = big_endian_long(LIME_MAGIC_NO);
  uint16_t version = big_endian_short(static_cast<uint16_t>(h->version));
  uint64_t length = big_endian_long_long(h->data_length);
  std::memcpy(buf, &magic, 4);
  std::memcpy(buf + 4, &version, 2);
  // readAndParseHeader tests these same two masks, so both sides must change together.
  buf[6] = static_cast<unsigned char>((h->MB_flag ? 0x80 : 0) | (h->ME_flag ? 0x40 : 0));
  std::memcpy(buf + 8, &length, 8);
  if (h->type != nullptr) {
    size_t n = std::strlen(h->type);
    const size_t field = LIME_TYPE_BYTES;
    // A longer type is cut to the field and then has no terminating zero on disk;
    // readAndParseHeader appends its own.
    std::memcpy(buf + 16, h->type, n < field ? n : field);
  }
  if (std::fwrite(buf, 1, sizeof buf, fp) != sizeof buf) return LIME_ERR_WRITE_FAILED;
  return LIME_OK;
}

int skip_lime_record_binary_header(FILE* fp) {
  // Seeking past the end of a file succeeds, so LIME_OK does not prove that a whole header was
  // there.
  if (fseeko(fp, LIME_HDR_BYTES, SEEK_CUR) != 0) return LIME_ERR_SEEK_FAILED;
  return LIME_OK;
}

int lime_big_endian() {
  const uint32_t probe = 0x01020304U;
  unsigned char first;
  // The byte at the lowest address is 0x01 on a big-endian host and 0x04 on a little-endian one.
  std::memcpy(&first, &probe, 1);
  return first == 0x01;
}

// Swapping is its own inverse, so these conversions serve both writing and reading.
uint16_t big_endian_short(uint16_t v) { return lime_big_endian() ? v : __builtin_bswap16(v); }
uint32_t big_endian_long(uint32_t v) { return lime_big_endian() ? v : __builtin_bswap32(v); }
uint64_t big_endian_long_long(uint64_t v) {
  return lime_big_endian() ? v : __builtin_bswap64(v);
}

void lime_byte_swap(void* buffer, size_t word_size, size_t count) {
  auto* p = static_cast<unsigned char*>(buffer);
  switch (word_size) {
    case 1:
      return;
    case 2:
    case 4:
    case 8:
      // Each word is reversed in place whatever the host order; for 4-byte words, bytes 0 and 3
      // swap, then 1 and 2. Working bytewise, it needs no alignment of buffer.
      for (size_t i = 0; i < count; ++i, p += word_size)
        for (size_t a = 0, b = word_size - 1; a < b; ++a, --b) {
          unsigned char t = p[a];
          p[a] = p[b];
          p[b] = t;
        }
      return;
    default:
      recordio_fatal(1, "byte_swap: unsupported word size = %lu\n",
                     static_cast<unsigned long>(word_size));
  }
}

// Record checksums and byte order of the data-movement layer; contracts in
// dml.h.
//   DML_checksum_init, DML_checksum_accum, DML_checksum_combine,
//   DML_checksum_peq, DML_crc32: the two-word record checksum. Each site
//       adds the CRC-32 of its file bytes, rotated by its rank mod 29 into
//       suma and mod 31 into sumb, by exclusive-or, so the result depends
//       neither on the order of the sites nor on the number of nodes.
//   DML_big_endian, DML_byterevn, DML_byterevn32, DML_byterevn64.
#include <cstdio>
#include <cstring>

#include "dml.h"
#include "recordio_report.h"
#include "zam_byteorder.h"
#include "zam_crc32.h"

namespace {

uint32_t rotl(uint32_t v, unsigned k) { return k == 0 ? v : (v << k) | (v >> (32 - k)); }

}  // namespace

uint32_t DML_crc32(uint32_t crc, const unsigned char* buf, size_t len) {
  return ZAMUtil::crc32(crc, buf, len);
}

void DML_checksum_init(DML_Checksum* c) {
  c->suma = 0;
  c->sumb = 0;
}

void DML_checksum_accum(DML_Checksum* c, uint32_t rank, const char* buf, size_t size) {
  uint32_t crc = DML_crc32(0, reinterpret_cast<const unsigned char*>(buf), size);
  c->suma ^= rotl(crc, rank % 29);
  c->sumb ^= rotl(crc, rank % 31);
}

void DML_checksum_combine(DML_Checksum* c) {
  DML_global_xor(&c->suma);
  DML_global_xor(&c->sumb);
}

void DML_checksum_peq(DML_Checksum* total, const DML_Checksum* c) {
  total->suma ^= c->suma;
  total->sumb ^= c->sumb;
}

int DML_big_endian() { return ZAMUtil::big_endian() ? 1 : 0; }

void DML_byterevn32(uint32_t* w, size_t n) {
  for (size_t i = 0; i < n; ++i) w[i] = __builtin_bswap32(w[i]);
}

void DML_byterevn64(uint64_t* w, size_t n) {
  // The two 4-byte halves swap places and each is reversed: the whole
  // 8-byte word reversed.
  for (size_t i = 0; i < n; ++i) w[i] = __builtin_bswap64(w[i]);
}

void DML_byterevn(char* buf, size_t nbytes, int word_size) {
  // Words are reversed through a copy so that buffers of any alignment work.
  if (word_size == 4) {
    for (size_t off = 0; off + 4 <= nbytes; off += 4) {
      uint32_t w;
      std::memcpy(&w, buf + off, 4);
      DML_byterevn32(&w, 1);
      std::memcpy(buf + off, &w, 4);
    }
  } else if (word_size == 8) {
    for (size_t off = 0; off + 8 <= nbytes; off += 8) {
      uint64_t w;
      std::memcpy(&w, buf + off, 8);
      DML_byterevn64(&w, 1);
      std::memcpy(buf + off, &w, 8);
    }
  } else {
    recordio_report("DML_byterevn: illegal word_size %d\n", word_size);
  }
}

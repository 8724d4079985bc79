// Byte order of binary files: host-order test, word reversal in place and
// while copying, and big-endian buffered reads and writes.
//
// big_endian()      true when the host is big-endian.
// byte_swap()       reverses each word in place; a word size other than 1, 2,
//                   4 or 8 ends the job (KIV_abort_string, status 1) with
//                   "<function>: unsupported word size = <size>".
// byte_swap_copy()  the same into another buffer, the source untouched.
// bfread()/bfwrite() move words between the host and a big-endian file and
//                   return the number of words moved.
#include "zam_byteorder.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "kiv.h"

namespace ZAMUtil {

namespace {

// Reverses nmemb words of W bytes from src into dest. Each word goes
// through a local value, so dest == src is safe.
template <size_t W>
void reverseWords(unsigned char* dest, const unsigned char* src, size_t nmemb) {
  for (size_t i = 0; i < nmemb; ++i, dest += W, src += W) {
    if constexpr (W == 2) {
      uint16_t v;
      std::memcpy(&v, src, W);
      v = __builtin_bswap16(v);
      std::memcpy(dest, &v, W);
    } else if constexpr (W == 4) {
      uint32_t v;
      std::memcpy(&v, src, W);
      v = __builtin_bswap32(v);
      std::memcpy(dest, &v, W);
    } else {
      uint64_t v;
      std::memcpy(&v, src, W);
      v = __builtin_bswap64(v);
      std::memcpy(dest, &v, W);
    }
  }
}

bool reverse(const char* who, void* dest, const void* src, size_t size, size_t nmemb) {
  auto* d = static_cast<unsigned char*>(dest);
  const auto* s = static_cast<const unsigned char*>(src);
  switch (size) {
    case 1:
      if (d != s && nmemb > 0) std::memcpy(d, s, nmemb);
      return true;
    case 2: reverseWords<2>(d, s, nmemb); return true;
    case 4: reverseWords<4>(d, s, nmemb); return true;
    case 8: reverseWords<8>(d, s, nmemb); return true;
    default: {
      const std::string text =
          std::string(who) + ": unsupported word size = " + std::to_string(size);
      KIV_abort_string(1, text.c_str());
    }
  }
}

}  // namespace

bool big_endian() {
  const uint32_t probe = 0x01020304U;
  unsigned char first;
  std::memcpy(&first, &probe, 1);
  return first == 0x01;
}

void byte_swap(void* ptr, size_t size, size_t nmemb) {
  reverse("byte_swap", ptr, ptr, size, nmemb);
}

void byte_swap_copy(void* dest, const void* src, size_t size, size_t nmemb) {
  reverse("byte_swap_copy", dest, src, size, nmemb);
}

size_t bfread(void* ptr, size_t size, size_t nmemb, FILE* stream, bool host_big_endian) {
  size_t got = std::fread(ptr, size, nmemb, stream);
  if (!host_big_endian) byte_swap(ptr, size, got);
  return got;
}

size_t bfwrite(void* ptr, size_t size, size_t nmemb, FILE* stream, bool host_big_endian) {
  if (host_big_endian) return std::fwrite(ptr, size, nmemb, stream);
  byte_swap(ptr, size, nmemb);
  size_t put = std::fwrite(ptr, size, nmemb, stream);
  byte_swap(ptr, size, nmemb);
  return put;
}

size_t bfread(void* ptr, size_t size, size_t nmemb, FILE* stream) {
  return bfread(ptr, size, nmemb, stream, big_endian());
}

size_t bfwrite(void* ptr, size_t size, size_t nmemb, FILE* stream) {
  return bfwrite(ptr, size, nmemb, stream, big_endian());
}

}  // namespace ZAMUtil

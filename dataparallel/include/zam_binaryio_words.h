// Word transfer between memory and a big-endian byte stream, with the
// running CRC-32 of the bytes as they stand in the stream. This is the
// single place where the binary file streams (zam_binaryio.h) convert byte
// order; it involves no communication and no other node.
//
// The host's byte order is an argument so that both paths can be tested
// here: the binary streams pass ZAMUtil::big_endian(). On a big-endian host
// (or for 1-byte words) bytes pass unchanged; otherwise every word of 2, 4
// or 8 bytes is reversed on its way. Any other word size on a little-endian
// host ends the job with status 1 ("byte_swap_copy: unsupported word size").
#ifndef ZAM_BINARYIO_WORDS_H
#define ZAM_BINARYIO_WORDS_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>

namespace ZAM {
namespace BinaryWords {

// size * nmemb, or ZAM_error_exit naming `who` when the product does not
// fit in a size_t.
size_t byteCount(const char* who, size_t size, size_t nmemb);

// Writes nmemb words of size bytes from buf to os, each most significant
// byte first, and continues crc over exactly the bytes handed to os. buf is
// never modified (words are reversed in a scratch buffer, so a caller's
// constant data is safe). Returns false when os entered its fail or bad
// state during the transfer.
bool writeWords(std::ostream& os, const char* buf, size_t size, size_t nmemb, uint32_t& crc,
                bool hostBigEndian);

// Reads up to size * nmemb bytes from is into buf and continues crc over the
// bytes actually read. The complete words read are then converted to host
// order; bytes past the end of what was read are left untouched. Returns the
// number of bytes read (fewer than size * nmemb at the end of the stream or
// when is was already failed).
size_t readWords(std::istream& is, char* buf, size_t size, size_t nmemb, uint32_t& crc,
                 bool hostBigEndian);

}  // namespace BinaryWords
}  // namespace ZAM

#endif

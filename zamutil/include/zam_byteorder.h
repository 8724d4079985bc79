// Byte order of binary files.
//
// Every binary file of the program holds its numbers big-endian (most
// significant byte first); a float is its 4-byte IEEE-754 pattern and a
// double its 8-byte pattern, each big-endian. These helpers convert arrays
// of words between that order and the host's. Words are 1, 2, 4 or 8 bytes;
// any other word size is a caller error that ends the job with status 1.
// Nothing here keeps state; every node may call any function at any time.
#ifndef ZAM_BYTEORDER_H
#define ZAM_BYTEORDER_H

#include <cstddef>
#include <cstdio>

namespace ZAMUtil {

// True when the host stores words most significant byte first (false here,
// on x86-64; true on the 32-bit big-endian machines the formats came from).
bool big_endian();

// Reverses the byte order of each of nmemb consecutive words of size bytes,
// in place. Size 1, or nmemb 0, changes nothing. Any other size than
// 1, 2, 4, 8 ends the job with status 1 through KIV_abort_string, whose
// line on stderr is "byte_swap: unsupported word size = <size>".
void byte_swap(void* ptr, size_t size, size_t nmemb);

// Copies nmemb words of size bytes from src to dest, reversing the bytes of
// each word; src is left untouched. dest may equal src (then it is
// byte_swap); other overlaps are not allowed. Word sizes as for byte_swap.
void byte_swap_copy(void* dest, const void* src, size_t size, size_t nmemb);

// Reads up to nmemb words of size bytes from a big-endian file and converts
// exactly the words read to host order. Returns the number of words read
// (fewer at end of file or on a read error; the file's state tells which).
size_t bfread(void* ptr, size_t size, size_t nmemb, FILE* stream);

// Writes nmemb words of size bytes to a file in big-endian order. On a
// little-endian host the words are reversed in place, written and reversed
// back, so ptr holds its values again on return (even after a short write).
// Returns the number of words written; fewer means the write failed.
size_t bfwrite(void* ptr, size_t size, size_t nmemb, FILE* stream);

// The same two transfers with the host's byte order given by the caller
// instead of big_endian(). They let the no-swap path of a big-endian host be
// exercised on this one; production code calls the forms above.
size_t bfread(void* ptr, size_t size, size_t nmemb, FILE* stream, bool host_big_endian);
size_t bfwrite(void* ptr, size_t size, size_t nmemb, FILE* stream, bool host_big_endian);

}  // namespace ZAMUtil

#endif

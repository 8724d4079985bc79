// Calls ZAMUtil::byte_swap with the word size given on the command line,
// so that a test can check the message and exit code of a bad size.
#include <cstdlib>

#include "zam_byteorder.h"

int main(int argc, char** argv) {
  unsigned char buf[16] = {};
  size_t size = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 4;
  if (argc > 2)
    ZAMUtil::byte_swap_copy(buf + 8, buf, size, 1);
  else
    ZAMUtil::byte_swap(buf, size, 1);
  return 0;
}

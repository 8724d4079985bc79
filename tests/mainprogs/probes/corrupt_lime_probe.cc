// Copies a LIME file and damages the payload of its "ildg-binary-data"
// record, for the runs that show a damaged gauge file ending the start:
//
//   corrupt_lime IN OUT MODE
//
// MODE: flip (every 8-byte word byte-reversed), shift (the data moved 8
// bytes towards the start, zeros at the end), zero (all bytes 0), nan (the
// first 8-byte word a quiet NaN). Walks the records by their 144-byte
// headers (magic 0x456789ab, version, flags, data length, type); exits 2
// when the record is missing.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: corrupt_lime IN OUT flip|shift|zero|nan" << std::endl;
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string mode = argv[3];
  size_t pos = 0;
  bool done = false;
  while (!done && pos + 144 <= s.size()) {
    uint64_t len = 0;
    for (int k = 0; k < 8; ++k) len = (len << 8) | static_cast<unsigned char>(s[pos + 8 + k]);
    const std::string type(s.c_str() + pos + 16);
    const size_t data = pos + 144;
    if (data + len > s.size()) break;
    if (type == "ildg-binary-data") {
      char* p = &s[data];
      if (mode == "flip") {
        for (uint64_t i = 0; i + 8 <= len; i += 8) std::reverse(p + i, p + i + 8);
      } else if (mode == "shift") {
        std::memmove(p, p + 8, len - 8);
        std::memset(p + len - 8, 0, 8);
      } else if (mode == "zero") {
        std::memset(p, 0, len);
      } else if (mode == "nan") {
        const unsigned char nan[8] = {0x7f, 0xf8, 0, 0, 0, 0, 0, 0};
        std::memcpy(p, nan, 8);
      } else {
        std::cerr << "corrupt_lime: unknown mode " << mode << std::endl;
        return 2;
      }
      done = true;
    }
    pos = data + ((len + 7) / 8) * 8;
  }
  if (!done) {
    std::cerr << "corrupt_lime: no ildg-binary-data record in " << argv[1] << std::endl;
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(s.data(), static_cast<std::streamsize>(s.size()));
  return out ? 0 : 2;
}

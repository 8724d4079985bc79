// The records of a lattice record file read on their own, by the 144-byte
// headers of the container (magic, version, flags, the data length as a
// big-endian 64-bit count at byte 8, the type as a NUL-ended text from byte
// 16; the data follow, padded to a multiple of 8 bytes), for the tests and
// probes that check files without the record layer.
//   limeRecords(file)  every record in file order, type and data; reading
//       stops at a record whose data run past the end of the file. Throws
//       a std::string when the file cannot be read.
//   bigEndianComplex(data)  the bytes of a record as complex doubles, each
//       a big-endian real part and then imaginary part.
#ifndef VELTRA_TESTS_LIME_RECORDS_TEST_UTIL_H
#define VELTRA_TESTS_LIME_RECORDS_TEST_UTIL_H

#include <complex>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace limetest {

struct Record {
  std::string type;
  std::string data;
};

inline std::vector<Record> limeRecords(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::string("cannot read ") + file;
  const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Record> out;
  size_t pos = 0;
  while (pos + 144 <= s.size()) {
    uint64_t len = 0;
    for (int k = 0; k < 8; ++k) len = (len << 8) | static_cast<unsigned char>(s[pos + 8 + k]);
    const size_t data = pos + 144;
    if (data + len > s.size()) break;
    out.push_back({std::string(s.c_str() + pos + 16), s.substr(data, len)});
    pos = data + ((len + 7) / 8) * 8;
  }
  return out;
}

inline std::vector<std::complex<double>> bigEndianComplex(const std::string& data) {
  std::vector<std::complex<double>> v(data.size() / 16);
  for (size_t i = 0; i < 2 * v.size(); ++i) {
    uint64_t w = 0;
    for (int k = 0; k < 8; ++k) w = (w << 8) | static_cast<unsigned char>(data[8 * i + k]);
    double d;
    std::memcpy(&d, &w, 8);
    if (i % 2 == 0)
      v[i / 2].real(d);
    else
      v[i / 2].imag(d);
  }
  return v;
}

}  // namespace limetest

#endif

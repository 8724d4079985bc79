// Reads the lattice record files of the QQQ and QQBAR runs on its own, by
// their 144-byte record headers (magic, version, flags, data length, type):
//
//   block_record_probe FILE           prints one line "TYPE LENGTH" per
//       record and, for the records whose type names XML, their text on
//       the next line.
//   block_record_probe --compare A B TOL   the binary data of the block
//       records (type "trelvo-binary-data") of A and B read as big-endian
//       doubles: prints "agree N" when every value of B lies within TOL of
//       the largest magnitude of A, else "differ at K" and exits 1.
// Exits 2 when a file cannot be read or holds no block record.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "lime_records_test_util.h"

namespace {

using limetest::Record;

std::vector<Record> records(const std::string& file) {
  try {
    return limetest::limeRecords(file);
  } catch (const std::string&) {
    std::cerr << "block_record_probe: cannot read " << file << std::endl;
    std::exit(2);
  }
}

std::vector<double> blockValues(const std::string& file) {
  for (const Record& r : records(file)) {
    if (r.type != "trelvo-binary-data") continue;
    std::vector<double> v(r.data.size() / 8);
    for (size_t i = 0; i < v.size(); ++i) {
      uint64_t w = 0;
      for (int k = 0; k < 8; ++k) w = (w << 8) | static_cast<unsigned char>(r.data[8 * i + k]);
      std::memcpy(&v[i], &w, 8);
    }
    return v;
  }
  std::cerr << "block_record_probe: no block record in " << file << std::endl;
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) {
    for (const Record& r : records(argv[1])) {
      std::cout << r.type << " " << r.data.size() << "\n";
      if (r.type.find("xml") != std::string::npos) std::cout << r.data.c_str() << "\n";
    }
    return 0;
  }
  if (argc == 5 && std::string(argv[1]) == "--compare") {
    const std::vector<double> a = blockValues(argv[2]), b = blockValues(argv[3]);
    const double tol = std::stod(argv[4]);
    if (a.size() != b.size()) {
      std::cout << "differ in length " << a.size() << " " << b.size() << std::endl;
      return 1;
    }
    double scale = 0;
    for (double x : a) scale = std::max(scale, std::fabs(x));
    for (size_t i = 0; i < a.size(); ++i)
      if (!(std::fabs(a[i] - b[i]) <= tol * scale)) {
        std::cout << "differ at " << i << std::endl;
        return 1;
      }
    std::cout << "agree " << a.size() << std::endl;
    return 0;
  }
  std::cerr << "usage: block_record_probe FILE | --compare A B TOL" << std::endl;
  return 2;
}

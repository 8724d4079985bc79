// Compares two building-block files written by runs on different process
// counts, and checks each one's footer checksum against a CRC-32 computed
// here: building_blocks_file_probe A B NT NMOM TOL. The path blocks and the
// footers must agree word for word, but for the values, which must agree
// to TOL relative to the largest value of the file (the global sums add in
// another order), and the checksum. Prints "same" and exits 0, else prints
// the first difference and exits 1.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "building_blocks_test_util.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: building_blocks_file_probe A B NT NMOM TOL\n";
    return 2;
  }
  try {
    const int nt = std::atoi(argv[3]), nmom = std::atoi(argv[4]);
    const double tol = std::atof(argv[5]);
    const bbtest::BBFile a = bbtest::readBBFile(argv[1], nt, nmom);
    const bbtest::BBFile b = bbtest::readBBFile(argv[2], nt, nmom);
    for (const bbtest::BBFile* f : {&a, &b})
      if (f->crc_stored != f->crc_computed || f->zero0 != 0 || f->zero1 != 0 || f->three != 3) {
        std::cout << "footer checksum or constants wrong\n";
        return 1;
      }
    if (a.paths != b.paths || a.npaths != b.npaths || a.nmom != b.nmom || a.name != b.name ||
        a.flavor != b.flavor || a.gamma != b.gamma || a.size != b.size) {
      std::cout << "paths or footers differ\n";
      return 1;
    }
    double scale = 0, worst = 0;
    for (size_t p = 0; p < a.records.size(); ++p)
      for (int g = 0; g < 16; ++g)
        for (int k = 0; k < nmom; ++k) {
          const bbtest::MomRecord &ra = a.records[p][g][k], &rb = b.records[p][g][k];
          if (!std::equal(ra.mom, ra.mom + 3, rb.mom)) {
            std::cout << "momenta differ\n";
            return 1;
          }
          for (int t = 0; t < nt; ++t) {
            scale = std::max(scale, double(std::abs(ra.values[t])));
            worst = std::max(worst, double(std::abs(ra.values[t] - rb.values[t])));
          }
        }
    if (!(worst <= tol * scale)) {
      std::cout << "values differ by " << worst << " of " << scale << "\n";
      return 1;
    }
    std::cout << "same\n";
    return 0;
  } catch (const std::string& e) {
    std::cout << e << "\n";
    return 1;
  }
}

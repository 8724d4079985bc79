// Checks vertex record files on their own (npr_vertex_test_util.h):
//   npr_vertex_file_probe FILE N   the file holds exactly N Vertex records
//       of 2304 bytes, sixteen per path with the gammas 0..15 in order;
//       prints "vertices N paths P" and exits 0, else the first fault and
//       exits 1.
//   npr_vertex_file_probe --compare A B TOL   A and B (runs on different
//       process counts) hold the same record XML in the same order and
//       values that agree to TOL relative to the largest of A (the global
//       sums add in another order); prints "agree N", else the first
//       difference, and exits 1.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "npr_vertex_test_util.h"

namespace {

int check(const std::string& file, size_t n) {
  const nprtest::VertexFile f = nprtest::readVertexFile(file);
  if (f.vertices.size() != n) {
    std::cout << "vertices " << f.vertices.size() << " not " << n << "\n";
    return 1;
  }
  for (size_t r = 0; r < n; ++r) {
    const nprtest::Vertex& v = f.vertices[r];
    if (v.data.size() != 2304 || v.gamma != static_cast<int>(r % 16) ||
        (r % 16 != 0 && v.link_dirs != f.vertices[r - 1].link_dirs)) {
      std::cout << "record " << r << " out of place: " << v.xml << "\n";
      return 1;
    }
  }
  std::cout << "vertices " << n << " paths " << n / 16 << "\n";
  return 0;
}

int compare(const std::string& a_file, const std::string& b_file, double tol) {
  const nprtest::VertexFile a = nprtest::readVertexFile(a_file);
  const nprtest::VertexFile b = nprtest::readVertexFile(b_file);
  if (a.vertices.size() != b.vertices.size() || a.vertices.empty()) {
    std::cout << "differ in count " << a.vertices.size() << " " << b.vertices.size() << "\n";
    return 1;
  }
  double scale = 0;
  for (const nprtest::Vertex& v : a.vertices)
    for (const std::complex<double>& z : v.values) scale = std::max(scale, std::abs(z));
  for (size_t r = 0; r < a.vertices.size(); ++r) {
    if (a.vertices[r].xml != b.vertices[r].xml) {
      std::cout << "differ in record XML at " << r << "\n";
      return 1;
    }
    for (size_t k = 0; k < a.vertices[r].values.size(); ++k)
      if (!(std::abs(a.vertices[r].values[k] - b.vertices[r].values[k]) <= tol * scale)) {
        std::cout << "differ at record " << r << " entry " << k << "\n";
        return 1;
      }
  }
  std::cout << "agree " << a.vertices.size() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3) return check(argv[1], std::strtoul(argv[2], nullptr, 10));
    if (argc == 5 && std::string(argv[1]) == "--compare")
      return compare(argv[2], argv[3], std::atof(argv[4]));
  } catch (const std::string& e) {
    std::cout << e << "\n";
    return 1;
  }
  std::cerr << "usage: npr_vertex_file_probe FILE N | --compare A B TOL\n";
  return 2;
}

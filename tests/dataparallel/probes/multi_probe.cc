// Misuses the array templates in one chosen way, so run tests can check the
// message and the exit status. Usage: multi_probe CASE [--zam]
// With --zam the data-parallel layer is started first (the job then ends
// through the layer's abort); without it the process exits by itself.
// Prints "survived" if the misuse did not end the process.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "zam_init.h"
#include "zam_multi.h"

using namespace ZAM;

namespace {
struct Huge {
  char bytes[1 << 24];
};

void run(const std::string& c) {
  multi2d<int> m(3, 4);
  multi3d<int> t(2, 3, 4);
  if (c == "resize-view-1d") {
    multi1d<int> row = m[0];
    row.resize(4);
  } else if (c == "assign-view-1d") {
    multi1d<int> three(3);
    m[1] = three;
  } else if (c == "assign-view-2d") {
    multi2d<int> same(3, 4);
    t[0] = same;
  } else if (c == "resize-view-2d") {
    multi2d<int> plane = t[1];
    plane.resize(3, 4);
  } else if (c == "fill-1d") {
    multi1d<int> a;
    a = 5;
  } else if (c == "fill-2d") {
    multi2d<int> a;
    a = 5;
  } else if (c == "add-1d" || c == "sub-1d" || c == "mul-1d") {
    multi1d<int> a(3), b(4);
    if (c == "add-1d") a += b;
    if (c == "sub-1d") a -= b;
    if (c == "mul-1d") a *= b;
  } else if (c == "rank-nd") {
    multiNd<int> a;
    multi1d<int> ext(5);
    ext = 2;
    a.resize(ext);
    multi1d<int> ind(4);
    ind = 0;
    a[ind] = 1;
  } else if (c == "alloc-1d") {
    multi1d<Huge> a(1 << 24);
  } else if (c == "negative-1d") {
    multi1d<int> a(-1);
  } else if (c == "alloc-2d") {
    multi2d<int> a(INT_MAX, 2);
  } else if (c == "alloc-3d") {
    multi3d<int> a(65536, 65536, 2);
  } else if (c == "alloc-nd") {
    multiNd<int> a;
    multi1d<int> ext(2);
    ext = 65536;
    a.resize(ext);
  } else {
    std::fprintf(stderr, "multi_probe: unknown case %s\n", c.c_str());
    return;
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: multi_probe CASE [--zam]\n");
    return 2;
  }
  const bool zam = argc > 2 && std::strcmp(argv[2], "--zam") == 0;
  if (zam) ZAM_initialize(&argc, &argv);
  run(argv[1]);
  std::printf("survived\n");
  if (zam) ZAM_finalize();
  return 0;
}

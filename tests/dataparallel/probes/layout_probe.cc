// Lays out a lattice with the extents given on the command line, so run
// tests can check the printout and the layout's failure messages.
// Usage: layout_probe [-geom g0 g1 g2 g3] [--before-init] [--set-error=range|ordered-range|contig]
//                     e0 e1 ...
//   --before-init        calls Layout::create without starting the layer
//   --set-error=range    an unordered set whose colouring (3 colours) gives
//                        colour 3 to site (1,0,0,0)
//   --set-error=ordered-range  the same colouring in an ordered set
//   --set-error=contig   an ordered set of the 32-colour checkerboard
//   --bad-coord          asks for the node of a site one past the last
//                        time slice
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "zam_init.h"
#include "zam_layout.h"
#include "zam_subset.h"

using namespace ZAM;

namespace {
class BadColor : public SetFunc {
 public:
  int operator()(const multi1d<int>& c) const override {
    return (c[0] == 1 && c[1] == 0 && c[2] == 0 && c[3] == 0) ? 3 : 0;
  }
  int numSubsets() const override { return 3; }
};
}  // namespace

int main(int argc, char** argv) {
  bool before_init = false;
  bool bad_coord = false;
  std::string set_error;
  std::vector<int> extents;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "-geom") == 0) {
      i += 4;  // the layer's own option, read by ZAM_initialize
    } else if (std::strcmp(a, "--before-init") == 0) {
      before_init = true;
    } else if (std::strcmp(a, "--bad-coord") == 0) {
      bad_coord = true;
    } else if (std::strncmp(a, "--set-error=", 12) == 0) {
      set_error = a + 12;
    } else {
      errno = 0;
      char* end = nullptr;
      long v = std::strtol(a, &end, 10);
      if (errno != 0 || end == a || *end != '\0' || v < INT_MIN || v > INT_MAX) {
        std::fprintf(stderr, "layout_probe: bad extent %s\n", a);
        return 2;
      }
      extents.push_back(static_cast<int>(v));
    }
  }
  multi1d<int> nrow(static_cast<int>(extents.size()));
  for (int i = 0; i < nrow.size(); ++i) nrow[i] = extents[i];

  if (!before_init) ZAM_initialize(&argc, &argv);
  Layout::setLattSize(nrow);
  Layout::create();

  if (bad_coord) {
    multi1d<int> c(4);
    c = 0;
    c[3] = nrow[3];
    Layout::nodeNumber(c);
  }
  if (set_error == "range") {
    UnorderedSet s;
    s.make(BadColor());
  } else if (set_error == "ordered-range") {
    OrderedSet s;
    s.make(BadColor());
  } else if (set_error == "contig") {
    OrderedSet s;
    s.make(Set32CBFunc());
  }
  ZAM_finalize();
  return 0;
}

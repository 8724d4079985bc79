// Wilson loops multiplied out link by link in long double on the gathered
// gauge field (no shifts, no axial gauge), for the tests of the Wilson-loop
// tables.
//
//   Step, Path             a lattice step (direction, +1 or -1) and a path
//   Reference ref(u)       gathers the four link fields on every node
//   ref.path(x, p)         the ordered link product of p from x; x moves to
//                          the end of the path
//   ref.blocks(x, ps, n)   n blocks, each the average of the paths ps (all
//                          leading to the same step), from x
//   ref.loop(ps, n, tau, T)  the mean over sites of Re tr / 3 of the loop:
//                          n blocks from x, T links along tau, the blocks
//                          back, T links back
#ifndef VELTRA_TESTS_WILSON_LOOP_TEST_UTIL_H
#define VELTRA_TESTS_WILSON_LOOP_TEST_UTIL_H

#include <algorithm>
#include <vector>

#include "gauge_test_util.h"
#include "zam.h"

namespace wilsonloop {

using gaugetest::Cx;
using gaugetest::M3;

struct Step {
  int dir, sign;
};
typedef std::vector<Step> Path;

class Reference {
 public:
  explicit Reference(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
    for (int mu = 0; mu < 4; ++mu) links_[mu] = gaugetest::gatherAll(u[mu]);
    L_ = ZAM::Layout::lattSize();
  }

  // The product of the links of a path from x; x moves to its end.
  M3 path(int* x, const Path& p) const {
    M3 m = gaugetest::unitM();
    for (const Step& s : p) {
      if (s.sign > 0) {
        m = m * links_[s.dir][gaugetest::lexOf(x)];
        ++x[s.dir];
      } else {
        --x[s.dir];
        m = m * dag(links_[s.dir][gaugetest::lexOf(x)]);
      }
    }
    return m;
  }

  // The block of paths (equal weights) repeated n times from x.
  M3 blocks(int* x, const std::vector<Path>& paths, int n) const {
    M3 m = gaugetest::unitM();
    for (int k = 0; k < n; ++k) {
      M3 b = gaugetest::zeroM();
      int end[4];
      for (const Path& p : paths) {
        std::copy(x, x + 4, end);
        b = b + path(end, p);
      }
      m = m * (Cx(1.0L / paths.size()) * b);
      std::copy(end, end + 4, x);
    }
    return m;
  }

  // Mean over sites of Re tr / 3 of the loop: n blocks from x, T links
  // along tau, the blocks back, T links back.
  long double loop(const std::vector<Path>& paths, int n, int tau, int T) const {
    long double total = 0;
    const int vol = L_[0] * L_[1] * L_[2] * L_[3];
    for (int lex = 0; lex < vol; ++lex) {
      int x[4];
      gaugetest::coordsOfLex(lex, x);
      int y[4];
      std::copy(x, x + 4, y);
      const M3 s = blocks(y, paths, n);  // y is now x + d
      const M3 far = path(y, Path(T, Step{tau, +1}));
      int z[4];
      std::copy(x, x + 4, z);
      const M3 near = path(z, Path(T, Step{tau, +1}));  // z is now x + T tau
      const M3 back = blocks(z, paths, n);
      total += tr(s * far * dag(back) * dag(near)).real() / 3;
    }
    return total / vol;
  }

 private:
  std::vector<M3> links_[4];
  ZAM::multi1d<int> L_;
};

}  // namespace wilsonloop

#endif

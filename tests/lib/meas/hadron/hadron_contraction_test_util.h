// Helpers of the hadron contraction tests on a 4^3 x 8 lattice: the fixture
// with its fields and the second route through the data-parallel layer's
// generic expressions that the contractions are checked against.
#ifndef VELTRA_TESTS_HADRON_CONTRACTION_TEST_UTIL_H
#define VELTRA_TESTS_HADRON_CONTRACTION_TEST_UTIL_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "hadron_test_util.h"
#include "meas/hadron/barspinmat_w.h"
#include "solver_test_util.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace hadroncontractiontest {

using hadrontest::Cd;
using hadrontest::Dense;
using hadrontest::Table;
using hadrontest::value;
using ZAM::LatticeComplex;
using ZAM::LatticePropagator;
using ZAM::multi1d;
using Veltra::SftMom;
namespace BSM = Veltra::BaryonSpinMats;

class Hadrons : public ::testing::Test, public linoptest::Lattice {
 protected:
  const int Lt = 8;
  const int Vs = 64;
};

inline multi1d<int> coords(int x, int y, int z, int t) {
  multi1d<int> c(4);
  c[0] = x;
  c[1] = y;
  c[2] = z;
  c[3] = t;
  return c;
}

// ---- Baryon spin matrices ------------------------------------------------------------------

// Entries row by row, rows separated by "|": 0, 1, -1, i, -i, and the same
// over 2.
inline Dense parseEntries(const std::string& text) {
  std::istringstream is(text);
  Dense m{};
  int r = 0, c = 0;
  std::string tok;
  while (is >> tok) {
    if (tok == "|") {
      ++r;
      c = 0;
      continue;
    }
    double scale = 1;
    if (tok.size() > 2 && tok.substr(tok.size() - 2) == "/2") {
      scale = 0.5;
      tok = tok.substr(0, tok.size() - 2);
    }
    Cd v;
    if (tok == "i") v = Cd(0, 1);
    else if (tok == "-i") v = Cd(0, -1);
    else v = Cd(std::stod(tok), 0);
    m[r][c++] = scale * v;
  }
  return m;
}

inline Dense dense(const ZAM::SpinMatrix& s) {
  Dense m{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      const auto& z = s.elem().elem(r, c).elem();
      m[r][c] = Cd(z.real(), z.imag());
    }
  return m;
}

// The correlators of a group written by mesons2 or barhqlq: entry
// [n][p][k] of `corr` below group/elem[n+1]/momenta/elem[p+1].
inline std::vector<std::vector<std::vector<Cd>>> readGroup(ZAM::XMLBufferWriter& w,
                                                           const std::string& group,
                                                           const std::string& corr, int n,
                                                           int nmom, int nt) {
  ZAM::XMLReader r(w);
  std::vector<std::vector<std::vector<Cd>>> out(n, std::vector<std::vector<Cd>>(nmom));
  for (int c = 0; c < n; ++c)
    for (int p = 0; p < nmom; ++p) {
      const std::string base = "/root/" + group + "/elem[" + std::to_string(c + 1) +
                               "]/momenta/elem[" + std::to_string(p + 1) + "]/";
      int num = -1;
      ZAM::read(r, base + "sink_mom_num", num);
      EXPECT_EQ(num, p);
      for (int k = 0; k < nt; ++k) {
        double re = 0, im = 0;
        const std::string e = base + corr + "/elem[" + std::to_string(k + 1) + "]/";
        ZAM::read(r, e + "re", re);
        ZAM::read(r, e + "im", im);
        out[c][p].push_back(Cd(re, im));
      }
    }
  return out;
}

inline bool near(Cd a, Cd b, double scale) { return std::abs(a - b) <= 1e-13 * scale; }

}  // namespace hadroncontractiontest

#endif

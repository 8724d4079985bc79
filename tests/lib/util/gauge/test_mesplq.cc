// The gauge observables (util/gauge/mesplq.h) on a 4^3 x 8 lattice, on 1
// and 4 processes, against fields of diagonal links whose plaquettes and
// Polyakov loops are known in closed form: the unit field, a gauge
// transform of it, flux through one plane, a centre phase, the sums of the
// traces and the XML block. Every value is compared with an exact or
// closed-form number, so the 1- and 4-process runs check the same thing.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <regex>
#include <string>
#include <vector>

#include "diagonal_gauge_test_util.h"
#include "util/gauge/mesplq.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;
using diaggauge::GaugeField;
using diaggauge::Plaq;
using diaggauge::cd;
using diaggauge::diagonalField;
using diaggauge::ensureLayout;
using diaggauge::kPi;
using diaggauge::measure;
using diaggauge::phases;
using diaggauge::unitField;
using xml_test::valueAt;

TEST(MesPlq, UnitFieldGivesOneEverywhere) {
  const GaugeField u = unitField();
  const Plaq p = measure(u);
  EXPECT_EQ(p.w, 1.0);
  EXPECT_EQ(p.s, 1.0);
  EXPECT_EQ(p.t, 1.0);
  EXPECT_EQ(p.link, 1.0);
  for (int mu = 0; mu < 4; ++mu)
    for (int nu = 0; nu < 4; ++nu)
      if (mu != nu) {
        EXPECT_EQ(p.plane[mu][nu], 1.0) << mu << nu;
      }

  multi1d<ZAM::Complex> loops;
  polylp(u, loops);
  ASSERT_EQ(loops.size(), 4);
  for (int mu = 0; mu < 4; ++mu) {
    EXPECT_EQ(realPart(loops[mu]), 1.0);
    EXPECT_EQ(imagPart(loops[mu]), 0.0);
  }
}

// A gauge transform g(x) g(x+mu)^+ of the unit field has non-trivial links
// but the plaquettes and Polyakov loops of the unit field: this holds only
// when the shifts take x + mu for FORWARD and the products run in the order
// of a closed path.
TEST(MesPlq, GaugeTransformedUnitFieldKeepsPlaquettesAndLoops) {
  ensureLayout();
  auto g = [](const int* x) {
    const double a = 0.7 * x[0] + 1.3 * x[1] * x[1] + 0.4 * x[2] + 0.9 * x[3] * x[0];
    const double b = 0.2 * x[3] + 2.1 * x[1] + 0.5 * x[2] * x[3];
    return phases(a, b);
  };
  const multi1d<int> L = ZAM::Layout::lattSize();
  const GaugeField u = diagonalField([&](int mu, const int* x) {
    int y[4] = {x[0], x[1], x[2], x[3]};
    y[mu] = (y[mu] + 1) % L[mu];
    std::vector<cd> gx = g(x), gy = g(y), d(3);
    for (int c = 0; c < 3; ++c) d[c] = gx[c] * std::conj(gy[c]);
    return d;
  });
  const Plaq p = measure(u);
  EXPECT_NEAR(p.w, 1.0, 1e-13);
  EXPECT_NEAR(p.s, 1.0, 1e-13);
  EXPECT_NEAR(p.t, 1.0, 1e-13);
  EXPECT_LT(p.link, 0.9);  // the links themselves are far from 1

  multi1d<ZAM::Complex> loops;
  polylp(u, loops);
  for (int mu = 0; mu < 4; ++mu) {
    EXPECT_NEAR(realPart(loops[mu]), 1.0, 1e-13) << mu;
    EXPECT_NEAR(imagPart(loops[mu]), 0.0, 1e-13) << mu;
  }
}

// A constant abelian flux b through one plane (mu, nu): U_mu(x) =
// diag(e^{i b x_nu}, e^{-i b x_nu}, 1) with b L_nu a multiple of 2 pi, all
// other links 1. Every plaquette of that plane is then (1 + 2 cos b) / 3 and
// all other planes are 1, so the plane table, the three means and the link
// are known exactly.
TEST(MesPlq, FluxThroughOnePlaneLandsInThatPlaneOnly) {
  ensureLayout();
  const multi1d<int> L = ZAM::Layout::lattSize();
  for (int mu = 0; mu < 4; ++mu) {
    for (int nu = 0; nu < 4; ++nu) {
      if (mu == nu) continue;
      const double b = 2.0 * kPi / L[nu];
      const GaugeField u = diagonalField([&](int dir, const int* x) {
        if (dir != mu) return std::vector<cd>{1.0, 1.0, 1.0};
        return phases(b * x[nu], -b * x[nu]);
      });
      const Plaq p = measure(u);
      const double flux = (1.0 + 2.0 * std::cos(b)) / 3.0;
      for (int a = 0; a < 4; ++a) {
        for (int c = 0; c < 4; ++c) {
          if (a == c) continue;
          const bool in_plane = (a == mu && c == nu) || (a == nu && c == mu);
          EXPECT_NEAR(p.plane[a][c], in_plane ? flux : 1.0, 1e-14) << mu << nu << a << c;
          EXPECT_EQ(p.plane[a][c], p.plane[c][a]);
        }
      }
      const bool temporal = (mu == 3 || nu == 3);
      EXPECT_NEAR(p.w, (5.0 + flux) / 6.0, 1e-14);
      EXPECT_NEAR(p.s, temporal ? 1.0 : (2.0 + flux) / 3.0, 1e-14) << mu << nu;
      EXPECT_NEAR(p.t, temporal ? (2.0 + flux) / 3.0 : 1.0, 1e-14) << mu << nu;

      // Link: the average over x_nu of (1 + 2 cos(b x_nu)) / 3 is 1/3.
      EXPECT_NEAR(p.link, (3.0 + 1.0 / 3.0) / 4.0, 1e-14);
    }
  }
}

// Links of direction mu all z = exp(2 pi i / 3) times 1 (a centre element):
// every plaquette stays 1, the loop of mu is z^L_mu, the others 1.
TEST(MesPlq, CentrePhaseShowsOnlyInItsPolyakovLoop) {
  ensureLayout();
  const multi1d<int> L = ZAM::Layout::lattSize();
  const cd z = std::polar(1.0, 2.0 * kPi / 3.0);
  for (int mu : {0, 3}) {
    const GaugeField u = diagonalField([&](int dir, const int*) {
      return dir == mu ? std::vector<cd>{z, z, z} : std::vector<cd>{1.0, 1.0, 1.0};
    });
    const Plaq p = measure(u);
    EXPECT_NEAR(p.w, 1.0, 1e-14);
    EXPECT_NEAR(p.link, (3.0 + z.real()) / 4.0, 1e-14);
    multi1d<ZAM::Complex> loops;
    polylp(u, loops);
    const cd expect = std::pow(z, L[mu]);
    for (int d = 0; d < 4; ++d) {
      const cd e = (d == mu) ? expect : cd(1.0);
      EXPECT_NEAR(realPart(loops[d]), e.real(), 1e-13) << mu << d;
      EXPECT_NEAR(imagPart(loops[d]), e.imag(), 1e-13) << mu << d;
    }
  }
}

// Every value is a data-parallel sum of a trace: each plane's sum, the link
// sums added direction by direction, the Polyakov-loop sum, bit for bit (so
// the rounding is that of the layer's sums on any node count).
TEST(MesPlq, ValuesAreTheSumsOfTheTraces) {
  ensureLayout();
  const GaugeField u = diagonalField([](int mu, const int* x) {
    const double a = 0.37 * (mu + 1) * x[0] + 0.91 * x[1] * x[2] + 0.13 * x[3] * (mu + 2);
    return phases(a, 1.7 * a + 0.29 * x[2] * x[3] + 0.61 * mu);
  });
  auto trSum = [](const LatticeColorMatrix& m) {
    return ZAM::sum(real(trace(m))).elem().elem().elem().elem();
  };
  const double vol = ZAM::Layout::vol();
  const Plaq p = measure(u);
  for (int mu = 1; mu < 4; ++mu) {
    for (int nu = 0; nu < mu; ++nu) {
      LatticeColorMatrix plaq = u[mu] * ZAM::shift(u[nu], ZAM::FORWARD, mu);
      plaq = plaq * adj(ZAM::shift(u[mu], ZAM::FORWARD, nu));
      plaq = plaq * adj(u[nu]);
      EXPECT_EQ(p.plane[mu][nu], trSum(plaq) / (3.0 * vol)) << mu << nu;
    }
  }
  double link = 0.0;
  for (int mu = 0; mu < 4; ++mu) link += trSum(u[mu]);
  EXPECT_EQ(p.link, link / (12.0 * vol));

  LatticeColorMatrix line = u[1];
  for (int n = 1; n < ZAM::Layout::lattSize()[1]; ++n) {
    LatticeColorMatrix moved = ZAM::shift(line, ZAM::FORWARD, 1);
    line = u[1] * moved;
  }
  ZAM::Complex loop;
  polylp(u, loop, 1);
  const ZAM::Complex tr = ZAM::sum(trace(line));
  EXPECT_EQ(realPart(loop), realPart(tr) * (1.0 / (3.0 * vol)));
  EXPECT_EQ(imagPart(loop), imagPart(tr) * (1.0 / (3.0 * vol)));
}

TEST(MesPlq, XmlBlockHoldsTheValuesInOrder) {
  ensureLayout();
  const multi1d<int> L = ZAM::Layout::lattSize();
  const double b = 2.0 * kPi / L[3];
  const GaugeField u = diagonalField([&](int dir, const int* x) {
    return dir == 2 ? phases(b * x[3], -b * x[3]) : std::vector<cd>{1.0, 1.0, 1.0};
  });
  XMLBufferWriter out;
  MesPlq(out, "Observables", u);
  const double flux = (1.0 + 2.0 * std::cos(b)) / 3.0;
  EXPECT_NEAR(valueAt<double>(out, "/Observables/plane_23_plaq"), flux, 1e-14);
  EXPECT_NEAR(valueAt<double>(out, "/Observables/plane_03_plaq"), 1.0, 1e-14);
  EXPECT_NEAR(valueAt<double>(out, "/Observables/t_plaq"), (2.0 + flux) / 3.0, 1e-14);
  EXPECT_NEAR(valueAt<double>(out, "/Observables/pollp/elem[1]/re"), 1.0, 1e-14);
  // Direction 2: the L_2 = 4 links of a line multiply to diag(e^{i pi x_3},
  // e^{-i pi x_3}, 1), whose trace / 3 averages to 1/3 over x_3.
  EXPECT_NEAR(valueAt<double>(out, "/Observables/pollp/elem[3]/re"), 1.0 / 3.0, 1e-14);
  EXPECT_NEAR(valueAt<double>(out, "/Observables/pollp/elem[3]/im"), 0.0, 1e-14);

  // The tag order of the block.
  const std::string text = out.printCurrentContext();
  if (ZAM::Layout::primaryNode()) {
    std::string order;
    std::regex tag("<([A-Za-z_0-9]+)>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator();
         ++it)
      if ((*it)[1] != "elem" && (*it)[1] != "re" && (*it)[1] != "im") order += (*it)[1].str() + " ";
    EXPECT_EQ(order,
              "Observables w_plaq s_plaq t_plaq plane_01_plaq plane_02_plaq plane_12_plaq "
              "plane_03_plaq plane_13_plaq plane_23_plaq link pollp ");
  }
  XMLReader r(out);
  EXPECT_EQ(r.count("/Observables/pollp/elem"), 4);
}

// The classical Schroedinger-functional start on 4 x 4 x 4 x 8, on 1 and 4
// processes: the field is the boundary field of the non-perturbative SF
// boundary condition with the default parameters, bit for bit; its
// documents; and its plaquettes and link trace against sums worked out
// here from the boundary phases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "actions/gauge/gaugebcs/schr_gaugebcs.h"
#include "init/gauge_startup.h"
#include "states_test_util.h"
#include "util/gauge/mesplq.h"

using namespace statestest;

namespace {

const long double pi = 3.141592653589793238462643383279502884L;

TEST(ClassicalSFStart, FieldAndDocuments) {
  gaugetest::ensureLayout(4, 4, 4, 8);
  Veltra::Cfg_t cfg;
  cfg.cfg_type = Veltra::CFG_TYPE_CLASSICAL_SF;
  cfg.cfg_file = "no such file";
  Gauge u;
  ZAM::XMLReader file_xml, record_xml;
  const std::string out = coutOf([&] { Veltra::gaugeStartup(file_xml, record_xml, u, cfg); });
  if (primary()) {
    EXPECT_EQ(out, "Starting up a classical Schroedinger functional config\n");
  }

  const Veltra::SchrNonPertGaugeBC bc{Veltra::SchrGaugeBCParams()};
  ASSERT_EQ(u.size(), 4);
  EXPECT_TRUE(sameBits(u, bc.SFBndFld()));

  int id = -1;
  ZAM::read(file_xml, "/gauge/id", id);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(record_xml.count("/SF_classical/*"), 3);
  double mult = 0;
  int dir = -1, extent = -1;
  ZAM::read(record_xml, "/SF_classical/SchrPhiMult", mult);
  ZAM::read(record_xml, "/SF_classical/decay_dir", dir);
  ZAM::read(record_xml, "/SF_classical/loop_extent", extent);
  EXPECT_EQ(mult, 1.0);
  EXPECT_EQ(dir, 3);
  EXPECT_EQ(extent, 1);
  // In this order.
  EXPECT_EQ(record_xml.count("/SF_classical/*[1][self::SchrPhiMult]"), 1);
  EXPECT_EQ(record_xml.count("/SF_classical/*[2][self::decay_dir]"), 1);
  EXPECT_EQ(record_xml.count("/SF_classical/*[3][self::loop_extent]"), 1);

  // The spatial links carry diag(exp(i phi_c(t))) with phi_c(t) = ((7 - t)
  // lower_c + t upper_c) / (7 * 4); time links are 1. Spatial plaquettes
  // are 1, temporal ones the mean over t of cos(phi_c(t) - phi_c(t + 1))
  // (periodic in t), the link the mean of the traces.
  const long double d = pi / 6, lower[3] = {-d, 0, d}, upper[3] = {-5 * d, 2 * d, 3 * d};
  auto phi = [&](int c, int t) { return ((7 - t) * lower[c] + t * upper[c]) / 28; };
  long double t_plaq = 0, link = 0;
  for (int t = 0; t < 8; ++t)
    for (int c = 0; c < 3; ++c) {
      t_plaq += std::cos(phi(c, t) - phi(c, (t + 1) % 8)) / 24;
      link += 3 * std::cos(phi(c, t)) / (3 * 4 * 8);
    }
  link += 0.25L;
  double w, s, tp, l;
  Veltra::MesPlq(u, w, s, tp, l);
  EXPECT_NEAR(s, 1.0, 1e-15);
  EXPECT_NEAR(tp, double(t_plaq), 1e-14);
  EXPECT_NEAR(w, double((1 + t_plaq) / 2), 1e-14);
  EXPECT_NEAR(l, double(link), 1e-14);
}

}  // namespace

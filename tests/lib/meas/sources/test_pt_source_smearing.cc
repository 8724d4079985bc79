// The point source smearing of fermions, on a 4^3 x 8 lattice, on 1 and 4
// processes: displacement with MINUS along its own link-smeared copy of the
// gauge field.
#include <gtest/gtest.h>

#include "source_test_util.h"

namespace {

using namespace sourcetest;

Veltra::Handle<Veltra::QuarkSourceSink<LatticeFermion>> fermSmearing(const std::string& text,
                                                                     const Gauge& u) {
  return Veltra::createFromGroup<Veltra::TheFermSourceSinkFactory>(
      groupOf(text, "Source", "SourceType"), "/Source", u);
}
std::string pointSmear(int version, const std::string& extra) {
  return "<Source><version>" + std::to_string(version) +
         "</version><SourceType>POINT_SOURCE</SourceType><j_decay>3</j_decay>" + extra +
         "</Source>";
}

TEST_F(Sources, PointSourceSmearingDisplacesWithMinusAlongItsOwnSmearedCopy) {
  const LatticeFermion psi = randomField<LatticeFermion>(5);
  LatticeFermion same(psi);
  (*fermSmearing(pointSmear(2, ""), u))(same);
  EXPECT_TRUE(sameBitsField(same, psi));

  Gauge w(u);
  auto smearing =
      fermSmearing(pointSmear(1, "<disp_length>1</disp_length><disp_dir>3</disp_dir>" + kStout), w);
  const Gauge keep(w);
  for (int mu = 0; mu < ZAM::Nd; ++mu) w[mu] = 1.0;  // later changes do not reach it
  LatticeFermion moved(psi);
  EXPECT_PRINTS("", (*smearing)(moved));
  LatticeFermion want(psi);
  Veltra::displacement(smearedLinks(keep, kStout), want, -1, 3);
  EXPECT_LE(maxDiff(moved, want), 1e-14);
}

}  // namespace

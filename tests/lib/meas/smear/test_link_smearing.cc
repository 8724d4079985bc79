// What every link smearing respects, on a 4^4 lattice, on 1 and 4
// processes: SU(3) output and plaquettes invariant under a gauge
// transformation of the input; and the parameter writers of every kind,
// whose text read back gives the same smearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "link_smearing_test_util.h"
#include "meas/smear/ape_link_smearing.h"
#include "meas/smear/hyp_link_smearing.h"
#include "meas/smear/no_link_smearing.h"
#include "meas/smear/stout_link_smearing.h"
#include "util/gauge/reunit.h"
#include "zam_xmlio.h"

using namespace gaugetest;
using namespace smeartest;
using ZAM::LatticeColorMatrix;

namespace {

// Every kind with a direction left out or none: the links are SU(3), really
// smeared, and the plaquettes of the smeared field do not change when the
// input is gauge transformed. The SU(2)-subgroup sweeps of the APE and HYP
// projections are not gauge covariant themselves, only their converged
// result is; run to the end of their convergence, they leave differences
// near 1e-8, far below those of a staple of the wrong orientation (1e-2 and
// more). Stout smearing is covariant to rounding.
TEST_F(LinkSmearingTest, SmearedFieldsAreSU3AndTheirPlaquettesGaugeInvariant) {
  const std::string tight = "<BlkMax>400</BlkMax><BlkAccu>1e-15</BlkAccu>";
  struct Case {
    std::string group;
    double tol;
  };
  const std::vector<Case> cases = {
      {ape("<version>2</version>" + tight +
           "<link_smear_num>2</link_smear_num><link_smear_fact>2.5</link_smear_fact>"
           "<no_smear_dir>-1</no_smear_dir>"),
       1e-7},
      {ape("<version>2</version>" + tight +
           "<link_smear_num>1</link_smear_num><link_smear_fact>1.5</link_smear_fact>"
           "<no_smear_dir>3</no_smear_dir>"),
       1e-7},
      {hyp("<version>5</version><num_smear>1</num_smear><no_smear_dir>-1</no_smear_dir>" + tight +
           kHypWeights),
       1e-7},
      {hyp("<version>5</version><num_smear>2</num_smear><no_smear_dir>2</no_smear_dir>" + tight +
           kHypWeights),
       1e-7},
      {stout("<version>2</version><no_smear_dir>-1</no_smear_dir><link_smear_num>3"
             "</link_smear_num><link_smear_fact>0.1</link_smear_fact>"),
       1e-13},
      {stout("<version>3</version><smear_dirs>1 0 1 1</smear_dirs>"
             "<link_smear_num>2</link_smear_num><link_smear_fact>0.15</link_smear_fact>"),
       1e-13},
  };
  const LatticeColorMatrix g = fieldFrom(37, randomSU3);
  const std::vector<double> before = planes(u);
  for (const Case& c : cases) {
    const Gauge v = smeared(c.group, u);
    EXPECT_LE(su3Deviation(v), 1e-13) << c.group;
    Veltra::unitarityCheck(v);  // ends the job otherwise
    const std::vector<double> p = planes(v), q = planes(smeared(c.group, transformed(u, g)));
    double moved = 0.0;
    for (size_t k = 0; k < p.size(); ++k) {
      EXPECT_NEAR(q[k], p[k], c.tol) << c.group << " plane " << k;
      moved = std::max(moved, std::fabs(p[k] - before[k]));
    }
    EXPECT_GT(moved, 1e-2) << c.group;  // really smeared
  }
}

// The record of kind P read from the group in r, written back into w.
template <class P>
void writeBack(ZAM::XMLReader& r, ZAM::XMLBufferWriter& w) {
  write(w, "LinkSmearing", Veltra::readRecord<P>(r, "/LinkSmearing"));
}

// Each writer's version and tags in order, and what it writes read back as
// a group of its kind gives the same smearing.
TEST_F(LinkSmearingTest, WritersWriteTheirVersionAndReadBack) {
  struct Case {
    std::string group, tags;
  };
  const std::vector<Case> cases = {
      {ape("<link_smear_num>1</link_smear_num><link_smear_fact>2.5</link_smear_fact>"
           "<no_smear_dir>2</no_smear_dir>"),
       "version=2 LinkSmearingType=APE_SMEAR link_smear_num=1 link_smear_fact=2.5 "
       "no_smear_dir=2 BlkMax=100 BlkAccu=1e-05 "},
      {hyp("<version>3</version><num_smear>1</num_smear>" + kHypWeights),
       "version=5 LinkSmearingType=HYP_SMEAR alpha1=0.75 alpha2=0.6 alpha3=0.3 num_smear=1 "
       "no_smear_dir=-1 BlkMax=100 BlkAccu=1e-05 "},
      {stout("<no_smear_dir>1</no_smear_dir><link_smear_num>1</link_smear_num>"
             "<link_smear_fact>0.125</link_smear_fact>"),
       "version=3 LinkSmearingType=STOUT_SMEAR link_smear_num=1 link_smear_fact=0.125 "
       "smear_dirs=1 0 1 1 "},
      {group("<LinkSmearingType>NONE</LinkSmearingType>"), "version=1 LinkSmearingType=NONE "},
  };
  for (const Case& c : cases) {
    std::istringstream is(c.group);
    ZAM::XMLReader r(is);
    std::string type;
    ZAM::read(r, "/LinkSmearing/LinkSmearingType", type);
    ZAM::XMLBufferWriter w;
    if (type == "APE_SMEAR") writeBack<Veltra::APELinkSmearingEnv::Params>(r, w);
    if (type == "HYP_SMEAR") writeBack<Veltra::HypLinkSmearingEnv::Params>(r, w);
    if (type == "STOUT_SMEAR") writeBack<Veltra::StoutLinkSmearingEnv::Params>(r, w);
    if (type == "NONE") writeBack<Veltra::NoLinkSmearingEnv::Params>(r, w);

    const std::string text = w.printCurrentContext();
    std::string tags;
    const std::regex element("<([A-Za-z_0-9]+)>([^<]*)</\\1>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), element);
         it != std::sregex_iterator(); ++it)
      tags += (*it)[1].str() + "=" + (*it)[2].str() + " ";
    if (ZAM::Layout::primaryNode()) {
      EXPECT_EQ(tags, c.tags);
    }

    const Gauge v = smeared(c.group, u), v2 = smeared(text, u);
    for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameField(v[mu], v2[mu])) << type << mu;
  }
}

}  // namespace

// The wall, random Z2 wall and partial wall sources and the shell source
// smearing of fermions, on a 4^3 x 8 lattice, on 1 and 4 processes: the
// slices they fill (the time-slice norms of the wall at t = 7, the Z2
// entries and the seed that reproduces them), the partial wall against the
// wall and the point source, the order of the shell smearing, their
// writers, and the aggregates' keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meas/smear/displacement.h"
#include "meas/smear/gaus_smear.h"
#include "meas/smear/quark_source_sink.h"
#include "meas/sources/partial_wall_source_const.h"
#include "meas/sources/rand_z2_wall_source_const.h"
#include "meas/sources/sh_source_smearing.h"
#include "meas/sources/source_const_aggregate.h"
#include "meas/sources/source_construction.h"
#include "meas/sources/source_smearing_aggregate.h"
#include "meas/sources/wall_source_const.h"
#include "quark_test_util.h"
#include "util/ft/sftmom.h"
#include "zam_xmlio.h"

using namespace gaugetest;
using namespace quarktest;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;

namespace {

// Each test runs in a new fixture with its own field, so a test can't see what another one did to
// its members. The registries are shared by the whole program.
class WallSources : public ::testing::Test, public QuarkLattice {
 protected:
  // The helpers below look their objects up by key in the factories, so registration must come
  // before the test body. It is repeated for each test, which relies on a second registration
  // being harmless.
  void SetUp() override {
    Veltra::QuarkSourceConstructionEnv::registerAll();
    Veltra::QuarkSourceSmearingEnv::registerAll();
  }
  // Base classes are built before members, so the QuarkLattice part exists when this field is
  // made, and the initialiser lets the field be const.
  const Gauge u = gaugeFrom(13, randomSU3);
};

// Follows the path a job input takes: the text becomes a group, its SourceType picks the
// constructor from the factory, and the object made is applied to the gauge field. The object ends
// with the expression, while the propagator is returned by value.
LatticePropagator source(const std::string& text, const Gauge& u) {
  return (*Veltra::createFromGroup<Veltra::ThePropSourceConstructionFactory>(
      groupOf(text, "Source", "SourceType"), "/Source"))(u);
}
// One record shape serves both WALL_SOURCE and RAND_Z2_WALL_SOURCE. It holds no ran_seed, which
// the two Z2 tests depend on.
std::string wall(const std::string& key, int j_decay, int t) {
  return "<Source><version>1</version><SourceType>" + key + "</SourceType><j_decay>" +
         std::to_string(j_decay) + "</j_decay><t_source>" + std::to_string(t) +
         "</t_source></Source>";
}
// The pairs are (direction, coordinate) and keep their order in the list: {{1, 2}} gives one elem
// with dir 1 and coord 2. An empty argument still writes the FixedDirs tag, with nothing in it.
std::string partial(const std::vector<std::pair<int, int>>& dirs) {
  std::string e;
  for (const auto& d : dirs)
    e += "<elem><dir>" + std::to_string(d.first) + "</dir><coord>" + std::to_string(d.second) +
         "</coord></elem>";
  return "<Source><version>1</version><SourceType>PARTIAL_WALL_SOURCE</SourceType><FixedDirs>" + e +
         "</FixedDirs></Source>";
}

// The words of a propagator site: spin row, spin column, colour row,
// colour column, real/imaginary part.
struct Word {
  int sr, sc, cr, cc, im;
};
// Inverts k = 72 sr + 18 sc + 6 cr + 2 cc + im for k from 0 to 287. For example k = 98 gives 98 /
// 72 = 1, 5 % 4 = 1, 16 % 3 = 1, 49 % 3 = 1 and 0: the real part of the entry diagonal in spin 1
// and colour 1.
Word word(int k) { return {k / 72, (k / 18) % 4, (k / 6) % 3, (k / 2) % 3, k % 2}; }
// Ignores im, so it accepts both the real and the imaginary word of the twelve diagonal entries.
// Callers that expect a real matrix must test im as well.
bool diagonal(const Word& w) { return w.sr == w.sc && w.cr == w.cc; }

// The unit matrix where inside(x), zero elsewhere.
bool unitWhere(const LatticePropagator& p,
               const std::function<bool(const std::vector<int>&)>& inside) {
  return everyWord(p, [&](const std::vector<int>& x, int k, double v) {
    const Word w = word(k);
    // The comparison is exact, so a rounded 1 fails, and every off-diagonal or imaginary word has
    // to be zero even inside the region.
    return v == (inside(x) && diagonal(w) && !w.im ? 1.0 : 0.0);
  });
}

// ---- wall ----------------------------------------------------------------------------------

TEST_F(WallSources, WallSourceAtTheLastTimeSlice) {
  LatticePropagator p;
  // Time slices run from 0 to 7, so 7 is the upper edge of the range. The assignment sits inside
  // the macro so that the printed line is checked while p stays available below.
  EXPECT_PRINTS("Wall source\n", p = source(wall("WALL_SOURCE", 3, 7), u));
  EXPECT_TRUE(unitWhere(p, [](const std::vector<int>& x) { return x[3] == 7; }));
  // The time-slice correlator of the source: seven zeros, then 768.
  const Veltra::SftMom slices(0, true, 3);
  // A slice has 4^3 = 64 sites with twelve unit entries each, so its squared norm is 64 * 12 =
  // 768. Sums of such small whole numbers are exact in double, which permits the equality tests.
  const ZAM::multi1d<ZAM::Real> corr = ZAM::sumMulti(localNorm2(p), slices.timeSliceSet());
  // Stops the test on a wrong size, since the loop below indexes all eight slices.
  ASSERT_EQ(corr.size(), 8);
  for (int t = 0; t < 8; ++t) EXPECT_EQ(toDouble(corr[t]), t == 7 ? 768.0 : 0.0) << t;
  const ZAM::Complex tr = ZAM::sum(trace(p));
  // The trace gives 768 again, but unlike the norm it would change if entries had a wrong sign or
  // phase.
  EXPECT_EQ(tr.elem().elem().elem().real(), 768.0);
  // The gauge field plays no part.
  EXPECT_TRUE(sameBitsField(source(wall("WALL_SOURCE", 3, 7), unitGauge()), p));
}

// Direction 1 and slice 2 are different numbers, so exchanging the two fields on reading or
// writing would show.
TEST_F(WallSources, WallParamsWriteWhatTheyRead) {
  std::istringstream is(wall("WALL_SOURCE", 1, 2));
  ZAM::XMLReader xml(is);
  const auto p = Veltra::readRecord<Veltra::WallQuarkSourceConstEnv::Params>(xml, "/Source");
  ZAM::XMLBufferWriter out;
  Veltra::WallQuarkSourceConstEnv::write(out, "Source", p);
  if (ZAM::Layout::primaryNode()) {
    // The text read in had a SourceType tag; the writer leaves it out and gives the version and
    // the two parameters in this order.
    EXPECT_EQ(out.printCurrentContext(),
              "\n<Source>\n  <version>1</version>\n  <j_decay>1</j_decay>\n"
              "  <t_source>2</t_source>\n</Source>");
  }
}

// ---- random Z2 wall ------------------------------------------------------------------------

TEST_F(WallSources, Z2WallEntriesAndTheSeedThatReproducesThem) {
  std::istringstream is(wall("RAND_Z2_WALL_SOURCE", 2, 3));
  ZAM::XMLReader xml(is);
  // The parameters are read here instead of through source() because the test needs
  // params.ran_seed afterwards to rewind the generator.
  const auto params =
      Veltra::readRecord<Veltra::RandZ2WallQuarkSourceConstEnv::Params>(xml, "/Source");
  const Veltra::RandZ2WallQuarkSourceConstEnv::SourceConst make(params);

  // The expected log is the heading, then for each colour one line followed by its four spin
  // lines: 1 + 3 * 5 = 16 lines.
  std::string lines = "Rand Z2 Wall source\n";
  for (int c = 0; c < 3; ++c) {
    lines += "color = " + std::to_string(c) + "\n";
    for (int s = 0; s < 4; ++s) lines += "spin = " + std::to_string(s) + "\n";
  }
  LatticePropagator a;
  EXPECT_PRINTS(lines, a = make(u));
  // This is 1 / sqrt(2) as a double. The words are compared with it exactly, so the source must
  // arrive at the same double.
  const double r = 0.7071067811865476;
  // On the wall the twelve diagonal entries hold one number (+-r +- i r).
  EXPECT_TRUE(everyWord(a, [&](const std::vector<int>& x, int k, double v) {
    const Word w = word(k);
    // The record has j_decay 2 and t_source 3, so the wall is the slice x[2] == 3 and its sites
    // run over directions 0, 1 and 3.
    if (x[2] != 3 || !diagonal(w)) return v == 0.0;
    return v == r || v == -r;
  }));
  // The check above lets each word choose its own sign; this one ties them together. word(k).im is
  // 0 or 1, so real parts are compared with word 0 and imaginary parts with word 1 of the same
  // site. Off the wall all words are zero and it holds as well.
  EXPECT_TRUE(maxOverSites([&](int i) {
                const double* w = wordsAt(a, i);
                for (int k = 0; k < wordsOf<LatticePropagator::Subtype_t>(); ++k)
                  if (diagonal(word(k)) && w[k] != w[word(k).im]) return 1.0;
                return 0.0;
              }) == 0.0);
  // Each diagonal entry has squared modulus 1/2 + 1/2 = 1, and the slice has 4 * 4 * 8 = 128
  // sites. The square of r is rounded, hence the comparison within a few units in the last place.
  EXPECT_DOUBLE_EQ(norm2Of(a), 12.0 * 128);

  // The next source differs; the seed of the record brings the first back.
  const LatticePropagator b = make(u);
  // One flipped sign changes a word by 2r, about 1.41, so a bound of 1 is passed as soon as a
  // single sign differs.
  EXPECT_GT(maxDiff(a, b), 1.0);
  // The generator's state is global and moves on with each source. This works because ran_seed is
  // the state at which the first source began, so nothing may draw numbers between reading the
  // record and the first make(u).
  ZAM::RNG::setrn(params.ran_seed);
  EXPECT_TRUE(sameBitsField(make(u), a));
}

TEST_F(WallSources, Z2WallParamsWriteTheirSeed) {
  ZAM::Seed s;
  s = 1234;
  // Sets the generator to a known state before the record is read. As the record names no seed,
  // the one written out must come from the generator.
  ZAM::RNG::setrn(s);
  std::istringstream is(wall("RAND_Z2_WALL_SOURCE", 3, 0));
  ZAM::XMLReader xml(is);
  const auto p = Veltra::readRecord<Veltra::RandZ2WallQuarkSourceConstEnv::Params>(xml, "/Source");
  ZAM::XMLBufferWriter out;
  Veltra::RandZ2WallQuarkSourceConstEnv::write(out, "Source", p);
  std::istringstream back(out.str());
  ZAM::XMLReader again(back);
  ZAM::Seed seed;
  // The starting values differ from those expected, so a read that left a variable untouched would
  // be noticed.
  int version = 0, j_decay = -1, t = -1;
  ZAM::read(again, "/Source/version", version);
  ZAM::read(again, "/Source/ran_seed", seed);
  ZAM::read(again, "/Source/j_decay", j_decay);
  ZAM::read(again, "/Source/t_source", t);
  EXPECT_EQ(version, 1);
  EXPECT_TRUE(ZAM::toBool(seed == s));
  EXPECT_EQ(j_decay, 3);
  EXPECT_EQ(t, 0);
}

// ---- partial wall --------------------------------------------------------------------------

TEST_F(WallSources, PartialWallAgainstTheWallAndThePoint) {
  LatticePropagator p;
  // With no direction fixed there is no restriction on the sites, and the unit matrix fills the
  // whole lattice.
  EXPECT_PRINTS("Partial Wall source\n", p = source(partial({}), u));
  EXPECT_TRUE(unitWhere(p, [](const std::vector<int>&) { return true; }));
  // Fixing the single direction 1 at 2 must give the same bits as a wall with j_decay 1 and
  // t_source 2.
  EXPECT_TRUE(sameBitsField(source(partial({{1, 2}}), u), source(wall("WALL_SOURCE", 1, 2), u)));
  // All four directions are fixed, listed out of order, which leaves one site. Sorted by direction
  // the coordinates are 1, 2, 3, 6, so taking them by list position would miss the point.
  EXPECT_TRUE(unitWhere(source(partial({{3, 6}, {0, 1}, {2, 3}, {1, 2}}), u),
                        [](const std::vector<int>& x) {
                          return x == std::vector<int>{1, 2, 3, 6};
                        }));
  // A direction fixed twice is refused when the list is read (the probe
  // cases partial-dir-twice and partial-dir-repeated).
}

TEST_F(WallSources, PartialWallParamsWriteWhatTheyRead) {
  // Direction 3 comes before direction 1 so that the checks below see whether the list order
  // survives the round trip.
  std::istringstream is(partial({{3, 5}, {1, 0}}));
  ZAM::XMLReader xml(is);
  const auto p = Veltra::readRecord<Veltra::PartialWallQuarkSourceConstEnv::Params>(xml, "/Source");
  ZAM::XMLBufferWriter out;
  Veltra::PartialWallQuarkSourceConstEnv::write(out, "Source", p);
  std::istringstream back(out.str());
  ZAM::XMLReader again(back);
  const auto q =
      Veltra::readRecord<Veltra::PartialWallQuarkSourceConstEnv::Params>(again, "/Source");
  ASSERT_EQ(q.FixedDirs.size(), 2);
  EXPECT_EQ(q.FixedDirs[0].dir, 3);
  EXPECT_EQ(q.FixedDirs[0].coord, 5);
  EXPECT_EQ(q.FixedDirs[1].dir, 1);
  EXPECT_EQ(q.FixedDirs[1].coord, 0);
}

// ---- shell source smearing -----------------------------------------------------------------

const std::string kGauss =
    "<SmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>1.5</wvf_param>"
    "<wvfIntPar>2</wvfIntPar><no_smear_dir>3</no_smear_dir></SmearingParam>";
// The root tag is LinkSmearing, so the same text serves as a part of a source record and alone as
// the group given to linkSmear.
const std::string kStout =
    "<LinkSmearing><LinkSmearingType>STOUT_SMEAR</LinkSmearingType><version>2</version>"
    "<link_smear_num>1</link_smear_num><link_smear_fact>0.15</link_smear_fact>"
    "<no_smear_dir>3</no_smear_dir></LinkSmearing>";
// The body goes between SourceType and j_decay, and each test chooses the groups that suit the
// version it asks for.
std::string shellSmear(int version, const std::string& body) {
  return "<Source><version>" + std::to_string(version) +
         "</version><SourceType>SHELL_SOURCE</SourceType>" + body + "<j_decay>3</j_decay></Source>";
}
Veltra::ShellQuarkSourceSmearingEnv::Params shellParams(const std::string& text) {
  std::istringstream is(text);
  ZAM::XMLReader xml(is);
  return Veltra::readRecord<Veltra::ShellQuarkSourceSmearingEnv::Params>(xml, "/Source");
}
// The factory takes the gauge field when the object is made, and the object then changes a fermion
// in place. The copy keeps the caller's psi intact for further comparisons.
LatticeFermion shellSmeared(const std::string& text, const Gauge& u, const LatticeFermion& psi) {
  LatticeFermion out(psi);
  (*Veltra::createFromGroup<Veltra::TheFermSourceSinkFactory>(groupOf(text, "Source", "SourceType"),
                                                              "/Source", u))(out);
  return out;
}

TEST_F(WallSources, ShellSmearingGroupsByVersion) {
  const auto v1 = shellParams(shellSmear(1, kGauss));
  EXPECT_EQ(v1.displacement_group.id, "SIMPLE_DISPLACEMENT");
  EXPECT_TRUE(v1.quark_smear_lastP);
  const auto v1b =
      shellParams(shellSmear(1, "<disp_length>2</disp_length><disp_dir>1</disp_dir>" + kGauss));
  // Version 1 gives the length and direction as bare tags. The reader turns them into a
  // Displacement group, whose stored text is parsed here to see that the numbers arrived.
  std::istringstream is(v1b.displacement_group.xml);
  ZAM::XMLReader d(is);
  int length = 0, dir = 0;
  ZAM::read(d, "/Displacement/disp_length", length);
  ZAM::read(d, "/Displacement/disp_dir", dir);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(dir, 1);
  // In version 2 the flag in the text has no effect: false is given and true is kept. Version 3
  // below is the one that reads it.
  const auto v2 =
      shellParams(shellSmear(2, "<quark_smear_lastP>false</quark_smear_lastP>" + kGauss));
  EXPECT_EQ(v2.displacement_group.id, "NONE");
  EXPECT_TRUE(v2.quark_smear_lastP);
  EXPECT_EQ(v2.link_smearing_group.id, "NONE");
  EXPECT_FALSE(shellParams(shellSmear(3, "<quark_smear_lastP>false</quark_smear_lastP>" + kGauss))
                   .quark_smear_lastP);
}

// lastP true displaces (MINUS) first and smears last; false the other way;
// the object is the same for every field it is applied to.
TEST_F(WallSources, ShellSmearingOrderAlongTheSmearedCopy) {
  // The expected fields are computed by hand on a smeared copy, while the factory object gets the
  // unsmeared u and must do the link smearing itself.
  Gauge v(u);
  Veltra::linkSmear(v, groupOf(kStout, "LinkSmearing", "LinkSmearingType"));
  const LatticeFermion psi = randomField<LatticeFermion>(21);
  const std::string disp =
      "<Displacement><DisplacementType>SIMPLE_DISPLACEMENT</DisplacementType>"
      "<disp_length>1</disp_length><disp_dir>2</disp_dir></Displacement>";
  LatticeFermion last(psi);
  // The record below has disp_length 1, and a source displaces in the MINUS sense, so the matching
  // direct call uses length -1.
  Veltra::displacement(v, last, -1, 2);
  Veltra::gausSmear(v, last, ZAM::Real(1.5), 2, 3);
  LatticeFermion first(psi);
  Veltra::gausSmear(v, first, ZAM::Real(1.5), 2, 3);
  Veltra::displacement(v, first, -1, 2);
  const std::string text =
      shellSmear(3, "<quark_smear_lastP>true</quark_smear_lastP>" + kGauss + disp + kStout);
  auto smearing = Veltra::createFromGroup<Veltra::TheFermSourceSinkFactory>(
      groupOf(text, "Source", "SourceType"), "/Source", u);
  LatticeFermion a(psi);
  // The empty expected text demands that applying the smearing prints nothing.
  EXPECT_PRINTS("", (*smearing)(a));
  EXPECT_LE(maxDiff(a, last), 1e-14);
  EXPECT_LE(maxDiff(shellSmeared(shellSmear(3, "<quark_smear_lastP>false</quark_smear_lastP>" +
                                                   kGauss + disp + kStout),
                                 u, psi),
                    first),
            1e-14);
  // Without LinkSmearing the copy is the field itself.
  LatticeFermion plain(psi);
  // A version 2 record without the optional groups has NONE for both displacement and link
  // smearing, so Gaussian smearing on u is the only step and the bits must agree.
  Veltra::gausSmear(u, plain, ZAM::Real(1.5), 2, 3);
  EXPECT_TRUE(sameBitsField(shellSmeared(shellSmear(2, kGauss), u, psi), plain));
}

TEST_F(WallSources, ShellSmearingWriterOrderWithoutDeclaration) {
  // The record is read as version 1 but written as version 3, the form that can state the
  // displacement group and the flag.
  const auto p = shellParams(shellSmear(1, kGauss));
  ZAM::XMLBufferWriter out;
  Veltra::ShellQuarkSourceSmearingEnv::write(out, "Source", p);
  if (ZAM::Layout::primaryNode()) {
    const std::string t = out.printCurrentContext();
    EXPECT_EQ(t.find("<?xml"), std::string::npos) << t;
    // A tag that is not found gives npos, the largest size_t. It would break the rising chain at
    // the next comparison, and the last tag is tested against npos separately.
    const size_t a = t.find("<version>3</version>"), b = t.find("<SourceType>SHELL_SOURCE"),
                 c = t.find("<SmearingParam>"), d = t.find("<Displacement>"),
                 e = t.find("<LinkSmearing>"), f = t.find("<j_decay>3"),
                 g = t.find("<quark_smear_lastP>true");
    EXPECT_TRUE(a < b && b < c && c < d && d < e && e < f && f < g && g != std::string::npos) << t;
  }
}

// ---- registration --------------------------------------------------------------------------

TEST_F(WallSources, AggregatesListExactlyTheirKeys) {
  // SetUp has already registered everything, so these calls check that a repeated registration
  // still reports success.
  EXPECT_TRUE(Veltra::QuarkSourceConstructionEnv::registerAll());
  EXPECT_TRUE(Veltra::QuarkSourceSmearingEnv::registerAll());
  // The lists are compared whole and in sorted order, so a newly registered source has to be added
  // here.
  EXPECT_EQ(
      Veltra::ThePropSourceConstructionFactory::Instance().keys(),
      (std::vector<std::string>{"MOMENTUM_VOLUME_SOURCE", "PARTIAL_WALL_SOURCE", "POINT_SOURCE",
                                "RAND_Z2_WALL_SOURCE", "SHELL_SOURCE", "WALL_SOURCE"}));
  EXPECT_EQ(Veltra::TheFermSourceConstructionFactory::Instance().keys(),
            (std::vector<std::string>{"RAND_DILUTE_ZN_SOURCE"}));
  // SHELL_SOURCE appears here and among the propagator sources above: the factories are separate
  // maps, and one key can stand for a different object in each.
  EXPECT_EQ(Veltra::TheFermSourceSinkFactory::Instance().keys(),
            (std::vector<std::string>{"POINT_SOURCE", "SHELL_SOURCE"}));
}

}  // namespace

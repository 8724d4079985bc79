// The driver's library parts on a 4^3 x 8 lattice, on 1 and 4 processes:
// the gauge observables against fields whose values are known in closed
// form, the Cfg group, the unit start, program information, the
// default gauge field, the measurement reader and the PLAQUETTE and
// POLYAKOV_LOOP measurements. Every value is compared with an exact or
// closed-form number, so the 1- and 4-process runs check the same thing.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/handle.h"
#include "core/named_objmap.h"
#include "init/gauge_startup.h"
#include "init/veltra_init.h"
#include "meas/inline/abs_inline_measurement.h"
#include "meas/inline/glue/inline_plaquette.h"
#include "meas/inline/glue/inline_polylp.h"
#include "meas/inline/inline_aggregate.h"
#include "meas/inline/io/default_gauge_field.h"
#include "meas/inline/make_xml_file.h"
#include "util/gauge/mesplq.h"
#include "util/info/proginfo.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_test_util.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;
// Holds one lattice of link matrices for each direction, indexed by mu. A default-constructed
// field has no directions until it is sized.
typedef multi1d<LatticeColorMatrix> GaugeField;
typedef std::complex<double> cd;
using xml_test::Captured;
using xml_test::capture;
using xml_test::openText;

namespace {

const double kPi = 3.14159265358979323846;

// The lattice of every test, made once.
void ensureLayout() { zam_test::ensureLayout({4, 4, 4, 8}); }

// A gauge field whose link U_mu(x) is the diagonal matrix of the three
// phases f(mu, x) (unitary, so the closed forms below hold exactly).
GaugeField diagonalField(const std::function<std::vector<cd>(int, const int*)>& f) {
  // Fields can't be made before the lattice exists. Tests that ask for the lattice size before
  // calling this function must call ensureLayout themselves.
  ensureLayout();
  GaugeField u(ZAM::Nd);
  const int node = ZAM::Layout::nodeNumber();
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    // The loop below writes just the three diagonal elements, so the other six must be cleared
    // first.
    u[mu] = 0.0;
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      int x[4];
      // Gives the coordinates on the whole lattice of a site held by this process, so f describes
      // the same field however many processes share it.
      ZAM::Layout::siteCoordsOf(node, i, x);
      const std::vector<cd> d = f(mu, x);
      auto& m = u[mu].elem(i).elem();
      for (int c = 0; c < 3; ++c) m.elem(c, c) = ZAM::RComplex<double>(d[c].real(), d[c].imag());
    }
  }
  return u;
}

// The third angle is minus the sum of the other two, so the determinant is 1. With b = -a the
// third phase is 1, the form the flux tests use.
std::vector<cd> phases(double a, double b) {
  return {std::polar(1.0, a), std::polar(1.0, b), std::polar(1.0, -a - b)};
}

GaugeField unitField() {
  return diagonalField([](int, const int*) { return std::vector<cd>{1.0, 1.0, 1.0}; });
}

// w is the mean over all six planes, s over the three without direction 3, t over the three with
// it. link is the mean real trace of the links divided by 3, and plane is the table of single
// planes.
struct Plaq {
  double w, s, t, link;
  ZAM::multi2d<double> plane;
};
Plaq measure(const GaugeField& u) {
  Plaq p;
  MesPlq(u, p.w, p.s, p.t, p.plane, p.link);
  return p;
}

// Reads a double or string at path of a document held by a buffer writer.
template <typename T>
T valueAt(const XMLBufferWriter& doc, const std::string& path) {
  // Parses what the writer holds at each call, so a test can look up values by path without
  // keeping a reader of its own.
  XMLReader r(doc);
  T v{};
  ZAM::read(r, path, v);
  return v;
}

}  // namespace

// ---- Gauge observables -------------------------------------------------------

TEST(MesPlq, UnitFieldGivesOneEverywhere) {
  // The traces are whole numbers here and their sum over the lattice is exact, so equality can be
  // demanded instead of a tolerance.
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
  // Stops on a wrong size before the loop indexes the four directions.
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
  // The size is read below before any field is made, so the lattice must be laid out first.
  ensureLayout();
  // The angles depend on all four coordinates, partly through squares and products, so the links
  // differ from site to site and a shift in the wrong direction can't cancel by chance.
  auto g = [](const int* x) {
    const double a = 0.7 * x[0] + 1.3 * x[1] * x[1] + 0.4 * x[2] + 0.9 * x[3] * x[0];
    const double b = 0.2 * x[3] + 2.1 * x[1] + 0.5 * x[2] * x[3];
    return phases(a, b);
  };
  const multi1d<int> L = ZAM::Layout::lattSize();
  const GaugeField u = diagonalField([&](int mu, const int* x) {
    int y[4] = {x[0], x[1], x[2], x[3]};
    // The neighbour wraps round the lattice, for example from x_3 = 7 to 0. Without the wrap the
    // links across the boundary would not cancel and the loops would differ from 1.
    y[mu] = (y[mu] + 1) % L[mu];
    std::vector<cd> gx = g(x), gy = g(y), d(3);
    // Diagonal matrices multiply colour by colour. Along a closed path each conj(g) meets the g of
    // the next link, so the product collapses to 1.
    for (int c = 0; c < 3; ++c) d[c] = gx[c] * std::conj(gy[c]);
    return d;
  });
  const Plaq p = measure(u);
  // The cancellation holds up to the rounding of the phases, hence the small tolerance in place of
  // equality.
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
  // Goes through ordered pairs, so each plane is met twice: once with the flux on the links of one
  // direction and once on those of the other.
  for (int mu = 0; mu < 4; ++mu) {
    for (int nu = 0; nu < 4; ++nu) {
      if (mu == nu) continue;
      // This is the smallest flux that fits the periodic lattice, as b * L_nu = 2 pi. For L_nu =
      // 4, b = pi/2 and the plaquette is (1 + 0) / 3 = 1/3; for L_nu = 8, b = pi/4 and it is about
      // 0.805.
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
          // The table holds each plane under both index orders, so either order counts as the flux
          // plane.
          const bool in_plane = (a == mu && c == nu) || (a == nu && c == mu);
          EXPECT_NEAR(p.plane[a][c], in_plane ? flux : 1.0, 1e-14) << mu << nu << a << c;
          // Equality is exact: the two entries of a plane must be the same number, not two
          // separately rounded ones.
          EXPECT_EQ(p.plane[a][c], p.plane[c][a]);
        }
      }
      const bool temporal = (mu == 3 || nu == 3);
      // Five of the six planes are 1, so an extent of 4 gives (5 + 1/3) / 6, about 0.889. The
      // spatial and temporal means have three planes each, and just the one that contains the flux
      // plane moves, to (2 + 1/3) / 3, about 0.778.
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
  // The extents 4 and 8 give different loops. Since z^3 = 1, z^4 = z for direction 0 and z^8 = z^2
  // for direction 3, so the imaginary parts have opposite signs.
  for (int mu : {0, 3}) {
    // A plaquette uses a link of direction mu once as it stands and once conjugated, so z cancels
    // there. A line round the lattice has no conjugated link and keeps the phase.
    const GaugeField u = diagonalField([&](int dir, const int*) {
      return dir == mu ? std::vector<cd>{z, z, z} : std::vector<cd>{1.0, 1.0, 1.0};
    });
    const Plaq p = measure(u);
    EXPECT_NEAR(p.w, 1.0, 1e-14);
    // One direction in four contributes Re z = -1/2, so the mean is (3 - 0.5) / 4 = 0.625.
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
  // The phases vary irregularly, so the sums are not round numbers and a different order of
  // operations would be likely to show in the last bits.
  const GaugeField u = diagonalField([](int mu, const int* x) {
    const double a = 0.37 * (mu + 1) * x[0] + 0.91 * x[1] * x[2] + 0.13 * x[3] * (mu + 2);
    return phases(a, 1.7 * a + 0.29 * x[2] * x[3] + 0.61 * mu);
  });
  // The elem() calls strip the nested lattice, spin, colour and complex levels until a plain
  // double is left.
  auto trSum = [](const LatticeColorMatrix& m) {
    return ZAM::sum(real(trace(m))).elem().elem().elem().elem();
  };
  const double vol = ZAM::Layout::vol();
  const Plaq p = measure(u);
  for (int mu = 1; mu < 4; ++mu) {
    for (int nu = 0; nu < mu; ++nu) {
      // Builds U_mu(x) U_nu(x+mu) U_mu(x+nu)^+ U_nu(x)^+ from left to right. The grouping matters
      // because the result is compared bit for bit, and another grouping may round differently.
      LatticeColorMatrix plaq = u[mu] * ZAM::shift(u[nu], ZAM::FORWARD, mu);
      plaq = plaq * adj(ZAM::shift(u[mu], ZAM::FORWARD, nu));
      plaq = plaq * adj(u[nu]);
      // The sum is divided by 3 colours times 512 sites, 1536. Only entries with nu < mu are
      // compared; the flux test covers the symmetry of the table.
      EXPECT_EQ(p.plane[mu][nu], trSum(plaq) / (3.0 * vol)) << mu << nu;
    }
  }
  double link = 0.0;
  // The four sums are added in the order of the directions, since the rounding of the total
  // depends on it. The divisor is 4 directions times 3 colours for each site, hence 12.
  for (int mu = 0; mu < 4; ++mu) link += trSum(u[mu]);
  EXPECT_EQ(p.link, link / (12.0 * vol));

  // After n steps line(x) is the product of the n + 1 links that start at x. Each step shifts the
  // product so far and puts U_1(x) in front, so the extent 4 takes three steps.
  LatticeColorMatrix line = u[1];
  for (int n = 1; n < ZAM::Layout::lattSize()[1]; ++n) {
    LatticeColorMatrix moved = ZAM::shift(line, ZAM::FORWARD, 1);
    line = u[1] * moved;
  }
  ZAM::Complex loop;
  polylp(u, loop, 1);
  const ZAM::Complex tr = ZAM::sum(trace(line));
  // Multiplies by the rounded reciprocal, where the plaquettes divide. The two can differ in the
  // last bit, and this comparison is exact.
  EXPECT_EQ(realPart(loop), realPart(tr) * (1.0 / (3.0 * vol)));
  EXPECT_EQ(imagPart(loop), imagPart(tr) * (1.0 / (3.0 * vol)));
}

TEST(MesPlq, XmlBlockHoldsTheValuesInOrder) {
  ensureLayout();
  const multi1d<int> L = ZAM::Layout::lattSize();
  // The extent of direction 3 is 8, so b = pi/4 and the flux plaquette of plane 23 is about 0.805.
  const double b = 2.0 * kPi / L[3];
  const GaugeField u = diagonalField([&](int dir, const int* x) {
    return dir == 2 ? phases(b * x[3], -b * x[3]) : std::vector<cd>{1.0, 1.0, 1.0};
  });
  XMLBufferWriter out;
  // This form of MesPlq measures the field itself and writes the results in a group of the given
  // name.
  MesPlq(out, "Observables", u);
  const double flux = (1.0 + 2.0 * std::cos(b)) / 3.0;
  EXPECT_NEAR(valueAt<double>(out, "/Observables/plane_23_plaq"), flux, 1e-14);
  EXPECT_NEAR(valueAt<double>(out, "/Observables/plane_03_plaq"), 1.0, 1e-14);
  EXPECT_NEAR(valueAt<double>(out, "/Observables/t_plaq"), (2.0 + flux) / 3.0, 1e-14);
  // The elements of a path are counted from 1, so elem[1] is direction 0 and elem[3] below is
  // direction 2.
  EXPECT_NEAR(valueAt<double>(out, "/Observables/pollp/elem[1]/re"), 1.0, 1e-14);
  // Direction 2: the L_2 = 4 links of a line multiply to diag(e^{i pi x_3},
  // e^{-i pi x_3}, 1), whose trace / 3 averages to 1/3 over x_3.
  EXPECT_NEAR(valueAt<double>(out, "/Observables/pollp/elem[3]/re"), 1.0 / 3.0, 1e-14);
  EXPECT_NEAR(valueAt<double>(out, "/Observables/pollp/elem[3]/im"), 0.0, 1e-14);

  // The tag order of the block.
  const std::string text = out.printCurrentContext();
  if (ZAM::Layout::primaryNode()) {
    std::string order;
    // Matches opening tags alone: the slash of a closing tag is not in the character set. The loop
    // then drops the tags inside pollp so that the order of the named entries remains.
    std::regex tag("<([A-Za-z_0-9]+)>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator();
         ++it)
      if ((*it)[1] != "elem" && (*it)[1] != "re" && (*it)[1] != "im") order += (*it)[1].str() + " ";
    // The planes are ordered by their larger direction first: 01, then 02 and 12, then 03, 13 and
    // 23.
    EXPECT_EQ(order,
              "Observables w_plaq s_plaq t_plaq plane_01_plaq plane_02_plaq plane_12_plaq "
              "plane_03_plaq plane_13_plaq plane_23_plaq link pollp ");
  }
  XMLReader r(out);
  EXPECT_EQ(r.count("/Observables/pollp/elem"), 4);
}

// ---- Cfg group ------------------------------------------------------------------

TEST(CfgGroup, ReadWriteAndUnknownType) {
  XMLReader r;
  openText(r, "<veltra><Cfg><cfg_type>UNIT</cfg_type><cfg_file>none</cfg_file></Cfg></veltra>");
  Cfg_t cfg;
  read(r, "/veltra/Cfg", cfg);
  EXPECT_EQ(cfg.cfg_type, CFG_TYPE_UNIT);
  EXPECT_EQ(cfg.cfg_file, "none");

  XMLBufferWriter out;
  // The name passed in is not used by this writer: the group comes out as Cfg, as the paths below
  // show.
  write(out, "ignored", cfg);
  EXPECT_EQ(valueAt<std::string>(out, "/Cfg/cfg_type"), "UNIT");
  EXPECT_EQ(valueAt<std::string>(out, "/Cfg/cfg_file"), "none");

  XMLReader bad;
  // The names of the start types are case-sensitive, so lower-case unit has to be refused.
  openText(bad, "<Cfg><cfg_type>unit</cfg_type><cfg_file>x</cfg_file></Cfg>");
  std::ostringstream dump;
  // The failed lookup may print on the standard output, so it is caught in dump. The stream
  // belongs to the whole program and must be set back before dump goes out of scope.
  ZARIR::cout.init(&dump);
  const std::string got = xml_test::outcome([&] {
    read(bad, "/Cfg", cfg);
    return std::string("read");
  });
  ZARIR::cout.init(&std::cout);
  // A search with rfind at position 0 succeeds with result 0 just when the text starts with the
  // message, so whatever follows the message is left open.
  EXPECT_EQ(got.rfind("S:No enum CfgType registered for string unit", 0), 0u) << got;
}

TEST(GaugeStartup, UnitStartFillsUnitLinksAndItsDocuments) {
  ensureLayout();
  Cfg_t cfg;
  cfg.cfg_type = CFG_TYPE_UNIT;
  // A unit start needs no file, so a name that stands for no configuration must do no harm.
  cfg.cfg_file = "ignored";
  GaugeField u;
  XMLReader file_xml, record_xml;
  std::ostringstream out;
  ZARIR::cout.init(&out);
  // The field is passed without any directions; the start sizes it, which the check on u.size()
  // confirms.
  gaugeStartup(file_xml, record_xml, u, cfg);
  ZARIR::cout.init(&std::cout);
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(out.str(), "Starting up unit gauge (free) config\n");
  }

  ASSERT_EQ(u.size(), 4);
  const Plaq p = measure(u);
  EXPECT_EQ(p.w, 1.0);
  EXPECT_EQ(p.link, 1.0);
  // Every element of every link is that of the identity.
  int bad = 0;
  // The plaquette and link means are built from traces, and the link mean does not see
  // off-diagonal elements. This loop therefore looks at all nine elements of each link.
  for (int mu = 0; mu < 4; ++mu)
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
      for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 3; ++c) {
          const auto& z = u[mu].elem(i).elem().elem(a, c);
          if (z.real() != (a == c ? 1.0 : 0.0) || z.imag() != 0.0) ++bad;
        }
  // Each process has counted its own sites. The sum makes a bad element on one process fail the
  // test on all of them.
  ZAM::Internal::globalSum(bad);
  EXPECT_EQ(bad, 0);

  // Starts at -1 because the expected id is 0, so a read that did nothing would be seen.
  int id = -1;
  ZAM::read(file_xml, "/gauge/id", id);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(record_xml.count("/unit"), 1);
  // The record document has the unit tag but no child elements in it.
  EXPECT_EQ(record_xml.count("/unit/*"), 0);
}

// ---- Program information ---------------------------------------------------------

TEST(ProgInfo, GeometryMatchesTheLayoutAndTheDateItsFormat) {
  ensureLayout();
  XMLBufferWriter out;
  proginfo(out);
  EXPECT_EQ(valueAt<std::string>(out, "/ProgramInfo/code_version/veltra"), veltraVersion());
  EXPECT_EQ(valueAt<std::string>(out, "/ProgramInfo/code_version/zam"), zamVersion());
  EXPECT_EQ(valueAt<std::string>(out, "/ProgramInfo/Setgeom/latt_size"), "4 4 4 8");
  EXPECT_EQ(valueAt<int>(out, "/ProgramInfo/Setgeom/total_volume"), 512);
  const int nodes = ZAM::Layout::numNodes();
  // The 512 sites are shared evenly: 512 for each process in a run on one, 128 in a run on four.
  EXPECT_EQ(valueAt<int>(out, "/ProgramInfo/Setgeom/subgrid_volume"), 512 / nodes);

  multi1d<int> logical, sub;
  XMLReader r(out);
  ZAM::read(r, "/ProgramInfo/Setgeom/logical_size", logical);
  ZAM::read(r, "/ProgramInfo/Setgeom/subgrid_size", sub);
  const int latt[4] = {4, 4, 4, 8};
  int prod = 1;
  for (int mu = 0; mu < 4; ++mu) {
    // The number of processes along a direction times the local extent must give back the whole
    // extent, whichever way the layout split the lattice.
    EXPECT_EQ(logical[mu] * sub[mu], latt[mu]);
    prod *= logical[mu];
  }
  EXPECT_EQ(prod, nodes);

  const std::string date = valueAt<std::string>(out, "/ProgramInfo/run_date");
  // The whole string must match: day, month name, two-digit year, time and zone. Seconds may start
  // with 6, which admits a leap second.
  EXPECT_TRUE(std::regex_match(date, std::regex("[0-3][0-9] [A-Z][a-z][a-z] [0-9][0-9] "
                                                "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [A-Za-z+0-9-]+")))
      << date;
}

TEST(FileNames, RelativeNamesGoBelowTheDirectory) {
  // The defaults are still in place only if no earlier code in the program changed them, as the
  // names are shared state.
  EXPECT_EQ(getCWD(), ".");
  EXPECT_EQ(getXMLInputFileName(), "./DATA");
  EXPECT_EQ(getXMLOutputFileName(), "./XMLDAT");
  EXPECT_EQ(getXMLLogFileName(), "./XMLLOG");
  setCWD("/data/run");
  setXMLInputFileName("in.xml");
  setXMLOutputFileName("./out.xml");
  setXMLLogFileName("/abs/log.xml");
  // The directory is put in front of a bare name. A name that begins with "./" or "/" is returned
  // as it stands, even after setCWD.
  EXPECT_EQ(getXMLInputFileName(), "/data/run/in.xml");
  EXPECT_EQ(getXMLOutputFileName(), "./out.xml");
  EXPECT_EQ(getXMLLogFileName(), "/abs/log.xml");
  // An empty name is still joined to the directory, which leaves the directory with a slash at its
  // end.
  setXMLInputFileName("");
  EXPECT_EQ(getXMLInputFileName(), "/data/run/");
  EXPECT_EQ(getCWD(), "/data/run");
  // Puts the defaults back, because the settings outlive this test and later ones may depend on
  // them.
  setCWD(".");
  setXMLInputFileName("DATA");
  setXMLOutputFileName("XMLDAT");
  setXMLLogFileName("XMLLOG");
  // Setting or asking for the output name must not open the file.
  EXPECT_FALSE(isXMLOutputOpen());
}

TEST(MakeXMLFileName, ReturnsTheNameWhateverTheUpdate) {
  EXPECT_EQ(makeXMLFileName("meas.xml", 0), "meas.xml");
  // The update number leaves no trace in the name, so measurements of different updates get the
  // same file name.
  EXPECT_EQ(makeXMLFileName("meas.xml", 7), "meas.xml");
}

// ---- Default gauge field -------------------------------------------------------------

TEST(DefaultGaugeField, SetGetResetKeepACopyWithItsDocuments) {
  ensureLayout();
  EXPECT_EQ(InlineDefaultGaugeField::getId(), "default_gauge_field");
  InlineDefaultGaugeField::reset();  // nothing set: does nothing
  EXPECT_FALSE(TheNamedObjMap::Instance().check("default_gauge_field"));

  GaugeField u = diagonalField([](int mu, const int* x) { return phases(0.1 * mu, 0.3 * x[1]); });
  // Builds a record document with a single empty group, the same shape the unit start leaves in
  // its record.
  XMLBufferWriter record;
  ZAM::push(record, "unit");
  ZAM::pop(record);
  InlineDefaultGaugeField::set(u, record);
  ASSERT_TRUE(TheNamedObjMap::Instance().check("default_gauge_field"));

  // Measured before u is changed, so these values describe the field as it was stored.
  const Plaq before = measure(u);
  u[1] = 1.0;  // the stored field is a copy
  GaugeField back;
  XMLBufferWriter file_xml, record_xml;
  InlineDefaultGaugeField::get(back, file_xml, record_xml);
  const Plaq after = measure(back);
  EXPECT_EQ(after.w, before.w);
  EXPECT_EQ(after.link, before.link);
  // Only a record document was given to set, so the file document with id 0 is supplied by the
  // default gauge field code.
  EXPECT_EQ(valueAt<int>(file_xml, "/gauge/id"), 0);
  XMLReader rr(record_xml);
  EXPECT_EQ(rr.count("/unit"), 1);

  // A measurement may erase the id; reset then erases nothing, and a new
  // set works.
  TheNamedObjMap::Instance().erase("default_gauge_field");
  // The entry is already gone at this point, so reset has to check for it before erasing.
  InlineDefaultGaugeField::reset();
  InlineDefaultGaugeField::set(u, record);
  EXPECT_TRUE(TheNamedObjMap::Instance().check("default_gauge_field"));
  InlineDefaultGaugeField::reset();
  EXPECT_FALSE(TheNamedObjMap::Instance().check("default_gauge_field"));
}

// ---- Measurement registration, reader and the two gauge measurements ------------------

namespace {
// A list of measurement entries as the main program reads it.
multi1d<Handle<AbsInlineMeasurement>> readList(const std::string& entries) {
  // Parses the entries as one array, in which each element's Name chooses the class from the
  // measurement factory. The keys must be registered before this is called.
  XMLReader r;
  openText(r, "<InlineMeasurements>" + entries + "</InlineMeasurements>");
  multi1d<Handle<AbsInlineMeasurement>> list;
  ZAM::read(r, "/InlineMeasurements", list);
  return list;
}
// extra goes between Name and Param, which is where the tests put Frequency tags. The gauge id
// defaults to the name of the default gauge field.
std::string entry(const std::string& name, const std::string& extra,
                  const std::string& gauge_id = "default_gauge_field") {
  return "<elem><Name>" + name + "</Name>" + extra +
         "<Param><version>2</version></Param><NamedObject><gauge_id>" + gauge_id +
         "</gauge_id></NamedObject></elem>";
}
}  // namespace

// The keys of the measurements built so far, in byte order.
const char kRegisteredKeys[] =
    "APPLY_FERM_STATE\nAPPLY_GAUGE_STATE\nCOULOMB_GAUGEFIX\nERASE_NAMED_OBJECT\n"
    "FUZZED_WILSON_LOOP\nGAUSSIAN_INIT_NAMED_OBJECT\nHADRON_SPECTRUM\nLINK_SMEAR\n"
    "LIST_NAMED_OBJECT\nMAKE_SOURCE\nMAKE_SOURCE_FERM\nMESON_SPECTRUM\nMULTI_PROPAGATOR\n"
    "NERSC_READ_NAMED_OBJECT\nNERSC_WRITE_NAMED_OBJECT\nPLAQUETTE\nPOLYAKOV_LOOP\n"
    "PROPAGATOR\nPROPAGATOR_FERM\nQPROPADD\nQPROPVORN\nSCHROEDINGER_FUNCTIONAL_PCAC\n"
    "SINK_SMEAR\nSPECTRUM_QLL\n"
    "VORN_READ_NAMED_OBJECT\nVORN_WRITE_ERASE_NAMED_OBJECT\nVORN_WRITE_NAMED_OBJECT\n"
    "WILSLP\nXML_WRITE_NAMED_OBJECT\nYONT_READ_NAMED_OBJECT\nYONT_WRITE_NAMED_OBJECT\n";

TEST(InlineMeasurements, RegistrationHoldsEveryBuiltKeyOnce) {
  EXPECT_TRUE(InlineAggregateEnv::registerAll());
  const std::vector<std::string> keys = TheInlineMeasurementFactory::Instance().keys();
  // A second registration must report success and leave the key list as it was.
  EXPECT_TRUE(InlineAggregateEnv::registerAll());
  EXPECT_EQ(TheInlineMeasurementFactory::Instance().keys(), keys);
  std::string listed;
  // Each key is followed by a newline, the form the factory uses when it lists its keys, so one
  // constant serves this test and the one for unknown names.
  for (const std::string& k : keys) listed += k + "\n";
  EXPECT_EQ(listed, kRegisteredKeys);
}

TEST(InlineMeasurements, FrequencyIsReadOnlyWhenGivenOnce) {
  ASSERT_TRUE(InlineAggregateEnv::registerAll());
  // The four entries cover one tag, no tag, two tags and the value 0.
  const multi1d<Handle<AbsInlineMeasurement>> list = readList(
      entry("PLAQUETTE", "<Frequency>5</Frequency>") + entry("POLYAKOV_LOOP", "") +
      entry("PLAQUETTE", "<Frequency>3</Frequency><Frequency>4</Frequency>") +
      entry("POLYAKOV_LOOP", "<Frequency>0</Frequency>"));
  ASSERT_EQ(list.size(), 4);
  EXPECT_EQ(list[0]->getFrequency(), 5u);
  EXPECT_EQ(list[1]->getFrequency(), 1u);
  // Two Frequency tags are treated like none: neither 3 nor 4 is taken and the default of 1 stays.
  // The 0 of the last entry is kept as it was read.
  EXPECT_EQ(list[2]->getFrequency(), 1u);
  EXPECT_EQ(list[3]->getFrequency(), 0u);
  // The handle is turned into a plain pointer for the cast, which shows that the Name led to the
  // right class and not just to some measurement.
  EXPECT_NE(dynamic_cast<InlinePlaquette*>(&*list[0]), nullptr);
  EXPECT_NE(dynamic_cast<InlinePolyakovLoop*>(&*list[1]), nullptr);
}

TEST(InlineMeasurements, UnknownNameListsTheKeysAndThrowsWithTheElement) {
  ASSERT_TRUE(InlineAggregateEnv::registerAll());
  // Names are matched with their case, so the second entry is unknown although the first, in
  // capitals, is accepted.
  const Captured c = capture([] { readList(entry("PLAQUETTE", "") + entry("plaquette", "")); });
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(c.err,
              std::string("Couldnt find key plaquette in the map: \nAvailable Keys are : \n") +
                  kRegisteredKeys);
  }
  // The same element is named in two ways: as element 1 counted from 0 and as elem[2] in the path,
  // which counts from 1.
  EXPECT_EQ(c.thrown,
            "Failed to match element 1 of array with query elem[2]\nQuery returned error: "
            "Factory error: unknown identifier: id = plaquette\n");
}

TEST(InlineMeasurements, PlaquetteAndPolyakovLoopReportTheStoredField) {
  ASSERT_TRUE(InlineAggregateEnv::registerAll());
  ensureLayout();
  const multi1d<int> L = ZAM::Layout::lattSize();
  // The extent of direction 1 is 4, so b = pi/2 and the plaquette of plane 01 is 1/3.
  const double b = 2.0 * kPi / L[1];
  const cd z = std::polar(1.0, 2.0 * kPi / 3.0);
  // Flux in plane 01 and a centre phase on the links of direction 3.
  const GaugeField u = diagonalField([&](int dir, const int* x) {
    // The two changes don't disturb each other: the centre phase cancels in the plaquettes, and
    // the flux leaves the loop of direction 3 alone.
    if (dir == 0) return phases(b * x[1], -b * x[1]);
    if (dir == 3) return std::vector<cd>{z, z, z};
    return std::vector<cd>{1.0, 1.0, 1.0};
  });
  TheNamedObjMap::Instance().create<GaugeField>("flux");
  // This refers to the object inside the map, which starts without directions and must be sized
  // before the links are copied in. The reference is no longer valid once the id is erased.
  GaugeField& stored = TheNamedObjMap::Instance().getData<GaugeField>("flux");
  stored.resize(4);
  for (int mu = 0; mu < 4; ++mu) stored[mu] = u[mu];

  // The first two entries differ in that the second names the periodic gauge state outright. Both
  // must report the same values, which shows that the state is the default.
  multi1d<Handle<AbsInlineMeasurement>> list = readList(
      entry("PLAQUETTE", "", "flux") +
      "<elem><Name>PLAQUETTE</Name><Param><version>2</version><GaugeState><Name>"
      "PERIODIC_GAUGE_STATE</Name></GaugeState></Param><NamedObject><gauge_id>flux</gauge_id>"
      "</NamedObject></elem>" +
      entry("POLYAKOV_LOOP", "", "flux"));
  ASSERT_EQ(list.size(), 3);

  const double flux = (1.0 + 2.0 * std::cos(b)) / 3.0;
  for (int k = 0; k < 2; ++k) {
    // Each measurement gets its own writer, because it writes its own root group.
    XMLBufferWriter out;
    (*list[k])(4, out);
    EXPECT_EQ(valueAt<int>(out, "/Plaquette/update_no"), 4);
    EXPECT_NEAR(valueAt<double>(out, "/Plaquette/plane_01_plaq"), flux, 1e-14);
    EXPECT_NEAR(valueAt<double>(out, "/Plaquette/plane_13_plaq"), 1.0, 1e-14);
    EXPECT_NEAR(valueAt<double>(out, "/Plaquette/s_plaq"), (2.0 + flux) / 3.0, 1e-14);
    EXPECT_NEAR(valueAt<double>(out, "/Plaquette/t_plaq"), 1.0, 1e-14);
    XMLReader r(out);
    EXPECT_EQ(r.count("/Plaquette/pollp"), 0);
    // The eleven entries are update_no, three means, six planes and the link: 1 + 3 + 6 + 1. The
    // loops that MesPlq can write are left out.
    EXPECT_EQ(r.count("/Plaquette/*"), 11);
  }

  XMLBufferWriter out;
  (*list[2])(0, out);
  // z^8 = z^2, so the imaginary part is about -0.866. A loop built with conjugated links would
  // show the opposite sign.
  const cd loop = std::pow(z, L[3]);
  EXPECT_NEAR(valueAt<double>(out, "/PolyakovLoop/poly_loop/elem[4]/re"), loop.real(), 1e-13);
  EXPECT_NEAR(valueAt<double>(out, "/PolyakovLoop/poly_loop/elem[4]/im"), loop.imag(), 1e-13);
  // Along direction 0 the four links multiply to the phase 4 * b * x_1 = 2 pi x_1, which is 1 on
  // every line, so the flux does not show here.
  EXPECT_NEAR(valueAt<double>(out, "/PolyakovLoop/poly_loop/elem[1]/re"), 1.0, 1e-13);
  XMLReader r(out);
  EXPECT_EQ(r.count("/PolyakovLoop/poly_loop/elem"), 4);

  // The map is shared by all tests, so the id is removed to leave it free.
  TheNamedObjMap::Instance().erase("flux");
}

TEST(InlineMeasurements, ParameterGroupsWriteBackWhatWasRead) {
  XMLReader r;
  openText(r, entry("PLAQUETTE", ""));
  // The class is built straight from the reader and not through the factory, so this test needs no
  // registration.
  const InlinePlaquette m(r, "/elem");
  const InlinePlaquetteParams& p = m.parameters();
  // The entry has no GaugeState, so this is the value filled in by the reader; the writer below
  // then states it openly.
  EXPECT_EQ(p.param.cgs.id, "PERIODIC_GAUGE_STATE");
  XMLBufferWriter out;
  // The two groups are written side by side, so they need a common root to form one document that
  // can be read back.
  ZAM::push(out, "elem");
  write(out, "Param", p.param);
  write(out, "NamedObject", p.named_obj);
  ZAM::pop(out);
  EXPECT_EQ(valueAt<int>(out, "/elem/Param/version"), 2);
  EXPECT_EQ(valueAt<std::string>(out, "/elem/Param/GaugeState/Name"), "PERIODIC_GAUGE_STATE");
  EXPECT_EQ(valueAt<std::string>(out, "/elem/NamedObject/gauge_id"), "default_gauge_field");

  const InlinePlaquetteParams defaults;
  EXPECT_EQ(defaults.named_obj.gauge_id, "default_gauge_field");
  // The defaults of the two measurements differ: the plaquette starts with the default gauge
  // field, the loop with an empty id that the input has to fill.
  EXPECT_EQ(InlinePolyakovLoopParams().named_obj.gauge_id, "");
}

TEST(InlineMeasurements, PolyakovLoopLetsMapFailuresPass) {
  ASSERT_TRUE(InlineAggregateEnv::registerAll());
  ensureLayout();
  // Reading the entry does not look for the field, so an unknown id passes here and fails when the
  // measurement runs.
  multi1d<Handle<AbsInlineMeasurement>> list = readList(entry("POLYAKOV_LOOP", "", "nosuch"));
  XMLBufferWriter out;
  const std::string got = xml_test::outcome([&] {
    (*list[0])(0, out);
    return std::string("ran");
  });
  // The message of the map arrives unchanged, so the measurement adds nothing to it. Had nothing
  // been thrown, the result would be "ran".
  EXPECT_EQ(got, "S:NamedObjectMap::get : unknown id = nosuch\n");
}

// Fatal paths of the foreign gauge-file readers and writers (and of the
// YONT propagator and fermion readers), one case per
// run on a 4^3 x 8 lattice:
//   gauge_file_probe CASE FILE
// Each case writes a file image (edited as the case says) to FILE and reads
// it, or calls a writer with bad arguments; every case must end the job
// with code 1 after its message, so "survived" on the standard output means
// a missing check.
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "gauge_file_test_util.h"
#include "io/cppacs_io.h"
#include "io/nersc_io.h"
#include "io/vorn_gauge_io.h"
#include "io/kyu_io.h"
#include "io/milc_io.h"
#include "io/yont_io.h"
#include "io/yont_qprop_io.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_vornio.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace gauge_file_test;

namespace {

// Binds each case name to a deferred action on a file path. The makers below build a file image in
// memory, or take writer arguments, and return a closure; the file is made and the reader or
// writer runs when main calls that closure. The first call of cases() builds the whole table,
// images included, before one name is looked up. The lattice must exist by the time a closure
// runs, since the closures create fields on it.
typedef std::function<void(const std::string&)> Case;

Case readsMilc(const std::string& image) {
  // The closure holds its own copy of the image, because the argument is a temporary that is gone
  // by the time the case runs.
  return [image](const std::string& file) {
    makeFile(file, image);
    GaugeField u;
    ZAM::XMLReader xml;
    readMILC(xml, u, file);
  };
}

// These extents give 4 * 4 * 4 * 8 = 512 sites. With four links of 18 doubles, a site takes 576
// bytes, which is where the 576 * 512 sizes in the table come from.
const int kLattice[4] = {4, 4, 4, 8};
const int kSeed[4] = {1, 2, 3, 4};

// A YONT image: the three size words, then (when the sizes are sane) texts
// "d" and "b", version, version-7 words, nrow, seed, statistics, links.
std::string yontImage(int date_size, int banner_size, int version, int nd, int nc,
                      const int* nrow) {
  Bytes b;
  // Odd sizes go into the three size words alone, followed by 64 filler words (256 bytes). No text
  // of the claimed length is built, so a banner size of 1 << 30 costs no memory here.
  if (date_size != 2 || banner_size != 2) {
    b.i32(date_size).i32(banner_size).i32(0);
    for (int k = 0; k < 64; ++k) b.i32('x');
    return b.str();
  }
  yontHeader(b, "d", "b", version, [&](Bytes& w) { yontFields(w, nd, nc); }, nrow, kSeed);
  // The links cover kLattice whatever nrow says, so yont-lattice carries full data and differs
  // from goodYont() in the header extent alone.
  yontLinks(b, kLattice, [](int*) {});
  return b.str();
}
std::string goodYont() { return yontImage(2, 2, 7, 4, 3, kLattice); }

Case readsYont(const std::string& image) {
  return [image](const std::string& file) {
    makeFile(file, image);
    GaugeField u;
    ZAM::XMLReader xml;
    readYont(xml, u, file);
  };
}

Case readsCppacs(const std::string& image) {
  return [image](const std::string& file) {
    makeFile(file, image);
    GaugeField u(4);
    ZAM::XMLReader xml;
    readCPPACS(xml, u, file);
  };
}

GaugeField field() {
  GaugeField u;
  nersc_test::su3Field(u);
  return u;
}

Case truncs(int j_decay, int t_start, int t_end) {
  // Captures the numbers by value and makes the field inside, so the table costs no field for
  // cases that are not run.
  return [=](const std::string& file) {
    writeYontTrunc(YontGauge_t(), field(), j_decay, t_start, t_end, file);
  };
}

Case replicates(int j_decay, int n) {
  return [=](const std::string& file) {
    YontGauge_t h;
    writeYontReplica(h, field(), j_decay, n, file);
  };
}

// The image with `n` bytes at `at` replaced by `with` (repeated).
std::string edited(std::string image, size_t at, size_t n, const std::string& with) {
  // The pattern repeats through the modulo, so `with` must not be empty, and at + n must stay
  // within the image. One zero byte thus fills a 144-byte link, while the 8-byte NaN lands once.
  for (size_t k = 0; k < n; ++k) image[at + k] = with[k % with.size()];
  return image;
}
const std::string kZero(1, '\0');
// The explicit length keeps the zero bytes; without it the string would end after the first two.
const std::string kNaN("\x7f\xf8\0\0\0\0\0\0", 8);  // big-endian quiet NaN

// Every 8-byte word of a file reversed: the data of another byte order.
void flipWords(const std::string& file) {
  std::string s = fileData(file);
  // A tail shorter than eight bytes stays as it is.
  for (size_t i = 0; i + 8 <= s.size(); i += 8) std::reverse(s.begin() + i, s.begin() + i + 8);
  makeFile(file, s);
}

const std::map<std::string, Case>& cases() {
  // Built once, on the first call. Names must differ, as the map keeps one entry per key. Offsets
  // count from the file header: in milc-zeroed-link, 96 + 576 * 5 + 144 * 2 = 3264 skips the 96
  // header bytes, five sites and two links of the sixth; milc-short keeps 511 of the 512 sites.
  static const std::map<std::string, Case> c = {
      {"milc-magic", readsMilc("\x12\x34\x56\x78" + milcImage(false, "", milcExtent).substr(4))},
      {"milc-lattice",
       readsMilc(milcImage(false, "", [](int d) { return d == 0 ? 8 : milcExtent(d); }))},
      {"milc-sitelist",
       readsMilc(milcImage(false, "", [](int d) { return d == 4 ? 1 : milcExtent(d); }))},
      {"milc-short", readsMilc(milcImage(false, "", milcExtent).substr(0, 96 + 576 * 511))},
      {"yont-date-size-0", readsYont(yontImage(0, 2, 7, 4, 3, kLattice))},
      {"yont-date-size-100", readsYont(yontImage(100, 2, 7, 4, 3, kLattice))},
      {"yont-banner-huge", readsYont(yontImage(2, 1 << 30, 7, 4, 3, kLattice))},
      {"yont-banner-negative", readsYont(yontImage(2, -5, 7, 4, 3, kLattice))},
      {"yont-version-0", readsYont(yontImage(2, 2, 0, 4, 3, kLattice))},
      {"yont-version-8", readsYont(yontImage(2, 2, 8, 4, 3, kLattice))},
      {"yont-nd", readsYont(yontImage(2, 2, 7, 3, 3, kLattice))},
      {"yont-nc", readsYont(yontImage(2, 2, 7, 4, 2, kLattice))},
      {"yont-lattice", [](const std::string& file) {
         const int nrow[4] = {4, 4, 2, 8};
         // Builds the reading case and runs it at once; the image is finished before nrow goes out
         // of scope.
         readsYont(yontImage(2, 2, 7, 4, 3, nrow))(file);
       }},
      {"yont-short", readsYont(goodYont().substr(0, goodYont().size() - 72))},
      {"yont-write-date-99", [](const std::string& file) {
         YontGauge_t h;
         h.date = std::string(99, 'D');
         writeYont(h, field(), file);
       }},
      {"yont-write-nrow", [](const std::string& file) {
         YontGauge_t h;
         // The lattice has extent 8 in this direction, so the header disagrees with the field
         // being written.
         h.nrow[3] = 4;
         writeYont(h, field(), file);
       }},
      {"trunc-direction", truncs(4, 1, 2)},
      {"trunc-start", truncs(3, 8, 2)},
      {"trunc-end", truncs(3, 1, -1)},
      {"trunc-equal", truncs(3, 3, 3)},
      {"trunc-odd-x", truncs(0, 0, 2)},
      {"replica-direction", replicates(-1, 2)},
      {"replica-count", replicates(3, 0)},
      {"kyu-short", [](const std::string& file) {
         // One double short of the full 294912 bytes.
         makeFile(file, std::string(576 * 512 - 8, '\0'));
         GaugeField u(4);
         readKYU(u, file);
       }},
      {"yont-qprop-short", [](const std::string& file) {
         // Less than one site: 144 complex numbers take 1152 bytes even in single precision.
         makeFile(file, std::string(1000, '\0'));
         ZAM::LatticePropagator q;
         ZAM::XMLReader xml;
         readYontQprop(xml, q, file);
       }},
      {"yont-ferm-short", [](const std::string& file) {
         // A site of 12 complex doubles takes 192 bytes, so this is one byte short of 512 sites.
         makeFile(file, std::string(192 * 512 - 1, '\0'));
         ZAM::LatticeFermion psi;
         readYontFerm(psi, file);
       }},
      {"milc-zeroed-link", readsMilc(edited(milcImage(false, "", milcExtent), 96 + 576 * 5 + 144 * 2, 144, kZero))},
      {"milc-nan", readsMilc(edited(milcImage(false, "", milcExtent), 96, 8, kNaN))},
      {"yont-zeroed-link", readsYont(edited(goodYont(), 3444, 72, kZero))},
      {"kyu-flipped", [](const std::string& file) {
         writeKYU(field(), file);
         // Reversing the words after a good write keeps the file length right, so the values are
         // all that can give the byte order away.
         flipWords(file);
         GaugeField u(4);
         readKYU(u, file);
       }},
      {"cppacs-nan", readsCppacs(edited(cppacsImage(false, " 4", " 8"), 1024 + 576 * 3 + 144, 8, kNaN))},
      {"nersc-scaled-link", [](const std::string& file) {
         GaugeField u = field();
         const int c[4] = {3, 1, 0, 0};
         // Only the node that owns the site may touch it, as the linear index is local to that
         // node. Scaling all 18 reals by 1.5 makes U U^dagger 2.25 times the unit matrix. It
         // happens before writeArchiv, so the file is written from the changed field rather than
         // edited afterwards.
         if (ZAM::Layout::nodeNumberOf(c) == ZAM::Layout::nodeNumber()) {
           double* m = reinterpret_cast<double*>(&u[1].elem(ZAM::Layout::linearSiteIndexOf(c)));
           for (int k = 0; k < 18; ++k) m[k] *= 1.5;
         }
         writeArchiv(u, file);
         readArchiv(u, file);
       }},
      {"trelvo-double-rounded", [](const std::string& file) {
         const GaugeField u = singleTestField();
         {
           ZAM::XMLBufferWriter fx, rx;
           ZAM::push(fx, "f");
           ZAM::pop(fx);
           ZAM::push(rx, "r");
           ZAM::pop(rx);
           // The enclosing block ends the writer's life before readGauge opens the same file.
           ZAM::ZAMFileWriter w(fx, file, ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL);
           ZAM::write(w, rx, u);
         }
         GaugeField v(4);
         ZAM::XMLReader fx, rx;
         readGauge(fx, rx, v, file, ZAM::ZAM_SERIAL);
       }},
      {"cppacs-magic", readsCppacs("\x01\x02\x03\x04" + cppacsImage(false, " 4", " 8").substr(4))},
      {"cppacs-nx", readsCppacs(cppacsImage(false, " 8", " 8"))},
      {"cppacs-nt", readsCppacs(cppacsImage(true, " 4", "16"))},
      {"cppacs-short", readsCppacs(cppacsImage(false, " 4", " 8").substr(0, 1024 + 576 * 500))},
  };
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  ZAM::ZAM_initialize(&argc, &argv);
  // Must come before the case runs, because fields and site lookups need the layout.
  LatticeEnvironment::makeLattice();
  const std::string name = argc > 1 ? argv[1] : "";
  const std::string file = argc > 2 ? argv[2] : "";
  const auto it = cases().find(name);
  if (it == cases().end() || file.empty()) {
    ZARIR::cerr << "gauge_file_probe: unknown case " << name << " or no file" << std::endl;
    // Code 2 keeps a wrong call apart from the code 1 that a case should give. The abort must not
    // return, since `it` may be the end iterator below.
    ZAM::ZAM_abort(2);
  }
  it->second(file);
  ZARIR::cout << "survived" << std::endl;
  ZAM::ZAM_finalize();
  return 0;
}

// Fatal paths of the foreign gauge-file readers and writers, one case per
// run on a 4^3 x 8 lattice:
//   gauge_file_probe CASE FILE
// Each case writes a file image (edited as the case says) to FILE and reads
// it, or calls a writer with bad arguments; every case must end the job
// with code 1 after its message, so "survived" on the standard output means
// a missing check.
#include <functional>
#include <map>
#include <string>

#include "gauge_file_test_util.h"
#include "io/milc_io.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace gauge_file_test;

namespace {

typedef std::function<void(const std::string&)> Case;

Case readsMilc(const std::string& image) {
  return [image](const std::string& file) {
    makeFile(file, image);
    GaugeField u;
    ZAM::XMLReader xml;
    readMILC(xml, u, file);
  };
}

const std::map<std::string, Case>& cases() {
  static const std::map<std::string, Case> c = {
      {"milc-magic", readsMilc("\x12\x34\x56\x78" + milcImage(false, "", milcExtent).substr(4))},
      {"milc-lattice",
       readsMilc(milcImage(false, "", [](int d) { return d == 0 ? 8 : milcExtent(d); }))},
      {"milc-sitelist",
       readsMilc(milcImage(false, "", [](int d) { return d == 4 ? 1 : milcExtent(d); }))},
      {"milc-short", readsMilc(milcImage(false, "", milcExtent).substr(0, 96 + 576 * 511))},
  };
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  ZAM::ZAM_initialize(&argc, &argv);
  LatticeEnvironment::makeLattice();
  const std::string name = argc > 1 ? argv[1] : "";
  const std::string file = argc > 2 ? argv[2] : "";
  const auto it = cases().find(name);
  if (it == cases().end() || file.empty()) {
    ZARIR::cerr << "gauge_file_probe: unknown case " << name << " or no file" << std::endl;
    ZAM::ZAM_abort(2);
  }
  it->second(file);
  ZARIR::cout << "survived" << std::endl;
  ZAM::ZAM_finalize();
  return 0;
}

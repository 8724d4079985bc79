// Fatal paths of the static quark and its correlators, one per mode, on a
// 4^3 x 8 lattice with unit links; each mode that must end the job prints
// its message and aborts, so "probe done" on the standard output means it
// did not.
//   static_probe --MODE
#include <string>

#include "meas/hadron/barQll_w.h"
#include "meas/hadron/mesQlPOT_w.h"
#include "meas/hadron/mesQl_w.h"
#include "probe_test_util.h"
#include "quark_test_util.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace {

using namespace Veltra;
ZAM::multi1d<int> site(std::initializer_list<int> x) {
  ZAM::multi1d<int> c(static_cast<int>(x.size()));
  int k = 0;
  for (int v : x) c[k++] = v;
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  // The fields are made inside the modes, once the lattice exists.
  const auto quark = [](std::initializer_list<int> x, int length) {
    StaticQuark q(quarktest::unitGauge(), site(x), length);
  };
  const auto qll = [](int decay, int mom2_max) {
    ZAM::XMLBufferWriter buf;
    const ZAM::LatticePropagator S = ZAM::zero;
    Qll(quarktest::unitGauge(), S, site({0, 0, 0, 0}), SftMom(mom2_max, false, decay), buf, "B");
  };
  const auto qlbar = [](int decay, int length) {
    ZAM::XMLBufferWriter buf;
    const ZAM::LatticePropagator S = ZAM::zero;
    if (length < 0)
      Qlbar(quarktest::unitGauge(), S, site({0, 0, 0, 0}), SftMom(0, false, decay), buf, "M");
    else
      Qlbar(StaticQuark(quarktest::unitGauge(), site({0, 0, 0, 1}), length), S, SftMom(0, false, decay),
            buf, "M");
  };
  const auto pot = [](std::initializer_list<int> s2, int decay) {
    ZAM::XMLBufferWriter buf;
    const ZAM::LatticePropagator S = ZAM::zero;
    QlQlPOT(quarktest::unitGauge(), S, S, site({0, 0, 0, 1}), site(s2), SftMom(0, false, decay), buf, "P");
  };
  const probetest::Modes modes = {
      {"--static-source-size", [&] { quark({1, 2, 3}, 8); }},
      {"--static-source-outside", [&] { quark({0, 0, 0, 8}, 8); }},
      {"--static-source-negative", [&] { quark({0, -1, 0, 0}, 8); }},
      {"--static-length", [&] { quark({0, 0, 0, 0}, 9); }},
      {"--static-length-negative", [&] { quark({0, 0, 0, 0}, -1); }},
      {"--qll-decay-dir", [&] { qll(0, 0); }},
      {"--qll-no-momentum", [&] { qll(3, -1); }},
      {"--qlbar-decay-dir", [&] { qlbar(2, -1); }},
      {"--qlbar-span", [&] { qlbar(3, 5); }},
      {"--pot-slices", [&] { pot({1, 0, 0, 2}, 3); }},
      {"--pot-decay-dir", [&] { pot({1, 0, 0, 1}, 1); }},
      {"--pot-source-outside", [&] { pot({4, 0, 0, 1}, 3); }},
  };
  return probetest::runProbeModes(argc, argv, {4, 4, 4, 8}, [] {}, modes);
}

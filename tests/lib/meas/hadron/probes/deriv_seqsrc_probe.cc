// Fatal paths of the derivative meson sequential sources, one per mode, on
// a 4^3 x 8 lattice: each must print its message and end the job, so
// "probe done" on the standard output means it did not.
//   deriv_seqsrc_probe --MODE
#include <sstream>
#include <string>

#include "meas/hadron/deriv_meson_seqsrc_base_w.h"
#include "meas/hadron/hadron_seqsource_aggregate.h"
#include "probe_test_util.h"
#include "seqsource_test_util.h"
#include "zam.h"

namespace {

using namespace Veltra;
namespace Env = DerivMesonSeqSourceEnv;

// A record of type R read from a SeqSource group with the given elements
// after SeqSourceType.
template <class R>
void readGroup(const std::string& elements) {
  std::istringstream is("<SeqSource><SeqSourceType>PION-A0xNABLA_T1</SeqSourceType>" + elements +
                        "</SeqSource>");
  ZAM::XMLReader xml(is);
  readRecord<R>(xml, "/SeqSource");
}

std::string elements(int version, int dir, const std::string& mom = "0 0 0") {
  return "<version>" + std::to_string(version) + "</version><deriv_dir>" + std::to_string(dir) +
         "</deriv_dir><deriv_length>1</deriv_length><j_decay>3</j_decay><t_sink>4</t_sink>"
         "<sink_mom>" +
         mom + "</sink_mom>";
}

ZAM::multi1d<ZAM::LatticeColorMatrix> unitLinks() {
  ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = 1.0;
  return u;
}

void checkCount(int n) {
  ZAM::multi1d<ZAM::LatticePropagator> props(n);
  for (int k = 0; k < n; ++k) props[k] = ZAM::zero;
  Env::check1Args("MesPionA0xNablaT1SeqSrc", props);
}

// The kind `key` made from the record of elements(version, dir) with the
// given decay direction, run on n random propagators.
void runKind(const std::string& key, int version, int dir, int n = 1, int j_decay = 3) {
  std::string body = elements(version, dir);
  body.replace(body.find("<j_decay>3"), 10, "<j_decay>" + std::to_string(j_decay));
  const auto source = seqsourcetest::makeSeqSource(key, body);
  ZAM::multi1d<ForwardProp_t> h(n);
  ZAM::multi1d<ZAM::LatticePropagator> p(n);
  for (int k = 0; k < n; ++k) {
    h[k] = seqsourcetest::forwardHeader("0 0 0 0");
    p[k] = hadrontest::randomProp(500 + k);
  }
  (*source)(unitLinks(), h, p);
}

const ZAM::LatticePropagator& zeroProp() {
  static const ZAM::LatticePropagator z = ZAM::zero;
  return z;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 8}, [] { HadronSeqSourceEnv::registerAll(); },
      {
          {"--params-dir-version", [] { readGroup<Env::ParamsDir>(elements(2, 0)); }},
          {"--params-version", [] { readGroup<Env::Params>(elements(2, 0)); }},
          {"--deriv-dir-4", [] { readGroup<Env::ParamsDir>(elements(1, 4)); }},
          {"--deriv-dir-negative", [] { readGroup<Env::ParamsDir>(elements(1, -1)); }},
          {"--sink-mom-two", [] { readGroup<Env::ParamsDir>(elements(1, 0, "1 0")); }},
          {"--sink-mom-four", [] { readGroup<Env::Params>(elements(1, 0, "0 0 0 1")); }},
          {"--check1-none", [] { checkCount(0); }},
          {"--check1-two", [] { checkCount(2); }},
          {"--displacement-dir", [] { Env::displacement(unitLinks(), zeroProp(), 1, 4); }},
          {"--nabla-dir", [] { Env::leftNabla(zeroProp(), unitLinks(), -1, 1); }},
          {"--b-dir", [] { Env::leftB(zeroProp(), unitLinks(), 3, 1); }},
          {"--d-dir", [] { Env::leftD(zeroProp(), unitLinks(), 3, 1); }},
          {"--kind-deriv-dir", [] { runKind("PION-A0xNABLA_T1", 1, 4); }},
          {"--kind-version", [] { runKind("PION-RHOxNABLA_A1", 2, 0); }},
          {"--kind-none", [] { runKind("PION-A1xB_T2", 1, 0, 0); }},
          {"--kind-two-props", [] { runKind("PION-A1xB_T2", 1, 0, 2); }},
          {"--kind-j-decay", [] { runKind("PION-RHOxD_A2", 1, 0, 1, -1); }},
          {"--e-dir-2", [] { runKind("PION-A1xNABLA_E", 1, 2); }},
          {"--eps-dir-3", [] { runKind("PION-RHOxB_T1", 1, 3); }},
          {"--s-dir-3", [] { runKind("PION-A1xD_T1", 1, 3); }},
          {"--single-b-dir-3", [] { runKind("PION-PIONxB_T1", 1, 3); }},
          {"--single-d-dir-3", [] { runKind("PION-PIONxD_T2", 1, 3); }},
      });
}

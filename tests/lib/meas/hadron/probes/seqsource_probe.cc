// Fatal paths of the sequential sources, one per mode, on a 4^3 x 8
// lattice: each must print its message and end the job, so "probe done" on
// the standard output means it did not.
//   seqsource_probe --MODE
#include <sstream>
#include <string>

#include "meas/hadron/hadron_seqsource_aggregate.h"
#include "probe_test_util.h"
#include "seqsource_test_util.h"
#include "zam.h"

namespace {

using namespace seqsourcetest;
using ZAM::LatticePropagator;

// Runs the kind `key` of record body on n random propagators whose headers
// hold the source coordinate t0 (the first) and t1 (the others).
void run(const std::string& key, const std::string& body, int n, const std::string& t0 = "0 0 0 0",
         const std::string& t1 = "0 0 0 0") {
  const auto source = makeSeqSource(key, body);
  ZAM::multi1d<Veltra::ForwardProp_t> h(n);
  ZAM::multi1d<LatticePropagator> p(n);
  for (int k = 0; k < n; ++k) {
    h[k] = forwardHeader(k == 0 ? t0 : t1);
    p[k] = hadrontest::randomProp(400 + k);
  }
  const ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  (*source)(u, h, p);
}

// The projection alone, with a given decay direction.
void project(int j_decay) {
  struct Projector : SeqSource {
    LatticePropagator operator()(const ZAM::multi1d<ZAM::LatticeColorMatrix>&,
                                 const ZAM::multi1d<Veltra::ForwardProp_t>&,
                                 const ZAM::multi1d<LatticePropagator>& p) const override {
      return p[0];
    }
  } kind;
  ZAM::multi1d<int> t_srce(4), mom(3);
  t_srce = 0;
  mom = 0;
  kind.project(hadrontest::randomProp(410), t_srce, mom, 0, j_decay);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string pion = sinkBody(3, 2, "0 0 0");
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 8}, [] { Veltra::HadronSeqSourceEnv::registerAll(); },
      {
          {"--project-j-decay-minus-1", [] { project(-1); }},
          {"--project-j-decay-4", [] { project(4); }},
          {"--pion-two-props", [pion] { run("PION", pion, 2); }},
          {"--pion-j-decay", [] { run("PION-A0_1", sinkBody(-1, 2, "0 0 0"), 1); }},
          {"--t-srce-differ",
           [] {
             Veltra::hadSeqSourceGetTSrce(
                 headers({forwardHeader("0 0 0 0"), forwardHeader("0 0 0 1")}));
           }},
          {"--bc-differ",
           [] {
             Veltra::hadSeqSourceGetBC(headers(
                 {forwardHeader("0 0 0 0", "1 1 1 -1"), forwardHeader("0 0 0 0", "1 1 1 1")}));
           }},
          {"--t-srce-outside", [pion] { run("PION", pion, 1, "0 0 0 8"); }},
          {"--meson-version",
           [] {
             run("PION",
                 "<version>2</version><j_decay>3</j_decay><t_sink>0</t_sink>"
                 "<sink_mom>0 0 0</sink_mom>",
                 1);
           }},
          {"--meson-sink-mom-2", [] { run("PION-RHO_X_1", sinkBody(3, 2, "0 0"), 1); }},
          {"--meson-sink-mom-4", [] { run("PION-RHO_X_1", sinkBody(3, 2, "1 0 0 0"), 1); }},
      });
}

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

// A photon record: Q_sq, pol_dir, j_decay and sink_mom as given, version v.
std::string photon(const std::string& Q_sq, int pol_dir, int j_decay,
                   const std::string& sink_mom = "0 0 0", int v = 1) {
  return "<version>" + std::to_string(v) + "</version><Q_sq>" + Q_sq +
         "</Q_sq><c_sq>1</c_sq><xi>1</xi><pol_dir>" + std::to_string(pol_dir) +
         "</pol_dir><j_decay>" + std::to_string(j_decay) + "</j_decay><sink_mom>" + sink_mom +
         "</sink_mom><t_sink_start>0</t_sink_start><t_sink_end>3</t_sink_end>";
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
          {"--nucl-t-srce-differ", [pion] { run("NUCL_U_UNPOL", pion, 2, "0 0 0 0", "0 0 0 1"); }},
          {"--nucl-j-decay", [] { run("NUCL_D_UNPOL", sinkBody(-1, 2, "0 0 0"), 1); }},
          {"--nucl-sink-mom", [] { run("DELTA_D_UNPOL", sinkBody(3, 2, "0"), 1); }},
          {"--photon-radicand", [] { run("PION-PHOTON", photon("1", 0, 3), 1); }},
          {"--point-split-radicand",
           [] { run("PION-POINT_SPLIT_PHOTON", photon("20", 1, 3, "1 1 0"), 1); }},
          {"--photon-two-props", [] { run("PION-PHOTON", photon("0", 0, 3), 2); }},
          {"--photon-j-decay", [] { run("PION-PHOTON", photon("0", 0, -1), 1); }},
          {"--photon-pol-dir", [] { run("PION-POINT_SPLIT_PHOTON", photon("0", 4, 3), 1); }},
          {"--photon-version", [] { run("PION-PHOTON", photon("0", 0, 3, "0 0 0", 2), 1); }},
          {"--photon-sink-mom", [] { run("PION-PHOTON", photon("0", 0, 3, "0 0"), 1); }},
          {"--meson-sink-mom-4", [] { run("PION-RHO_X_1", sinkBody(3, 2, "1 0 0 0"), 1); }},
      });
}

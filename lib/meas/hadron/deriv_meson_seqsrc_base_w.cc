// The records, the count check and the left derivatives of the derivative
// meson sequential sources (see deriv_meson_seqsrc_base_w.h).
#include "meas/hadron/deriv_meson_seqsrc_base_w.h"

#include "zam.h"

namespace Veltra {
namespace DerivMesonSeqSourceEnv {

using ZAM::LatticePropagator;

namespace {

namespace DQ = DerivQuarkDisplacementEnv;

ZAM::multi1d<int> zeroMomentum() {
  ZAM::multi1d<int> p(ZAM::Nd - 1);
  for (int k = 0; k < p.size(); ++k) p[k] = 0;
  return p;
}

// One derivative of the single shape (no tensor sum, no gamma prefix).
template <template <class> class Row>
LatticePropagator leftSingle(const LatticePropagator& F, const GaugeLinks& u, int mu, int length) {
  // Only direction and length matter here, since rowParams passes on nothing else; the sink fields
  // keep their defaults.
  ParamsDir p;
  p.deriv_dir = mu;
  p.deriv_length = length;
  // applyLeftDerivative overwrites its argument, so it works on a copy and F stays as given.
  LatticePropagator r(F);
  applyLeftDerivative<Row>(p, r, u);
  return r;
}

}  // namespace

ParamsDir::ParamsDir() : sink_mom(zeroMomentum()) {}
Params::Params() : sink_mom(zeroMomentum()) {}

// Built on the first call and shared afterwards. The order of the member calls is the order of the
// elements, and each check applies to the member just before it.
const RecordLayout<ParamsDir>& ParamsDir::layout() {
  static const RecordLayout<ParamsDir> l =
      RecordLayout<ParamsDir>("ParamsDir")
          .version(Versions{{1}, 1}.refusal("ParamsDir: parameter version "))
          .member("deriv_dir", &ParamsDir::deriv_dir)
          .check(checks::direction())
          .member("deriv_length", &ParamsDir::deriv_length)
          .member("j_decay", &ParamsDir::j_decay)
          .member("t_sink", &ParamsDir::t_sink)
          .member("sink_mom", &ParamsDir::sink_mom)
          .check(checks::size(ZAM::Nd - 1));
  return l;
}

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l =
      RecordLayout<Params>("Params")
          .version(Versions{{1}, 1}.refusal("Params: parameter version "))
          .member("deriv_length", &Params::deriv_length)
          .member("j_decay", &Params::j_decay)
          .member("t_sink", &Params::t_sink)
          .member("sink_mom", &Params::sink_mom)
          .check(checks::size(ZAM::Nd - 1));
  return l;
}

// Both an empty list and one of two or more are refused, so a caller may use props[0] afterwards.
void check1Args(const char*, const ZAM::multi1d<LatticePropagator>& props) {
  if (props.size() != 1) ZAM::fatal("check1Args", ": expect only 1 prop");
}

LatticePropagator displacement(const GaugeLinks& u, const LatticePropagator& chi, int length,
                               int dir) {
  if (dir < 0 || dir >= ZAM::Nd) ZAM::fatal("displacement", ": invalid direction: dir=", dir);
  LatticePropagator r(chi);
  // The Veltra:: qualifier selects the in-place displacement; this function has the same name and
  // would hide it.
  Veltra::displacement(u, r, length, dir);
  return r;
}

// The row is a right difference, but applyLeftDerivative runs it with MINUS, which reverses the
// length and so yields the left one.
LatticePropagator leftNabla(const LatticePropagator& F, const GaugeLinks& u, int mu, int length) {
  return leftSingle<DQ::RightNablaDisplace>(F, u, mu, length);
}

// For mu = 0 the antisymmetric tensor leaves N_2(N_1 F) - N_1(N_2 F).
LatticePropagator leftB(const LatticePropagator& F, const GaugeLinks& u, int mu, int length) {
  return leftSingle<DQ::RightBDisplace>(F, u, mu, length);
}

// Unlike in leftB, both orders of a pair of directions enter with the same sign.
LatticePropagator leftD(const LatticePropagator& F, const GaugeLinks& u, int mu, int length) {
  return leftSingle<DQ::RightDDisplace>(F, u, mu, length);
}

// The length keeps its sign here, as MINUS does the reversal later. Sink momentum, sink time and
// decay direction are left out because the projection uses them, not the derivative.
DQ::ParamsDir rowParams(const ParamsDir& p) {
  return DQ::ParamsDir{"", p.deriv_dir, p.deriv_length};
}
// applyLeftDerivative picks between the two overloads by the type of its record.
DQ::Params rowParams(const Params& p) { return DQ::Params{"", p.deriv_length}; }

}  // namespace DerivMesonSeqSourceEnv
}  // namespace Veltra

// The baryon sequential sources (see simple_baryon_seqsource_w.h).
#include "meas/hadron/simple_baryon_seqsource_w.h"

#include "meas/hadron/barspinmat_w.h"
#include "zam.h"

namespace Veltra {
namespace SimpleBaryonSeqSourceEnv {

using ZAM::LatticePropagator;
using ZAM::multi1d;
using ZAM::UnorderedSubset;

namespace {

// Contracts one or two forward propagators on the sink slice and projects the result to the sink
// momentum with the time-order sign. registerAll() ties keys to creation functions that read the
// record and fix the class and its spin matrices. On a call the base's operator() makes the
// checks, has the kind's contract() fill A, and hands A to projectBaryon(), which uses project()
// and timeOrder(). A is assigned on the slice only, so nothing may read it elsewhere.
bool registered = false;

// The template argument is a function that returns the matrix, not the matrix itself, so each
// table entry is a plain function pointer and the matrices are computed only when an object is
// created.
typedef ZAM::SpinMatrix (*SpinMat)();

// The creation function of a kind K with the spin matrices T and S.
template <class K, SpinMat T, SpinMat S>
HadronSeqSource<LatticePropagator>* create(ZAM::XMLReader& xml, const std::string& path) {
  return new K(readRecord<Params>(xml, path), T(), S());
}

HadronSeqSource<LatticePropagator>* createPatch(ZAM::XMLReader& xml, const std::string& path) {
  // This kind picks its spin matrices inside contract() and derives straight from
  // BaryonSeqSourceBase, so it has no constructor that create() could call with T and S.
  return new BarNuclPatchMixedNR(readRecord<Params>(xml, path));
}

}  // namespace

// ---- What the kinds share ------------------------------------------------------------

LatticePropagator BaryonSeqSourceBase::operator()(
    const multi1d<ZAM::LatticeColorMatrix>&, const multi1d<ForwardProp_t>& forward_headers,
    const multi1d<LatticePropagator>& forward_props) const {
  const int n = numProps();
  if (forward_props.size() != n)
    throw std::string(name()) + (n == 1 ? ": expecting 1 prop" : ": expecting 2 props") +
        ", instead passed = " + std::to_string(forward_props.size()) + "\n";
  // The headers' checks come before j_decay's, and both before any field
  // work; the contraction is needed on the sink slice only.
  getTSrce(forward_headers);
  // The results of this call and the one before are dropped: both are made for their checks, and
  // projectBaryon() fetches the values again.
  getBC(forward_headers);
  const SinkTimeSlice slice(params.j_decay, params.t_sink);
  LatticePropagator A;
  contract(forward_props, slice.sites(), A);
  return projectBaryon(A, forward_headers, params.sink_mom, params.t_sink, params.j_decay);
}

LatticePropagator BaryonSeqSourceBase::projectBaryon(const LatticePropagator& src_prop,
                                                     const multi1d<ForwardProp_t>& forward_headers,
                                                     const multi1d<int>& sink_mom, int t_sink,
                                                     int j_decay) const {
  const multi1d<int> t_srce = getTSrce(forward_headers);
  const multi1d<int> bc = getBC(forward_headers);
  // j_decay indexes both arrays: the projection's bounds check first.
  const SinkTimeSlice slice(j_decay, t_sink);
  const ZAM::Complex sign = timeOrder(t_srce[j_decay], t_sink, bc[j_decay]);
  LatticePropagator result = project(src_prop, t_srce, sink_mom, t_sink, j_decay);
  // Only the sign of the real part is used, so an override of timeOrder() must return plus or
  // minus one; another magnitude or a phase would be lost here.
  if (sign.elem().elem().elem().real() < 0) result[slice.sites()] = -result;
  return result;
}

ZAM::Complex BaryonSeqSourceBase::timeOrder(int t_source, int t_sink, int bc_spec) const {
  // With bc_spec = -1, a source at time 20 and a sink at 4 give -1, since the way forward to the
  // sink crosses the time boundary; a source at 4 and a sink at 20 give +1.
  return ZAM::cmplx(ZAM::Real(bc_spec < 0 && t_source > t_sink ? -1 : 1), ZAM::Real(0));
}

// ---- The contractions, on the sink slice ------------------------------------------------

namespace {

// The direct term of the kinds with the current on a U quark:
// A = T D + traceSpin(D) T, D = quarkContract24(q0 S, S q1).
void directTerm(const LatticePropagator& q0, const LatticePropagator& q1, const ZAM::SpinMatrix& T,
                const ZAM::SpinMatrix& S, const UnorderedSubset& sink, LatticePropagator& A) {
  LatticePropagator D;
  D[sink] = quarkContract24(q0 * S, S * q1);
  // traceSpin(D) leaves a colour matrix, which the product with T turns back into a full spin and
  // colour matrix that can be added to T * D.
  A[sink] = T * D + traceSpin(D) * T;
}

// transposeSpin(quarkContract12(q0 T, S q1 S)), as an expression.
auto crossedTerm(const LatticePropagator& q0, const LatticePropagator& q1, const ZAM::SpinMatrix& T,
                 const ZAM::SpinMatrix& S) {
  return transposeSpin(quarkContract12(q0 * T, S * q1 * S));
}

// quarkContract13(S q1 S, q0 T) + the crossed term: the exchange term of
// the U kinds.
auto exchangeTerm(const LatticePropagator& q0, const LatticePropagator& q1,
                  const ZAM::SpinMatrix& T, const ZAM::SpinMatrix& S) {
  return quarkContract13(S * q1 * S, q0 * T) + crossedTerm(q0, q1, T, S);
}

}  // namespace

void BarNuclUTCg5::contract(const multi1d<LatticePropagator>& q, const UnorderedSubset& sink,
                            LatticePropagator& A) const {
  // Must come first: it assigns A, while the next line subtracts from it.
  directTerm(q[0], q[1], T, S, sink, A);
  A[sink] -= exchangeTerm(q[0], q[1], T, S);
}

void BarNuclDTCg5::contract(const multi1d<LatticePropagator>& q, const UnorderedSubset& sink,
                            LatticePropagator& A) const {
  const LatticePropagator& q0 = q[0];
  // The two quarks left over share one propagator, so q0 fills both places of crossedTerm().
  A[sink] = -quarkContract14(T * q0 * S, S * q0) - crossedTerm(q0, q0, T, S);
}

void BarNuclPatchMixedNR::contract(const multi1d<LatticePropagator>& q, const UnorderedSubset& sink,
                                   LatticePropagator& A) const {
  const ZAM::SpinMatrix N = BaryonSpinMats::Cg5NR();
  const ZAM::SpinMatrix M = BaryonSpinMats::Tmixed();
  const LatticePropagator& q0 = q[0];
  LatticePropagator D;
  D[sink] = quarkContract12(q0 * M, N * q0 * N);
  // The difference is antisymmetric in spin: components with equal first and second spin cancel,
  // and the (0, 1) component is minus the (1, 0) one.
  A[sink] = D - transposeSpin(D);
}

void BarDeltaUTsp::contract(const multi1d<LatticePropagator>& q, const UnorderedSubset& sink,
                            LatticePropagator& A) const {
  const LatticePropagator& q0 = q[0];
  const LatticePropagator& q1 = q[1];
  directTerm(q0, q1, T, S, sink, A);
  // Added here, where the nucleon U kind subtracts the same exchange term.
  A[sink] += exchangeTerm(q0, q1, T, S);
  A[sink] +=
      transposeSpin(quarkContract12(T * q1, S * q0 * S)) + quarkContract24(T * q1, S * q0 * S);
  A[sink] += quarkContract14(T * q1 * S, S * q0);
  A[sink] += quarkContract14(q0 * S, S * q1 * T) + quarkContract13(q0 * S, S * q1 * T);
  // Doubles all the terms gathered above, the direct one included, so it has to stay last.
  A[sink] = ZAM::Real(2) * A;
}

void BarDeltaDTsp::contract(const multi1d<LatticePropagator>& q, const UnorderedSubset& sink,
                            LatticePropagator& A) const {
  const LatticePropagator& q0 = q[0];
  A[sink] = quarkContract14(T * q0 * S, S * q0) + crossedTerm(q0, q0, T, S);
  A[sink] += T * quarkContract24(q0 * S, S * q0);
  LatticePropagator E;
  E[sink] = quarkContract13(q0 * S, S * q0);
  A[sink] += E * T;
  // The factor 2 reaches only what A has gathered so far: E * T ends with weight 2, traceSpin(E) *
  // T with weight 1.
  A[sink] = ZAM::Real(2) * A + traceSpin(E) * T;
}

// ---- Registration ---------------------------------------------------------------------

bool registerAll() {
  using namespace BaryonSpinMats;
  // XI_D_MIXED_NONREL and NUCL_D_MIXED_NONREL name the same creation function, so equal input
  // gives equal sources.
  return registerSeqSourceKinds(
      registered,
      {
          {"NUCL_U_UNPOL", create<BarNuclUTCg5, Tunpol, Cg5>},
          {"NUCL_D_UNPOL", create<BarNuclDTCg5, Tunpol, Cg5>},
          {"NUCL_U_POL", create<BarNuclUTCg5, Tpol, Cg5>},
          {"NUCL_D_POL", create<BarNuclDTCg5, Tpol, Cg5>},
          {"NUCL_U_UNPOL_NONREL", create<BarNuclUTCg5, Tunpol, Cg5NR>},
          {"NUCL_D_UNPOL_NONREL", create<BarNuclDTCg5, Tunpol, Cg5NR>},
          {"NUCL_U_POL_NONREL", create<BarNuclUTCg5, Tpol, Cg5NR>},
          {"NUCL_D_POL_NONREL", create<BarNuclDTCg5, Tpol, Cg5NR>},
          {"NUCL_U_MIXED_NONREL", create<BarNuclUTCg5, Tmixed, Cg5NR>},
          {"NUCL_D_MIXED_NONREL", create<BarNuclDTCg5, Tmixed, Cg5NR>},
          {"NUCL_U_MIXED_NONREL_NEGPAR", create<BarNuclUTCg5, TmixedNegPar, Cg5NRnegPar>},
          {"NUCL_D_MIXED_NONREL_NEGPAR", create<BarNuclDTCg5, TmixedNegPar, Cg5NRnegPar>},
          {"XI_D_MIXED_NONREL", create<BarNuclDTCg5, Tmixed, Cg5NR>},
          {"DELTA_U_UNPOL", create<BarDeltaUTsp, Tunpol, Cgm>},
          {"DELTA_D_UNPOL", create<BarDeltaDTsp, Tunpol, Cgm>},
          {"NUCL_PATCH_MIXED_NONREL", createPatch},
      });
}

}  // namespace SimpleBaryonSeqSourceEnv
}  // namespace Veltra

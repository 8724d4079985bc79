// The baryon sequential sources: the sink side of nucleon and delta
// three-point functions with the current on a U or a D quark, contracted at
// the sink from the other forward propagators with a spin projector T and a
// diquark spin matrix S (BaryonSpinMats).
//
// Keys (class, T, S), in registration order:
//  "NUCL_U_UNPOL" (BarNuclUTCg5, Tunpol, Cg5), "NUCL_D_UNPOL" (BarNuclDTCg5,
//  Tunpol, Cg5), "NUCL_U_POL" (U, Tpol, Cg5), "NUCL_D_POL" (D, Tpol, Cg5),
//  "NUCL_U_UNPOL_NONREL" (U, Tunpol, Cg5NR), "NUCL_D_UNPOL_NONREL" (D,
//  Tunpol, Cg5NR), "NUCL_U_POL_NONREL" (U, Tpol, Cg5NR),
//  "NUCL_D_POL_NONREL" (D, Tpol, Cg5NR), "NUCL_U_MIXED_NONREL" (U, Tmixed,
//  Cg5NR), "NUCL_D_MIXED_NONREL" (D, Tmixed, Cg5NR),
//  "NUCL_U_MIXED_NONREL_NEGPAR" (U, TmixedNegPar, Cg5NRnegPar),
//  "NUCL_D_MIXED_NONREL_NEGPAR" (D, TmixedNegPar, Cg5NRnegPar),
//  "XI_D_MIXED_NONREL" (D, Tmixed, Cg5NR), "DELTA_U_UNPOL" (BarDeltaUTsp,
//  Tunpol, Cgm), "DELTA_D_UNPOL" (BarDeltaDTsp, Tunpol, Cgm),
//  "NUCL_PATCH_MIXED_NONREL" (BarNuclPatchMixedNR, Tmixed and Cg5NR fixed).
//
// The unprojected source A of the forward propagators (q0, q1, or q; the
// contractions of zam_colorops.h, site by site):
//  BarNuclUTCg5 (2): D = qc24(q0 S, S q1); A = T D + trS(D) T - [qc13(S q1 S,
//    q0 T) + trT(qc12(q0 T, S q1 S))]
//  BarNuclDTCg5 (1): A = -qc14(T q S, S q) - trT(qc12(q T, S q S))
//  BarNuclPatchMixedNR (1): D = qc12(q Tmixed, Cg5NR q Cg5NR); A = D - trT(D)
//  BarDeltaUTsp (2): D = qc24(q0 S, S q1); A = T D + trS(D) T + qc13(S q1 S,
//    q0 T) + trT(qc12(q0 T, S q1 S)) + trT(qc12(T q1, S q0 S)) + qc24(T q1,
//    S q0 S) + qc14(T q1 S, S q0) + qc14(q0 S, S q1 T) + qc13(q0 S, S q1 T);
//    then 2 A
//  BarDeltaDTsp (1): E = qc13(q S, S q); A = 2 [qc14(T q S, S q) +
//    trT(qc12(q T, S q S)) + T qc24(q S, S q) + E T] + trS(E) T
// (trS the spin trace times the spin matrix that follows, trT the spin
// transpose.) The result is projectBaryon(A): the time-order sign
// timeOrder(t_srce[j_decay], t_sink, bc[j_decay]) times the projection of
// hadron_seqsource.h. Only the sink slice is contracted; a call holds at
// most four propagator temporaries.
//
// Params       the record of seqsource_sink_params.h.
// BaryonSeqSourceBase
//   projectBaryon(src, headers, sink_mom, t_sink, j_decay)  the source
//     coordinate and boundary of the headers (their checks), then
//     j_decay inside 0..3 ("hadSeqSourceProject: j_decay out of bounds"),
//     then sign * project(src).
//   timeOrder(t_source, t_sink, bc)  -1 when bc < 0 and t_source > t_sink,
//     else +1.
// Call operators (u, headers, props): the number of propagators first, a
//   wrong one thrown as the text "CLASS: expecting 2 props, instead passed =
//   N\n" (or "expecting 1 prop"); then the headers' checks, then j_decay,
//   then the contraction. The gauge field is not used. Collective.
// registerAll()  the first call enters the sixteen keys into
//   TheHadronSeqSourceFactory and returns the AND of the answers; later
//   calls return true.
#ifndef VELTRA_SIMPLE_BARYON_SEQSOURCE_W_H
#define VELTRA_SIMPLE_BARYON_SEQSOURCE_W_H

#include "meas/hadron/hadron_seqsource.h"
#include "meas/hadron/seqsource_sink_params.h"

namespace Veltra {
namespace SimpleBaryonSeqSourceEnv {

typedef SeqSourceSinkParams Params;

// What every baryon kind shares: its record, the checks before the
// contraction and the baryon projection after it.
class BaryonSeqSourceBase : public HadronSeqSource<ZAM::LatticePropagator> {
 public:
  explicit BaryonSeqSourceBase(const Params& p) : params(p) {}

  ZAM::LatticePropagator operator()(
      const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
      const ZAM::multi1d<ForwardProp_t>& forward_headers,
      const ZAM::multi1d<ZAM::LatticePropagator>& forward_props) const override;

  virtual ZAM::LatticePropagator projectBaryon(const ZAM::LatticePropagator& src_prop,
                                               const ZAM::multi1d<ForwardProp_t>& forward_headers,
                                               const ZAM::multi1d<int>& sink_mom, int t_sink,
                                               int j_decay) const;
  virtual ZAM::Complex timeOrder(int t_source, int t_sink, int bc_spec) const;

 protected:
  // The class name of the count's text and the number of propagators.
  virtual const char* name() const = 0;
  virtual int numProps() const = 0;
  // A on the sites of `sink` from the forward propagators q.
  virtual void contract(const ZAM::multi1d<ZAM::LatticePropagator>& q,
                        const ZAM::UnorderedSubset& sink, ZAM::LatticePropagator& A) const = 0;

  Params params;
};

// The kinds given a spin projector T and a diquark spin matrix S.
class SpinBaryonSeqSource : public BaryonSeqSourceBase {
 public:
  SpinBaryonSeqSource(const Params& p, const ZAM::SpinMatrix& spin_projector,
                      const ZAM::SpinMatrix& diquark_spin)
      : BaryonSeqSourceBase(p), T(spin_projector), S(diquark_spin) {}

 protected:
  ZAM::SpinMatrix T;
  ZAM::SpinMatrix S;
};

#define VELTRA_BARYON_KIND(NAME, BASE, NPROPS)                                                     \
  class NAME : public BASE {                                                                       \
   public:                                                                                         \
    using BASE::BASE;                                                                              \
                                                                                                   \
   protected:                                                                                      \
    const char* name() const override { return #NAME; }                                            \
    int numProps() const override { return NPROPS; }                                               \
    void contract(const ZAM::multi1d<ZAM::LatticePropagator>& q, const ZAM::UnorderedSubset& sink, \
                  ZAM::LatticePropagator& A) const override;                                       \
  };
VELTRA_BARYON_KIND(BarNuclUTCg5, SpinBaryonSeqSource, 2)
VELTRA_BARYON_KIND(BarNuclDTCg5, SpinBaryonSeqSource, 1)
VELTRA_BARYON_KIND(BarDeltaUTsp, SpinBaryonSeqSource, 2)
VELTRA_BARYON_KIND(BarDeltaDTsp, SpinBaryonSeqSource, 1)
VELTRA_BARYON_KIND(BarNuclPatchMixedNR, BaryonSeqSourceBase, 1)
#undef VELTRA_BARYON_KIND

bool registerAll();

}  // namespace SimpleBaryonSeqSourceEnv
}  // namespace Veltra

#endif

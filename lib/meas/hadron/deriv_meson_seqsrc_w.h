// The 29 derivative meson sequential sources: a pion at the source and at
// the sink a meson operator that joins a spin structure with left lattice
// derivatives along the links, built from one forward propagator q.
//
// Each kind (table below) holds its record (deriv_meson_seqsrc_base_w.h):
// ParamsDir (deriv_dir d, deriv_length l, ...) or Params (deriv_length l,
// ...). Its operator()(u, headers, props):
//  1. exactly one propagator, else "check1Args: expect only 1 prop" ends
//     the job (code 1);
//  2. Q = adj(q), the hermitian conjugate in spin and colour;
//  3. S = P X(Q), X the derivative sum of the kind's row, P its gamma
//     prefix, with the shapes
//       single         X = R_d(Q)
//       direction sum  X = sum_i Gamma(2^i) R_i(Q)                 (Params)
//       tensor sum     X = sum_i sum_j K(d, i, j) Gamma(2^i) R_j(Q)
//     R_j(Q) = adj(R'_j(q)), R' = leftNabla, leftB or leftD with length l
//     on q, K the tensor eps, s or E (its bounds check ends the job for a
//     d outside 0..2, or 0..1 for E, before any derivative is taken), P
//     none, Gamma(15), Gamma(8) or Gamma(8) Gamma(15) (Gamma(15) applied
//     first). The sink operator sits at the sink of q, so the links of the
//     derivatives multiply the column colour index of Q, the sink colour of
//     q (one forward step Q(x+e) adj(U(x)), one backward step Q(x-e)
//     U(x-e)), and the gammas and P its row spin index: under a gauge
//     transformation g (q -> g(x) q g(x0)^dagger) S goes to g(x0) S
//     g(x)^dagger and the projected source T to g(x) T g(x0)^dagger;
//  4. returns project(S, getTSrce(headers), sink_mom, t_sink, j_decay)
//     (hadron_seqsource.h: the sink slice and momentum, its checks).
// The shape, tensor, derivative and prefix of a row are those of the
// derivative displacement named in the table (deriv_quark_displacement.h),
// whose right differences with length -l are these left ones, applied to Q
// with its colour indices swapped and the links conjugated, then swapped
// back: conj(U) on the swapped row colour is adj(U) on Q's column; so "PION-
// B1xNABLA_T1" (eps, D) gives the source of "PION-B1xD_T2", and the key
// "PION-PIONxNABLA_T2" makes MesPionPionxNablaT1SeqSrc. Collective.
//
// registerAll()  the first call enters the 29 keys, in the order of the
//  table, into TheHadronSeqSourceFactory, each with a creation function
//  that reads the kind's record at the path of its SeqSource group (reader
//  failures pass through); returns the AND of the answers (a key already
//  present keeps its creator and answers false). Later calls return true.
#ifndef VELTRA_DERIV_MESON_SEQSRC_W_H
#define VELTRA_DERIV_MESON_SEQSRC_W_H

#include "meas/hadron/deriv_meson_seqsrc_base_w.h"
#include "meas/hadron/hadron_seqsource.h"

// key, class, record, derivative displacement of the same sum
#define VELTRA_DERIV_MESON_SEQSOURCES(X)                                                 \
  X("PION-PIONxNABLA_T2", MesPionPionxNablaT1SeqSrc, ParamsDir, MesPionxNablaT1Displace) \
  X("PION-A0xNABLA_T1", MesPionA0xNablaT1SeqSrc, ParamsDir, MesA0xNablaT1Displace)       \
  X("PION-A0_2xNABLA_T1", MesPionA02xNablaT1SeqSrc, ParamsDir, MesA02xNablaT1Displace)   \
  X("PION-RHOxNABLA_A1", MesPionRhoxNablaA1SeqSrc, Params, MesRhoxNablaA1Displace)       \
  X("PION-RHOxNABLA_T1", MesPionRhoxNablaT1SeqSrc, ParamsDir, MesRhoxNablaT1Displace)    \
  X("PION-RHOxNABLA_T2", MesPionRhoxNablaT2SeqSrc, ParamsDir, MesRhoxNablaT2Displace)    \
  X("PION-A1xNABLA_A1", MesPionA1xNablaA1SeqSrc, Params, MesA1xNablaA1Displace)          \
  X("PION-A1xNABLA_T2", MesPionA1xNablaT2SeqSrc, ParamsDir, MesA1xNablaT2Displace)       \
  X("PION-A1xNABLA_E", MesPionA1xNablaESeqSrc, ParamsDir, MesA1xNablaEDisplace)          \
  X("PION-B1xNABLA_T1", MesPionB1xNablaT1SeqSrc, ParamsDir, MesB1xNablaT1Displace)       \
  X("PION-A0_2xD_T2", MesPionA02xDT2SeqSrc, ParamsDir, MesA02xDT2Displace)               \
  X("PION-A1xD_A2", MesPionA1xDA2SeqSrc, Params, MesA1xDA2Displace)                      \
  X("PION-A1xD_E", MesPionA1xDESeqSrc, ParamsDir, MesA1xDEDisplace)                      \
  X("PION-A1xD_T1", MesPionA1xDT1SeqSrc, ParamsDir, MesA1xDT1Displace)                   \
  X("PION-A1xD_T2", MesPionA1xDT2SeqSrc, ParamsDir, MesA1xDT2Displace)                   \
  X("PION-B1xD_A2", MesPionB1xDA2SeqSrc, Params, MesB1xDA2Displace)                      \
  X("PION-B1xD_E", MesPionB1xDESeqSrc, ParamsDir, MesB1xDEDisplace)                      \
  X("PION-B1xD_T1", MesPionB1xDT1SeqSrc, ParamsDir, MesB1xDT1Displace)                   \
  X("PION-B1xD_T2", MesPionB1xDT2SeqSrc, ParamsDir, MesB1xDT2Displace)                   \
  X("PION-RHOxD_A2", MesPionRhoxDA2SeqSrc, Params, MesRhoxDA2Displace)                   \
  X("PION-RHOxD_T1", MesPionRhoxDT1SeqSrc, ParamsDir, MesRhoxDT1Displace)                \
  X("PION-RHOxD_T2", MesPionRhoxDT2SeqSrc, ParamsDir, MesRhoxDT2Displace)                \
  X("PION-PIONxD_T2", MesPionPionxDT2SeqSrc, ParamsDir, MesPionxDT2Displace)             \
  X("PION-PIONxB_T1", MesPionPionxBT1SeqSrc, ParamsDir, MesPionxBT1Displace)             \
  X("PION-RHOxB_T1", MesPionRhoxBT1SeqSrc, ParamsDir, MesRhoxBT1Displace)                \
  X("PION-RHOxB_T2", MesPionRhoxBT2SeqSrc, ParamsDir, MesRhoxBT2Displace)                \
  X("PION-A1xB_A1", MesPionA1xBA1SeqSrc, Params, MesA1xBA1Displace)                      \
  X("PION-A1xB_T1", MesPionA1xBT1SeqSrc, ParamsDir, MesA1xBT1Displace)                   \
  X("PION-A1xB_T2", MesPionA1xBT2SeqSrc, ParamsDir, MesA1xBT2Displace)

namespace Veltra {
namespace DerivMesonSeqSourceEnv {

// The kind whose sum is that of the derivative displacement Row.
template <class Record, template <class> class Row>
class DerivMesonSeqSource : public HadronSeqSource<ZAM::LatticePropagator> {
 public:
  typedef Record Params_t;
  explicit DerivMesonSeqSource(const Record& p) : params(p) {}

  ZAM::LatticePropagator operator()(
      const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
      const ZAM::multi1d<ForwardProp_t>& forward_headers,
      const ZAM::multi1d<ZAM::LatticePropagator>& forward_props) const override;

 private:
  Record params;
};

#define VELTRA_DERIV_MESON_DECLARE(KEY, CLASS, RECORD, ROW) \
  typedef DerivMesonSeqSource<RECORD, DerivQuarkDisplacementEnv::ROW> CLASS;
VELTRA_DERIV_MESON_SEQSOURCES(VELTRA_DERIV_MESON_DECLARE)
#undef VELTRA_DERIV_MESON_DECLARE

bool registerAll();

}  // namespace DerivMesonSeqSourceEnv
}  // namespace Veltra

#endif

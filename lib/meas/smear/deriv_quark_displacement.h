// The 32 derivative displacements of propagators: each replaces F by a
// gauge-covariant lattice derivative of it with a fixed spin structure, in
// the propagator displacement factory.
//
// Building blocks (N_k(X) = rightNabla(X, k, l)):
//  rightNabla(F, mu, l)  displacement(F, l, mu) - displacement(F, -l, mu),
//      forward minus backward (a direction outside 0..3 prints
//      "displacement: invalid direction: dir=N" and ends the job, code 1);
//  rightB(F, mu, l)  sum over i, then j, of eps(mu, i, j) N_j(N_i F);
//  rightD(F, mu, l)  the same with the symmetric tensor s(mu, i, j).
// The one-direction differences N_k F and N_j(N_i F) that several terms of
// one application share are computed once per application.
//
// Each kind (table below) holds its record: ParamsDir (DisplacementType,
// deriv_dir, deriv_length) or Params (DisplacementType, deriv_length). Its
// operator()(F, u, isign) uses L = +-deriv_length (PLUS +, MINUS -, any
// other sign ends the job through ZAM_error_exit with "illegal isign in
// plusminus") and the derivative R of its row:
//   single         F <- P R(F, deriv_dir, L)
//   direction sum  F <- P sum_i Gamma(2^i) R(F, i, L)
//   tensor sum     F <- P sum_i sum_j K(deriv_dir, i, j) Gamma(2^i) R(F, j, L)
// K the tensor of the row (eps, s or E of tensors3d.h, whose bounds checks
// end the job for a deriv_dir outside their range), P the prefix (none,
// Gamma(15), Gamma(8), Gamma(8) Gamma(15)). F is replaced only when the
// whole result is ready.
//
// Records, declared (read and written in this order), all elements
// required: version (1; another prints "ParamsDir: parameter version N
// unsupported." or "Params: ..." and ends the job with code 1; written 1),
// DisplacementType, deriv_dir (ParamsDir only) and deriv_length; reader
// failures pass through.
//
// registerAll() enters the 32 keys, in the order of the table, in the
// propagator displacement factory (registerKindOf, each kind once); later
// calls return true.
#ifndef VELTRA_DERIV_QUARK_DISPLACEMENT_H
#define VELTRA_DERIV_QUARK_DISPLACEMENT_H

#include <string>

#include "core/param_record.h"
#include "meas/smear/quark_displacement.h"

// key, class, record, shape, tensor, derivative, prefix
#define VELTRA_DERIV_DISPLACEMENTS(X)                                                              \
  X("NABLA-DERIV", RightNablaDisplace, ParamsDir, Single, NoTensor, Nabla, NoPrefix)               \
  X("D-DERIV", RightDDisplace, ParamsDir, Single, NoTensor, DDeriv, NoPrefix)                      \
  X("B-DERIV", RightBDisplace, ParamsDir, Single, NoTensor, BDeriv, NoPrefix)                      \
  X("PIONxNABLA_T1-DERIV", MesPionxNablaT1Displace, ParamsDir, Single, NoTensor, Nabla, G5)        \
  X("A0xNABLA_T1-DERIV", MesA0xNablaT1Displace, ParamsDir, Single, NoTensor, Nabla, NoPrefix)      \
  X("A0_2xNABLA_T1-DERIV", MesA02xNablaT1Displace, ParamsDir, Single, NoTensor, Nabla, G4)         \
  X("RHOxNABLA_A1-DERIV", MesRhoxNablaA1Displace, Params, DirectionSum, NoTensor, Nabla, NoPrefix) \
  X("RHOxNABLA_T1-DERIV", MesRhoxNablaT1Displace, ParamsDir, TensorSum, Eps, Nabla, NoPrefix)      \
  X("RHOxNABLA_T2-DERIV", MesRhoxNablaT2Displace, ParamsDir, TensorSum, Sym, Nabla, NoPrefix)      \
  X("A1xNABLA_A1-DERIV", MesA1xNablaA1Displace, Params, DirectionSum, NoTensor, Nabla, G5)         \
  X("A1xNABLA_T2-DERIV", MesA1xNablaT2Displace, ParamsDir, TensorSum, Sym, Nabla, G5)              \
  X("A1xNABLA_E-DERIV", MesA1xNablaEDisplace, ParamsDir, TensorSum, ETens, Nabla, G5)              \
  X("B1xNABLA_T1-DERIV", MesB1xNablaT1Displace, ParamsDir, TensorSum, Eps, DDeriv, G4G5)           \
  X("A0_2xD_T2-DERIV", MesA02xDT2Displace, ParamsDir, Single, NoTensor, DDeriv, G4)                \
  X("A1xD_A2-DERIV", MesA1xDA2Displace, Params, DirectionSum, NoTensor, DDeriv, G5)                \
  X("A1xD_E-DERIV", MesA1xDEDisplace, ParamsDir, TensorSum, ETens, DDeriv, G5)                     \
  X("A1xD_T1-DERIV", MesA1xDT1Displace, ParamsDir, TensorSum, Sym, DDeriv, G5)                     \
  X("A1xD_T2-DERIV", MesA1xDT2Displace, ParamsDir, TensorSum, Eps, DDeriv, G5)                     \
  X("B1xD_A2-DERIV", MesB1xDA2Displace, Params, DirectionSum, NoTensor, DDeriv, G4G5)              \
  X("B1xD_E-DERIV", MesB1xDEDisplace, ParamsDir, TensorSum, ETens, DDeriv, G4G5)                   \
  X("B1xD_T1-DERIV", MesB1xDT1Displace, ParamsDir, TensorSum, Sym, DDeriv, G4G5)                   \
  X("B1xD_T2-DERIV", MesB1xDT2Displace, ParamsDir, TensorSum, Eps, DDeriv, G4G5)                   \
  X("RHOxD_A2-DERIV", MesRhoxDA2Displace, Params, DirectionSum, NoTensor, DDeriv, NoPrefix)        \
  X("RHOxD_T1-DERIV", MesRhoxDT1Displace, ParamsDir, TensorSum, Sym, DDeriv, NoPrefix)             \
  X("RHOxD_T2-DERIV", MesRhoxDT2Displace, ParamsDir, TensorSum, Eps, DDeriv, NoPrefix)             \
  X("PIONxD_T2-DERIV", MesPionxDT2Displace, ParamsDir, Single, NoTensor, DDeriv, G4G5)             \
  X("PIONxB_T1-DERIV", MesPionxBT1Displace, ParamsDir, Single, NoTensor, BDeriv, G5)               \
  X("RHOxB_T1-DERIV", MesRhoxBT1Displace, ParamsDir, TensorSum, Eps, BDeriv, NoPrefix)             \
  X("RHOxB_T2-DERIV", MesRhoxBT2Displace, ParamsDir, TensorSum, Sym, BDeriv, NoPrefix)             \
  X("A1xB_A1-DERIV", MesA1xBA1Displace, Params, DirectionSum, NoTensor, BDeriv, G5)                \
  X("A1xB_T1-DERIV", MesA1xBT1Displace, ParamsDir, TensorSum, Eps, BDeriv, G5)                     \
  X("A1xB_T2-DERIV", MesA1xBT2Displace, ParamsDir, TensorSum, Sym, BDeriv, G5)

namespace Veltra {

namespace DerivQuarkDisplacementEnv {

bool registerAll();

struct ParamsDir {
  std::string DisplacementType;
  int deriv_dir = -1;
  int deriv_length = 0;
  static const RecordLayout<ParamsDir>& layout();
};
VELTRA_RECORD_IO(ParamsDir)

struct Params {
  std::string DisplacementType;
  int deriv_length = 0;
  static const RecordLayout<Params>& layout();
};
VELTRA_RECORD_IO(Params)

// The axes of the table.
enum Shape { Single, DirectionSum, TensorSum };
enum Tensor { NoTensor, Eps, Sym, ETens };
enum Derivative { Nabla, BDeriv, DDeriv };
enum Prefix { NoPrefix, G5, G4, G4G5 };

// The rows of the table, one class each.
#define VELTRA_DERIV_KIND(KEY, CLASS, RECORD, SHAPE, TENSOR, DERIV, PREFIX) Kind##CLASS,
enum Kind { VELTRA_DERIV_DISPLACEMENTS(VELTRA_DERIV_KIND) };
#undef VELTRA_DERIV_KIND

// The operator of one row of the table.
template <class T, Kind Row, class Record, Shape S, Tensor K, Derivative R, Prefix P>
class DerivDisplace : public KindProduct<QuarkDisplacement<T>, Record> {
 public:
  using KindProduct<QuarkDisplacement<T>, Record>::KindProduct;
  void operator()(T& F, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                  PlusMinus isign) const override;
};

#define VELTRA_DERIV_DECLARE(KEY, CLASS, RECORD, SHAPE, TENSOR, DERIV, PREFIX) \
  template <class T>                                                           \
  using CLASS = DerivDisplace<T, Kind##CLASS, RECORD, SHAPE, TENSOR, DERIV, PREFIX>;
VELTRA_DERIV_DISPLACEMENTS(VELTRA_DERIV_DECLARE)
#undef VELTRA_DERIV_DECLARE

}  // namespace DerivQuarkDisplacementEnv

}  // namespace Veltra

#endif

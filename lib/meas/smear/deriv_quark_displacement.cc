// The derivative displacements (see deriv_quark_displacement.h).
#include "meas/smear/deriv_quark_displacement.h"

#include <memory>

#include "meas/smear/displacement.h"
#include "meas/smear/smearing_groups.h"
#include "util/gauge/tensors3d.h"
#include "zam.h"

namespace Veltra {

namespace DerivQuarkDisplacementEnv {

namespace {

using ZAM::LatticePropagator;
// Applies covariant derivative operators to a propagator, in place. Each operator is one
// instantiation of DerivDisplace, whose template constants choose the shape of the sum, the
// tensor, the derivative and the gamma prefix. A call takes the signed length and direction from
// the parameters, lets a Differences object compute and cache the displaced fields, adds up the
// terms and overwrites the input last. One macro table drives both the instantiations and the
// registration, which keeps the two in step.
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;

int plusMinus(PlusMinus isign) {
  switch (isign) {
    case PLUS:
      return 1;
    case MINUS:
      return -1;
  }
  ZAM::ZAM_error_exit("illegal isign in plusminus");
}

// Guards the index into first_, and also catches the -1 that directionOf gives for a record
// without a direction.
void checkDisplacementDir(int dir) {
  if (dir < 0 || dir >= ZAM::Nd) ZAM::fatal("displacement", ": invalid direction: dir=", dir);
}

// The one-direction differences of one field and of their differences, each
// made the first time a term asks for it and kept for the other terms of
// the same application: N_mu F = disp(F, l, mu) - disp(F, -l, mu) and
// N_j(N_i F).
class Differences {
 public:
  // Only references to F and u are kept, so both must outlive this object and stay unchanged while
  // it is in use; otherwise cached and new differences would belong to different fields.
  Differences(const LatticePropagator& F, const Gauge& u, int length)
      : F_(F), u_(u), length_(length) {}

  const LatticePropagator& nabla(int mu) {
    checkDisplacementDir(mu);
    std::unique_ptr<LatticePropagator>& d = first_[mu];
    if (!d) d.reset(new LatticePropagator(difference(F_, mu)));
    return *d;
  }

  // N_j(N_i F): the difference along i first, then along j.
  const LatticePropagator& nabla2(int i, int j) {
    // The indices must lie in 0..2, unlike those of nabla, which accepts all Nd directions. The
    // pairs (i, j) and (j, i) are cached separately because covariant differences along different
    // directions do not commute in general.
    std::unique_ptr<LatticePropagator>& d = second_[i][j];
    if (!d) d.reset(new LatticePropagator(difference(nabla(i), j)));
    return *d;
  }

  // sum over i (outer), j (inner) of K(mu, i, j) N_j(N_i F), K the
  // antisymmetric (B) or the symmetric (D) tensor; the tensor is asked for
  // every index pair, so that its bounds check sees a bad mu first.
  LatticePropagator secondOrder(int (*tensor)(int, int, int), int mu) {
    LatticePropagator r = ZAM::zero;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // With the antisymmetric tensor and mu = 0 only (1,2) and (2,1) contribute, with opposite
        // signs, so the result is, up to sign, the commutator of N_1 and N_2 on F.
        const int k = tensor(mu, i, j);
        if (k != 0) r += ZAM::Real(double(k)) * nabla2(i, j);
      }
    return r;
  }

  LatticePropagator derivative(Derivative R, int mu) {
    switch (R) {
      case Nabla:
        return nabla(mu);
      case BDeriv:
        return secondOrder(antiSymTensor3d, mu);
      case DDeriv:
        return secondOrder(symTensor3d, mu);
    }
    return nabla(mu);
  }

 private:
  // displacement changes its argument in place, hence the two copies. The difference is not
  // divided by twice the length, and length 0 gives zero because both copies are treated alike.
  LatticePropagator difference(const LatticePropagator& x, int mu) const {
    LatticePropagator ahead(x), behind(x);
    displacement(u_, ahead, length_, mu);
    displacement(u_, behind, -length_, mu);
    return ahead - behind;
  }

  const LatticePropagator& F_;
  const Gauge& u_;
  const int length_;
  std::unique_ptr<LatticePropagator> first_[ZAM::Nd];
  std::unique_ptr<LatticePropagator> second_[3][3];
};

int tensorOf(Tensor K, int a, int i, int j) {
  switch (K) {
    case Eps:
      return antiSymTensor3d(a, i, j);
    case Sym:
      return symTensor3d(a, i, j);
    case ETens:
      return ETensor3d(a, i, j);
    case NoTensor:
      break;
  }
  return 0;
}

// For G4G5 gamma_5 acts first and Gamma(8) second; the two anticommute, so swapping them would
// flip the sign of the result.
LatticePropagator prefixed(Prefix P, const LatticePropagator& x) {
  switch (P) {
    case G5:
      return ZAM::Gamma(15) * x;
    case G4:
      return ZAM::Gamma(8) * x;
    case G4G5: {
      const LatticePropagator g5 = ZAM::Gamma(15) * x;
      return ZAM::Gamma(8) * g5;
    }
    case NoPrefix:
      break;
  }
  return x;
}

// Overload resolution on the record type supplies the direction; the sum over directions ignores
// it.
int directionOf(const ParamsDir& p) { return p.deriv_dir; }
int directionOf(const Params&) { return -1; }

}  // namespace

const RecordLayout<ParamsDir>& ParamsDir::layout() {
  static const RecordLayout<ParamsDir> l =
      RecordLayout<ParamsDir>("ParamsDir")
          .version(Versions{{1}, 1}.refusal("ParamsDir: parameter version "))
          .member("DisplacementType", &ParamsDir::DisplacementType)
          .member("deriv_dir", &ParamsDir::deriv_dir)
          .member("deriv_length", &ParamsDir::deriv_length);
  return l;
}

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l = RecordLayout<Params>("Params")
                                            .version(paramsVersions({1}, 1))
                                            .member("DisplacementType", &Params::DisplacementType)
                                            .member("deriv_length", &Params::deriv_length);
  return l;
}

template <class T, Kind Row, class Record, Shape S, Tensor K, Derivative R, Prefix P>
void DerivDisplace<T, Row, Record, S, K, R, P>::operator()(T& F, const Gauge& u,
                                                           PlusMinus isign) const {
  // MINUS with deriv_length 2 gives length -2, which swaps ahead and behind: first differences
  // change sign, while second differences, with two such factors, keep theirs.
  const int length = plusMinus(isign) * this->params.deriv_length;
  const int a = directionOf(this->params);
  Differences d(F, u, length);
  LatticePropagator sum;
  switch (S) {
    case Single:
      sum = d.derivative(R, a);
      break;
    case DirectionSum:
      sum = ZAM::zero;
      // Gamma(1 << i) is the gamma matrix of direction i, so i = 0, 1, 2 uses the indices 1, 2, 4.
      for (int i = 0; i < 3; ++i) sum += ZAM::Gamma(1 << i) * d.derivative(R, i);
      break;
    case TensorSum:
      sum = ZAM::zero;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          // The index i belongs to the gamma matrix and j to the derivative. Skipping zero
          // coefficients also avoids computing derivatives that no term needs.
          const int c = tensorOf(K, a, i, j);
          if (c == 0) continue;
          const LatticePropagator term = ZAM::Gamma(1 << i) * d.derivative(R, j);
          sum += ZAM::Real(double(c)) * term;
        }
      break;
  }
  // F is overwritten only here, after the last use of d, which still refers to it.
  F = prefixed(P, sum);
}

#define VELTRA_DERIV_DEFINE(KEY, CLASS, RECORD, SHAPE, TENSOR, DERIV, PREFIX)                \
  template class DerivDisplace<LatticePropagator, Kind##CLASS, RECORD, SHAPE, TENSOR, DERIV, \
                               PREFIX>;
VELTRA_DERIV_DISPLACEMENTS(VELTRA_DERIV_DEFINE)
#undef VELTRA_DERIV_DEFINE

bool registerAll() {
  // The &= below does not short-circuit, so every row of the table is registered even after an
  // earlier one returned false.
  bool success = true;
#define VELTRA_DERIV_REGISTER(KEY, CLASS, RECORD, SHAPE, TENSOR, DERIV, PREFIX) \
  success &= registerKindOf<RECORD>(                                            \
      KEY, {}, Makes<ThePropDisplacementFactory, CLASS<LatticePropagator>>());
  VELTRA_DERIV_DISPLACEMENTS(VELTRA_DERIV_REGISTER)
#undef VELTRA_DERIV_REGISTER
  return success;
}

}  // namespace DerivQuarkDisplacementEnv

}  // namespace Veltra

// Timed<I, F>: an operator of interface I (a LinearOperator or a
// LinearOperatorArray, fields F) that forwards every application to the
// operator it holds and keeps a clock on them: `seconds` is the time this
// process spent inside the applications since the last reset(), `calls`
// their number. The benchmarks use it to split a solver's time into the
// share of its operator and the rest.
#ifndef VELTRA_BENCH_TIMED_OPERATOR_H
#define VELTRA_BENCH_TIMED_OPERATOR_H

#include "actions/ferm/linop/linearop.h"
#include "core/handle.h"
#include "kiv.h"
#include "zam.h"

namespace benchutil {

template <class I, class F>
class Timed : public I {
 public:
  explicit Timed(Veltra::Handle<const I> M_) : M(M_) {}
  using I::operator();
  void operator()(F& chi, const F& psi, Veltra::PlusMinus isign) const override {
    const double t0 = KIV_time();
    (*M)(chi, psi, isign);
    seconds += KIV_time() - t0;
    ++calls;
  }
  const ZAM::OrderedSubset& subset() const override { return M->subset(); }
  unsigned long nFlops() const override { return M->nFlops(); }
  void reset() const {
    seconds = 0;
    calls = 0;
  }
  mutable double seconds = 0;
  mutable long calls = 0;

 protected:
  Veltra::Handle<const I> M;
};

}  // namespace benchutil

#endif

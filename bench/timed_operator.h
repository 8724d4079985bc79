// Timed<I, F>: an operator of interface I (a LinearOperator or a
// LinearOperatorArray, fields F) that forwards every application to the
// operator it holds and keeps a clock on them: `seconds` is the time this
// process spent inside the applications since the last reset(), `calls`
// their number. The benchmarks use it to split a solver's time into the
// share of its operator and the rest. TimedFusing (below) does the same
// for an operator with fused solver steps.
#ifndef VELTRA_BENCH_TIMED_OPERATOR_H
#define VELTRA_BENCH_TIMED_OPERATOR_H

#include "actions/ferm/linop/fused_cg_steps.h"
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
    timed([&] { (*M)(chi, psi, isign); });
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
  // g() as one timed application; its value passed on.
  template <class G>
  auto timed(G g) const {
    const double t0 = KIV_time();
    struct Clock {
      const Timed& t;
      double t0;
      ~Clock() {
        t.seconds += KIV_time() - t0;
        ++t.calls;
      }
    } clock{*this, t0};
    return g();
  }
  Veltra::Handle<const I> M;
};

// Timed on an operator of interface I (a LinearOperator<F> unless named)
// that also passes on the fused solver steps of an operator that has them
// (FusedCGSteps<F>), each timed and counted as one application: the solver
// then runs as it does on the bare operator.
template <class F, class I = Veltra::LinearOperator<F>>
class TimedFusing : public Timed<I, F>, public Veltra::FusedCGSteps<F> {
  typedef Timed<I, F> Base;

 public:
  explicit TimedFusing(Veltra::Handle<const I> M_)
      : Base(M_), fused(dynamic_cast<const Veltra::FusedCGSteps<F>*>(&*M_)) {}
  bool fusesCGSteps() const override { return fused != nullptr && fused->fusesCGSteps(); }
  double applyNorm2(F& chi, const F& psi, Veltra::PlusMinus isign) const override {
    return timed([&] { return fused->applyNorm2(chi, psi, isign); });
  }
  double applyAxpyNorm2(F& r, const ZAM::Real& a, F& work, const F& psi,
                        Veltra::PlusMinus isign) const override {
    return timed([&] { return fused->applyAxpyNorm2(r, a, work, psi, isign); });
  }

 private:
  using Base::timed;
  const Veltra::FusedCGSteps<F>* fused;
};

}  // namespace benchutil

#endif

// The solver interfaces and the record every solve returns.
//
// SystemSolverResults_t
//  n_count    iterations performed (for the restarting solvers the sum over
//             their kernel runs); 0 when made.
//  resid      the residual norm the solve reports (a propagator adaptor
//             replaces it by the absolute true residual of the full
//             system); 0 when made.
//  converged  whether the solve met its tolerance; false when made, so a
//             solver that does not say so is taken as unconverged. The
//             propagator drivers refuse an unconverged solve.
//
// SystemSolver<T>        operator()(psi, chi): solves one system for the
//                        source chi (not changed); psi is the starting
//                        guess on entry and the solution on return.
//                        subset(): the sites solved on.
// MultiSystemSolver<T>   operator()(psi, shifts, chi): one solution per
//                        shift in psi (output only); subset() as above.
// SystemSolverArray<T>, MultiSystemSolverArray<T>  the same on arrays of
//                        fermion fields indexed by the fifth dimension;
//                        size() is the number of slices.
// Solves communicate (operators, global sums): every node makes the same
// calls in the same order.
#ifndef VELTRA_SYSSOLVER_H
#define VELTRA_SYSSOLVER_H

#include "zam.h"

namespace Veltra {

struct SystemSolverResults_t {
  int n_count = 0;
  ZAM::Real resid = ZAM::Real(0.0);
  bool converged = false;
};

template <class T>
class SystemSolver {
 public:
  virtual ~SystemSolver() {}
  virtual SystemSolverResults_t operator()(T& psi, const T& chi) const = 0;
  virtual const ZAM::OrderedSubset& subset() const = 0;
};

template <class T>
class MultiSystemSolver {
 public:
  virtual ~MultiSystemSolver() {}
  virtual SystemSolverResults_t operator()(ZAM::multi1d<T>& psi,
                                           const ZAM::multi1d<ZAM::Real>& shifts,
                                           const T& chi) const = 0;
  virtual const ZAM::OrderedSubset& subset() const = 0;
};

template <class T>
class SystemSolverArray {
 public:
  virtual ~SystemSolverArray() {}
  virtual int size() const = 0;
  virtual SystemSolverResults_t operator()(ZAM::multi1d<T>& psi,
                                           const ZAM::multi1d<T>& chi) const = 0;
  virtual const ZAM::OrderedSubset& subset() const = 0;
};

template <class T>
class MultiSystemSolverArray {
 public:
  virtual ~MultiSystemSolverArray() {}
  virtual int size() const = 0;
  virtual SystemSolverResults_t operator()(ZAM::multi1d<ZAM::multi1d<T>>& psi,
                                           const ZAM::multi1d<ZAM::Real>& shifts,
                                           const ZAM::multi1d<T>& chi) const = 0;
  virtual const ZAM::OrderedSubset& subset() const = 0;
};

}  // namespace Veltra

#endif

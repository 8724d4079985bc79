// The conjugate-gradient parameter records (see syssolver_cg_params.h).
#include "actions/ferm/invert/syssolver_cg_params.h"

namespace Veltra {

// Declares how the two CG parameter records are laid out in XML and expands the multi-shift
// targets. Each layout is a function-local static, built on the first call and then shared by
// reference. residualsPerShift runs later, at solve time, when the number of shifts is known.
const RecordLayout<SysSolverCGParams>& SysSolverCGParams::layout() {
  using P = SysSolverCGParams;
  static const RecordLayout<P> l =
      RecordLayout<P>("SysSolverCGParams")
          .constant("invType", std::string("CG_INVERTER"))
          // The solvers compare squares of residuals with its square: a
          // negative value would pass as its magnitude.
          .member("RsdCG", &P::RsdCG)
          .check(checks::tolerance<ZAM::Real>())
          .member("MaxCG", &P::MaxCG)
          .optional("numRestarts", &P::numRestarts, 1)
          .check(checks::refuse<int>([](int n) { return !(n > 0); },
                                     [](const std::string&, const std::string&, int n) {
                                       // With a count of 0 the restart loop would never call the
                                       // kernel and would return converged false with psi still
                                       // the starting guess.
                                       return "read: invalid SysSolverCGParams::numRestarts = " +
                                              std::to_string(n);
                                     }));
  return l;
}

const RecordLayout<MultiSysSolverCGParams>& MultiSysSolverCGParams::layout() {
  using P = MultiSysSolverCGParams;
  static const RecordLayout<P> l = RecordLayout<P>("MultiSysSolverCGParams")
                                       .constant("invType", std::string("CG_INVERTER"))
                                       .member("RsdCG", &P::RsdCG)
                                       .check(checks::each(checks::tolerance<ZAM::Real>()))
                                       .member("MaxCG", &P::MaxCG);
  return l;
}

bool residualsPerShift(const MultiSysSolverCGParams& p, int n, ZAM::multi1d<ZAM::Real>& rsd) {
  // For 3 shifts, one value is used three times, three values go by index, and two return false
  // before rsd is resized.
  if (p.RsdCG.size() != 1 && p.RsdCG.size() != n) return false;
  rsd.resize(n);
  for (int i = 0; i < n; ++i) rsd[i] = p.RsdCG[p.RsdCG.size() == 1 ? 0 : i];
  return true;
}

}  // namespace Veltra

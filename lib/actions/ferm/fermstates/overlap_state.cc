// The overlap fermion state (see overlap_state.h). Every constructor makes
// the base (the BC shared, the links copied) and then runs one of the three
// init forms, which check their arguments before the BC is applied to the
// links.
#include "actions/ferm/fermstates/overlap_state.h"

#include <cmath>

#include "io/eigen_io.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

namespace {

// Builds the state from an interval, from eigenpairs in memory, or from an OverlapStateInfo that
// leads to one of these two. initInfo does not touch the links itself but ends in initInterval or
// initPairs, so a finished state has had the boundary condition applied exactly once. When the
// lower end of the interval is derived from the pairs, it comes from the last eigenvalue, so the
// order of the values matters.
typedef LinksFermState<ZAM::LatticeFermion> Base;

// |lambda| of the last eigenvalue; 0 for none (the pair form refuses that).
ZAM::Real lastMagnitude(const OverlapConnectState::Values& v) {
  // Nothing is sorted or searched: 0.01, -0.02, 0.05 give 0.05, but 0.05, 0.01, -0.02 give 0.02.
  return v.size() > 0 ? ZAM::Real(std::fabs(toDouble(v[v.size() - 1]))) : ZAM::Real(0.0);
}

}  // namespace

OverlapConnectState::OverlapConnectState(const Handle<BC>& fbc_, const LinkFields& u)
    : Base(fbc_, u) {
  // The upper end follows the dimension: 2 * 4 = 8 for Nd = 4.
  initInterval(ZAM::Real(0.0), ZAM::Real(2.0 * ZAM::Nd));
}

OverlapConnectState::OverlapConnectState(const Handle<BC>& fbc_, const LinkFields& u,
                                         const ZAM::Real& approxMin_)
    : Base(fbc_, u) {
  initInterval(approxMin_, ZAM::Real(2.0 * ZAM::Nd));
}

OverlapConnectState::OverlapConnectState(const Handle<BC>& fbc_, const LinkFields& u,
                                         const ZAM::Real& approxMin_, const ZAM::Real& approxMax_)
    : Base(fbc_, u) {
  initInterval(approxMin_, approxMax_);
}

OverlapConnectState::OverlapConnectState(const Handle<BC>& fbc_, const LinkFields& u,
                                         const Values& eigVal_, const Vectors& eigVec_,
                                         const ZAM::Real& eigValMax_)
    : Base(fbc_, u) {
  // lastMagnitude runs before initPairs can check the size, so it must cope with an empty array;
  // its 0 is then never stored, because initPairs throws.
  initPairs(eigVal_, eigVec_, eigValMax_, lastMagnitude(eigVal_), eigValMax_);
}

OverlapConnectState::OverlapConnectState(const Handle<BC>& fbc_, const LinkFields& u,
                                         const Values& eigVal_, const Vectors& eigVec_,
                                         const ZAM::Real& eigValMax_, const ZAM::Real& approxMin_,
                                         const ZAM::Real& approxMax_)
    : Base(fbc_, u) {
  initPairs(eigVal_, eigVec_, eigValMax_, approxMin_, approxMax_);
}

OverlapConnectState::OverlapConnectState(const Handle<BC>& fbc_, const LinkFields& u,
                                         const OverlapStateInfo& info, const HermOp& H)
    : Base(fbc_, u) {
  initInfo(info, H);
}

OverlapConnectState::OverlapConnectState(const Handle<BC>& fbc_, const LinkFields& u,
                                         ZAM::XMLReader& xml, const std::string& path,
                                         const HermOp& H)
    : Base(fbc_, u) {
  OverlapStateInfo info;
  read(xml, path, info);
  initInfo(info, H);
}

void OverlapConnectState::initInterval(const ZAM::Real& min, const ZAM::Real& max) {
  const double lo = toDouble(min), hi = toDouble(max);
  // The negated comparison also catches NaN, for which lo >= 0.0 is false. Zero passes, as the
  // default interval requires.
  if (!(lo >= 0.0))
    throw std::string("OverlapConnectState::createState: approxMin_ has to be positive\n");
  // Equal ends are accepted, such as 0.5 and 0.5; a NaN hi fails here in the same way.
  if (!(hi >= lo))
    throw std::string(
        "OverlapConnectState::createState: approxMax_ has to be larger than approxMin_\n");
  fbc->modify(links);
  eigVal.resize(0);
  eigVec.resize(0);
  eigValMax = 0.0;
  approxMin = min;
  approxMax = max;
}

void OverlapConnectState::initPairs(const Values& vals, const Vectors& vecs,
                                    const ZAM::Real& max_value, const ZAM::Real& min,
                                    const ZAM::Real& max) {
  // Tested before the counts are compared, since two empty arrays would agree in size and pass
  // that test.
  if (vals.size() == 0)
    throw std::string("Attempt to createState with 0 e-values and no approxMin\n");
  if (vals.size() != vecs.size())
    throw std::string(
        "Attempt to createState with no of low eigenvalues != no of low eigenvectors\n");
  fbc->modify(links);
  eigVal = vals;
  eigVec = vecs;
  eigValMax = max_value;
  // The interval is stored as given, without the sign and order tests of initInterval.
  approxMin = min;
  approxMax = max;
}

void OverlapConnectState::initInfo(const OverlapStateInfo& info, const HermOp& H) {
  const int N = info.getNWilsVec();
  // A count of 0 selects interval mode before the load and compute flags are looked at, and H is
  // not used.
  if (N == 0) {
    initInterval(info.getApproxMin(), info.getApproxMax());
  } else if (info.loadEigVec()) {
    const EigenIO_t& io = info.getEigIO();
    if (io.eigen_filefmt != EVEC_TYPE_TRELVO)
      ZAM::fatal("Unsupported Eigenvector format for reading ");
    VeltraWilsonRitz_t header;
    Values vals;
    Vectors vecs;
    ZAM::Real hi;
    readEigen(header, vals, vecs, hi, io.eigen_file_stem, N, ZAM::ZAM_SERIAL);

    ZARIR::cout << "createOverlapState: " << std::endl;
    for (int i = 0; i < vals.size(); ++i)
      ZARIR::cout << "lambda_lo[" << i << "]= " << vals[i] << std::endl;
    ZARIR::cout << "|lambda_high|= " << hi << std::endl;
    for (int i = 0; i < vals.size(); ++i) {
      ZAM::LatticeFermion Hv, r;
      // H comes ready-made from the caller. This state's links have not had the boundary condition
      // applied yet and play no part in the check.
      H(Hv, vecs[i], PLUS);
      r = Hv - vals[i] * vecs[i];
      // norm2 is the squared norm, hence the root: 1e-12 gives 1e-6, and with lambda = -0.01 a
      // relative residual of 1e-4. The figures are only printed; a large one neither drops the
      // pair nor stops the job.
      const double rho = std::sqrt(toDouble(ZAM::norm2(r)));
      ZARIR::cout << "Eigenpair " << i << " Resid Norm = " << rho
                  << " Resid Rel Norm = " << rho / std::fabs(toDouble(vals[i])) << std::endl;
    }
    // hi serves both as largest eigenvalue and as upper end: values 0.01, -0.03 with hi = 6.5 give
    // the interval [0.03, 6.5].
    initPairs(vals, vecs, hi, lastMagnitude(vals), hi);
  } else if (info.computeEigVec()) {
    ZAM::fatal("Recomputation of eigensystem not yet implemented");
  } else {
    // Reached when pairs are asked for but neither the load nor the compute flag is set.
    ZAM::fatal(
        "I have to create a state without min/max, loading/computing eigenvectors/values. How "
        "do I do that? ");
  }
}

}  // namespace Veltra

// Fatal paths of the eigensolvers, one per mode, on a 2^4 lattice; each
// prints its message and ends the job, so "probe done" on the standard
// output means it did not.
//   eig_probe --MODE
#include <string>

#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/ferm/linop/linop_wrappers.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "meas/eig/eig_spec.h"
#include "meas/eig/ritz.h"
#include "meas/eig/sn_jacob.h"
#include "probe_test_util.h"
#include "zam.h"

namespace {

using namespace Veltra;
using ZAM::LatticeFermion;
using ZAM::multi1d;
using ZAM::Real;
typedef Handle<const LinearOperator<LatticeFermion>> OpHandle;

// M^dag M of the Wilson operator on unit links.
OpHandle mdagm() {
  ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = 1.0;
  Handle<WilsonTypeFermState> s(new PeriodicFermState(u));
  // The operators nest: M is built on the state s, and the product operator takes M through a
  // handle. The returned handle is all a caller has to keep.
  return OpHandle(new MdagMLinOp<LatticeFermion>(OpHandle(new UnprecWilsonLinOp(s, Real(0.1)))));
}

multi1d<LatticeFermion> start(int n) {
  multi1d<LatticeFermion> v(n);
  for (int k = 0; k < n; ++k) ZAM::gaussian(v[k]);
  return v;
}

// Runs Ritz on one gaussian start vector with tolerances of 1e-14, so a small MaxCG such as 3 runs
// out before they can be met.
void ritz(int n_renorm, int MaxCG) {
  const OpHandle A = mdagm();
  multi1d<LatticeFermion> v = start(1);
  Real lambda(0.0), grad(0.0);
  int n = 0;
  Ritz(*A, lambda, v, 1, Real(1e-14), Real(1e-14), Real(1e-14), n_renorm, 1, MaxCG + 1, MaxCG,
       false, n, grad, false, Real(1.0), Real(1.0));
}

// The sizes of lambda and v are set apart from n_eig and n_dummy so that a mode can make them
// disagree: 2 + 2 asks for 4 entries, and --ks-lambda-size gives 3 values with 4 vectors.
void ks(int n_lambda, int n_vectors, int n_eig, int n_dummy, int n_max_KS) {
  const OpHandle A = mdagm();
  multi1d<Real> lambda(n_lambda);
  for (int i = 0; i < n_lambda; ++i) lambda[i] = Real(1.0);
  multi1d<LatticeFermion> v = start(n_vectors);
  int a = 0, b = 0, c = 0;
  ZAM::XMLBufferWriter xml;
  EigSpecRitzKS(*A, lambda, v, n_eig, n_dummy, 10, 1, 50, n_max_KS, Real(0.1), 100, Real(1e-6),
                Real(1e-6), Real(1e-12), false, a, b, c, xml);
}

probetest::Modes modes() {
  return {
      {"--jacobi-sweeps",
       [] {
         multi1d<LatticeFermion> v = start(2);
         multi1d<Real> l(2);
         // Two equal diagonal values with an off-diagonal entry of 1, far above the tolerance
         // 1e-8, so the pair needs a rotation. Two vectors have 2 x 1 / 2 = 1 such entry, hence
         // the size of off.
         l[0] = l[1] = Real(1.0);
         multi1d<ZAM::Complex> off(1);
         off[0] = ZAM::cmplx(Real(1.0), Real(0.0));
         SN_Jacob(v, 2, l, off, Real(1e-8), 1, ZAM::all);
       }},
      {"--ritz-max-cg", [] { ritz(10, 3); }},
      {"--ritz-n-renorm", [] { ritz(0, 100); }},
      {"--ks-lambda-size", [] { ks(3, 4, 2, 2, 10); }},
      {"--ks-psi-size", [] { ks(4, 3, 2, 2, 10); }},
      {"--ks-n-eig", [] { ks(2, 2, 0, 2, 10); }},
      {"--ks-n-dummy", [] { ks(4, 4, 2, -1, 10); }},
      {"--ks-no-convergence", [] { ks(4, 4, 2, 2, 0); }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(
      argc, argv, {2, 2, 2, 2}, [] {}, modes());
}

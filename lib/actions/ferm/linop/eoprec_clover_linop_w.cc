// The even-odd preconditioned clover operators (see
// eoprec_clover_linop_w.h).
#include "actions/ferm/linop/eoprec_clover_linop_w.h"

#include "zam.h"

namespace Veltra {

void EvenOddPrecCloverBaseLinOp::makeComponents(Handle<WilsonTypeFermState> clovState,
                                                Handle<WilsonTypeFermState> hopState) {
  clov.create(clovState, param);
  invclov = clov;
  invclov.choles(0);
  D.create(hopState, param.anisoParam);
}

void EvenOddPrecCloverBaseLinOp::hoppingPasses(T& chi, const T& psi, PlusMinus isign) const {
  T& t = scratch;
  D.apply(t, psi, isign, 0);        // t_e = D_eo psi_o
  invclov.apply(t, t, isign, 0);    // t_e = A_ee^-1 t_e
  D.apply(chi, t, isign, 1);        // chi_o = D_oe t_e
}

void EvenOddPrecCloverBaseLinOp::operator()(T& chi, const T& psi, PlusMinus isign) const {
  hoppingPasses(chi, psi, isign);
  clov.applyAdd(chi, psi, chi, -0.25, 1);  // chi_o = A_oo psi_o - chi_o / 4
}

namespace {
// The solver's steps on the blocks of the last pass over the odd sites,
// summing as ZAM::norm2 and ZAM::axpyNorm2 do over rb[1]: offsets and
// lengths in colour vectors (four a site) from the subset's first site.
class NormOfBlocks : public ZAMCloverTerm::BlockStep {
 public:
  NormOfBlocks() : first(ZAM::rb[1].start()) {
    sums.start(4 * (ZAM::rb[1].end() + 1 - first));
  }
  void operator()(int begin, int end, const double* out) override {
    sums.add(4 * (begin - first), out, 4 * (end - begin));
  }
  // The global sum of the blocks' sums.
  double total() const {
    double v = sums.total();
    ZAM::Internal::globalSumArray(&v, 1);
    return v;
  }

 protected:
  ZAM::Lsum2Carry sums;
  const int first;
};

// r = a out + r on each block, with the norm of the new r.
class ResidualOfBlocks : public NormOfBlocks {
 public:
  ResidualOfBlocks(ZAM::LatticeFermion& r_, const ZAM::Real& a_)
      : r(reinterpret_cast<double*>(r_.getF())), a(toDouble(a_)) {}
  void operator()(int begin, int end, const double* out) override {
    double* z = r + 24L * begin;
    sums.axpyAdd(4 * (begin - first), z, &a, out, z, 4 * (end - begin));
  }

 private:
  double* r;
  const double a;
};
}  // namespace

double EvenOddPrecCloverBaseLinOp::applyNorm2(T& chi, const T& psi, PlusMinus isign) const {
  hoppingPasses(chi, psi, isign);
  NormOfBlocks step;
  clov.applyAddInBlocks(&chi, psi, chi, -0.25, 1, step);
  return step.total();
}

double EvenOddPrecCloverBaseLinOp::applyAxpyNorm2(T& r, const ZAM::Real& a, T& work,
                                                  const T& psi, PlusMinus isign) const {
  hoppingPasses(work, psi, isign);
  ResidualOfBlocks step(r, a);
  clov.applyAddInBlocks(nullptr, psi, work, -0.25, 1, step);
  return step.total();
}

unsigned long EvenOddPrecCloverBaseLinOp::nFlops() const {
  return (2 * (D.nFlops() + clov.nFlops()) + 48) *
         static_cast<unsigned long>(ZAM::Layout::sitesOnNode() / 2);
}

void EvenOddPrecCloverLinOp::create(Handle<WilsonTypeFermState> fs, const CloverFermActParams& p) {
  param = p;
  makeComponents(fs, fs);
}

}  // namespace Veltra

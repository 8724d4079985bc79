// The domain-wall propagator driver (see dwf_quarkprop4_w.h).
#include "actions/ferm/qprop/dwf_quarkprop4_w.h"

#include <cmath>
#include <complex>

#include "actions/ferm/qprop/dwflike_prop_driver_w.h"
#include "util/ferm/transf.h"
#include "util/ft/sftmom.h"

namespace Veltra {

namespace {

typedef ZAM::LatticeFermion LF;
typedef ZAM::LatticePropagator LP;

double re(const ZAM::Complex& z) { return z.elem().elem().elem().real(); }
double value(const ZAM::Real& r) { return r.elem().elem().elem().elem(); }

}  // namespace

void dwf_conserved_axial_ps_corr(ZAM::LatticeComplex& corr,
                                 const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                                 const ZAM::multi1d<LP>& sol, int mu) {
  const int N5 = sol.size();
  ZAM::multi1d<LP> T(N5);
  // Every slice is transported before the sum starts, because the loop below also reads T at the
  // mirrored slice, which for small s lies ahead of s.
  for (int s = 0; s < N5; ++s) T[s] = u[mu] * ZAM::shift(sol[s], ZAM::FORWARD, mu);
  const ZAM::Gamma g5(15), gmu(1 << mu);
  const ZAM::Real half(0.5);
  corr = ZAM::zero;
  for (int s = 0; s < N5; ++s) {
    // The mirror slice: with N5 = 8, s = 1 pairs with 6.
    const int sp = N5 - 1 - s;
    const LP g5T = g5 * T[s], g5S = g5 * sol[s];
    const ZAM::LatticeComplex c =
        half *
        (ZAM::trace(ZAM::adj(sol[sp]) * (g5 * (gmu * T[s]))) - ZAM::trace(ZAM::adj(sol[sp]) * g5T) +
         ZAM::trace(ZAM::adj(T[sp]) * (g5 * (gmu * sol[s]))) + ZAM::trace(ZAM::adj(T[sp]) * g5S));
    // The sign flips halfway through the fifth dimension. With N5 = 8, slices 0 to 3 subtract and
    // 4 to 7 add; with an odd N5 = 5, slices 0 and 1 subtract and 2 to 4 add.
    if (s < N5 / 2)
      corr -= c;
    else
      corr += c;
  }
}

void check_dwf_ward_identity(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                             const ZAM::multi1d<LP>& sol, const LP& q_src, const LP& q_sol,
                             const LP& q_mp, const ZAM::Real& m_q, int j_decay) {
  ZARIR::cout << "check_dwf_ward_identity: Checking the chiral Ward Identity..." << std::endl;
  ZAM::LatticeComplex divA = ZAM::zero;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    ZAM::LatticeComplex a;
    dwf_conserved_axial_ps_corr(a, u, sol, mu);
    // The shifted field holds a at x - mu, so this is the current at the site minus that of its
    // neighbour behind. On the periodic lattice these differences cancel in a sum over all sites.
    divA += a - ZAM::shift(a, ZAM::BACKWARD, mu);
  }
  ZAM::LatticeComplex ps_ps, mpps_ps, q_bar_q;
  ps_ps = ZAM::localNorm2(q_sol);
  mpps_ps = ZAM::localNorm2(q_mp);
  q_bar_q = ZAM::localInnerProduct(q_src, q_sol);
  const ZAM::Real two(2.0);
  // Site by site this equals divA - 2 gmor, with gmor as formed further down. It vanishes up to
  // solver error and rounding only if the propagators, links and m_q all belong to the same solve.
  const ZAM::LatticeComplex wi = divA - two * m_q * ps_ps - two * mpps_ps + two * q_bar_q;

  const SftMom phases(0, true, j_decay);
  // These are sums of squares, and the root is taken at printing. The slice values therefore
  // combine in quadrature to the total: violations of 3 and 4 on two slices give 5.
  const ZAM::multi1d<ZAM::Real> v = ZAM::sumMulti(ZAM::localNorm2(wi), phases.timeSliceSet());
  ZARIR::cout << "check_dwf_ward_identity: "
              << "Ward Identity violation per timeslice: " << std::endl;
  for (int t = 0; t < v.size(); ++t)
    ZARIR::cout << "        " << t << "                " << std::sqrt(value(v[t])) << std::endl;
  ZARIR::cout << "check_dwf_ward_identity: Ward Identity violation: "
              << std::sqrt(value(ZAM::norm2(wi))) << std::endl;
  ZARIR::cout << "check_dwf_ward_identity: |divA|^2    : " << value(ZAM::norm2(divA)) << std::endl;
  ZARIR::cout << "check_dwf_ward_identity: |ps_ps|^2   : " << value(ZAM::norm2(ps_ps)) << std::endl;
  ZARIR::cout << "check_dwf_ward_identity: |mpps_ps|^2 : " << value(ZAM::norm2(mpps_ps))
              << std::endl;
  ZARIR::cout << "check_dwf_ward_identity: |q_bar_q|^2 : " << value(ZAM::norm2(q_bar_q))
              << std::endl;
  // divA is left out because its lattice sum is zero, so the sum of wi is -2 times the sum of this
  // field.
  const ZAM::LatticeComplex gmor = m_q * ps_ps + mpps_ps - q_bar_q;
  const ZAM::Complex g = ZAM::sum(gmor);
  ZARIR::cout << "check_dwf_ward_identity: GMOR        : "
              << std::abs(std::complex<double>(re(g), g.elem().elem().elem().imag())) << std::endl;
}

void dwf_quarkProp4(LP& q_sol, ZAM::XMLWriter& xml_out, const LP& q_src, int t_src, int j_decay,
                    Handle<const SystemSolverArray<LF>> qprop, Handle<WilsonTypeFermState> state,
                    const ZAM::Real& m_q, double RsdCG, int& ncg_had) {
  const int N5 = qprop->size();
  checkDwfLikeIndices("dwf_quarkProp4", N5, t_src, j_decay);

  ZARIR::cout << "entering DWF_QuarkProp4" << std::endl;
  ZAM::push(xml_out, "DWF_QuarkProp4");
  // solveDwfLikeColumns only adds to the count, so it has to start from zero here.
  ncg_had = 0;

  // Filled column by column through the second callback below, then read by the bulk norms, the
  // axial current and the Ward identity check, so all of these must come after the solves.
  ZAM::multi1d<LP> prop5d(N5);
  LP q_mp;
  solveDwfLikeColumns(
      "dwf_quarkProp4", "dwf_quarkProp", q_src, *qprop, RsdCG, xml_out, ncg_had, q_sol, q_mp,
      [N5](const LF& x, double, ZAM::multi1d<LF>& chi5) {
        // chi5 arrives zeroed, so only the two walls are set. The chiralities are the reverse of
        // those that q_sol takes from the same slices. The scale factor goes unused because x
        // already carries it.
        chi5[0] = ZAM::chiralProjectPlus(x);
        chi5[N5 - 1] = ZAM::chiralProjectMinus(x);
      },
      [&prop5d](int c, int s, const ZAM::multi1d<LF>& psi5) {
        // psi5 arrives with the column scaling undone, so prop5d matches q_src itself, as the Ward
        // identity check needs when it combines the two.
        for (int i = 0; i < psi5.size(); ++i) FermToProp(psi5[i], prop5d[i], c, s);
      });

  // Entry 0 pairs the walls exactly as q_sol does, so it equals the norm of q_sol; later entries
  // move inward. N5 = 8 gives the pairs (0,7), (1,6), (2,5) and (3,4), while an odd N5 leaves out
  // its middle slice.
  ZAM::multi1d<ZAM::Real> bulk_norm2(N5 / 2);
  for (int i = 0; i < N5 / 2; ++i)
    bulk_norm2[i] =
        ZAM::norm2(ZAM::chiralProjectMinus(prop5d[i]) + ZAM::chiralProjectPlus(prop5d[N5 - 1 - i]));
  ZAM::write(xml_out, "bulk_norm2", bulk_norm2);

  const SftMom phases(0, false, j_decay);
  const ZAM::UnorderedSet& slices = phases.timeSliceSet();
  const ZAM::multi1d<ZAM::LatticeColorMatrix>& u = state->getLinks();

  ZAM::LatticeComplex axial;
  dwf_conserved_axial_ps_corr(axial, u, prop5d, j_decay);
  writeTimeDirection(xml_out, j_decay);
  // Entries count from the source and wrap around: with Lt = 8 and t_src = 3, slice 3 goes to
  // entry 0 and slice 2 to entry 7.
  writeDwfLikeCorrelator(xml_out, "DWF_ConservedAxial",
                         fromSourceSlice(ZAM::sumMulti(axial, slices), t_src, re));

  const ZAM::LatticeComplex local = ZAM::localInnerProduct(q_sol, ZAM::Gamma(1 << j_decay) * q_sol);
  writeDwfLikeCorrelator(xml_out, "DWF_LocalAxial",
                         fromSourceSlice(ZAM::sumMulti(local, slices), t_src,
                                         [](const ZAM::Complex& z) { return -re(z); }));
  writePseudoscalarCorrelators(xml_out, q_mp, q_sol, slices, t_src);

  // The group can close here because the check below prints to ZARIR::cout and writes no XML.
  ZAM::pop(xml_out);
  check_dwf_ward_identity(u, prop5d, q_src, q_sol, q_mp, m_q, j_decay);
  ZARIR::cout << "exiting DWF_QuarkProp4" << std::endl;
}

}  // namespace Veltra

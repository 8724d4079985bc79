// The Schroedinger-functional PCAC correlators (see sfpcac_w.h).
#include "meas/schrfun/sfpcac_w.h"

#include <sstream>
#include <typeinfo>

#include "actions/ferm/fermbcs/schroedinger_fermbc.h"
#include "meas/schrfun/sfcurcor_w.h"
#include "meas/sources/source_fillers.h"
#include "util/ferm/transf.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::LatticeFermion;
using ZAM::LatticePropagator;
using ZAM::LatticeReal;
using ZAM::multi1d;
using ZAM::Real;

namespace {

// (1 + sign gamma_t) x / 2.
template <class T>
T chiralProjection(const T& x, int j_decay, double sign) {
  const T g = ZAM::Gamma(1 << j_decay) * x;
  return Real(0.5) * (x + Real(sign) * g);
}

// The solves of one call: each from a zero guess, its iterations summed;
// one that does not converge ends the job, naming the solve.
class Solves {
 public:
  explicit Solves(Handle<const SystemSolver<LatticeFermion>> qprop) : qprop_(qprop) {}

  void solve(LatticeFermion& psi, const LatticeFermion& chi, const std::string& what, int color,
             int spin) {
    psi = ZAM::zero;
    const SystemSolverResults_t res = (*qprop_)(psi, chi);
    ncg_had += res.n_count;
    if (!res.converged) {
      std::ostringstream os;
      os.precision(7);
      os << res.resid.elem().elem().elem().elem();
      ZAM::fatal("sfpcac: the solve of ", what, ", color_source ", color, ", spin_source ", spin,
                 " did not converge after ", res.n_count, " iterations, resid = ", os.str());
    }
  }

  int ncg_had = 0;

 private:
  Handle<const SystemSolver<LatticeFermion>> qprop_;
};

double value(const Real& r) { return r.elem().elem().elem().elem(); }

// field += sign value on the sites of slice tau (none when tau lies
// outside the lattice).
void addOnSlice(LatticeReal& field, const SftMom& phases, int tau, double sign,
                const LatticeReal& v) {
  if (tau < 0 || tau >= phases.numTimeSlices()) return;
  const ZAM::UnorderedSubset& s = phases.timeSliceSet()[tau];
  if (sign > 0)
    field[s] += v;
  else
    field[s] -= v;
}

}  // namespace

void checkZASlices(int x0, int y0, int Lt) {
  if (x0 <= y0) ZAM::fatal("sfpcac: Z_A computation requires x0 > y0: x0,y0=", x0, " ", y0);
  if (y0 < 1 || x0 > Lt - 2)
    ZAM::fatal("sfpcac: Z_A computation requires 1 <= y0 < x0 <= Lt-2 = ", Lt - 2,
               ": x0,y0=", x0, " ", y0);
}

void SFpcac(Handle<const SystemSolver<ZAM::LatticeFermion>> qprop,
            Handle<WilsonTypeFermState> state, const SftMom& phases, bool ZVfactP, bool ZAfactP,
            int x0, int y0, ZAM::XMLWriter& xml, const std::string& xml_group) {
  const SchrFermBC& fermbc = dynamic_cast<const SchrFermBC&>(state->getBC());

  const int j_decay = phases.decayDir();
  const int Lt = phases.numTimeSlices();
  // The boundary condition fixes the slices next to the boundaries, the
  // momentum set the slices the correlators sum over: both must be along
  // one direction.
  if (j_decay != fermbc.getDir())
    ZAM::fatal("sfpcac: the decay direction ", j_decay,
               " of the momentum set is not the decay direction ", fermbc.getDir(),
               " of the boundary condition");
  if (ZAfactP) checkZASlices(x0, y0, Lt);

  ZAM::push(xml, xml_group);

  multi1d<Real> pseudo(Lt), axial(Lt), gP(Lt), gA(Lt);
  const double norm = (1.0 / double(ZAM::Layout::vol())) * double(ZAM::Layout::lattSize()[j_decay]);
  const Real rnorm(norm);
  const int G_t = 1 << j_decay;
  const int G_A = 15 ^ G_t;
  const int t_min = fermbc.getDecayMin();
  const int t_max = fermbc.getDecayMax();
  const LinkFields& u = state->getLinks();

  Solves solves(qprop);
  LatticePropagator S_f = ZAM::zero;
  LatticePropagator S_b = ZAM::zero;

  ZAM::push(xml, "PCAC_measurements");
  for (int direction = -1; direction <= 1; direction += 2) {
    LatticePropagator& S = direction < 0 ? S_b : S_f;
    for (int color = 0; color < ZAM::Nc; ++color) {
      for (int spin = 0; spin < ZAM::Ns; ++spin) {
        LatticeFermion w, eta, psi;
        if (direction < 0) {
          walfil(w, t_max, j_decay, color, spin);
          const LatticeFermion uw = u[j_decay] * w;
          eta = chiralProjection(uw, j_decay, -1.0);
        } else {
          walfil(w, t_min, j_decay, color, spin);
          const LatticeFermion uw = ZAM::adj(u[j_decay]) * w;
          const LatticeFermion pw = chiralProjection(uw, j_decay, 1.0);
          eta = ZAM::shift(pw, ZAM::BACKWARD, j_decay);
        }
        solves.solve(psi, eta, direction < 0 ? "direction -1" : "direction 1", color, spin);
        FermToProp(psi, S, color, spin);
      }
    }

    SFcurcor(S, pseudo, axial, phases);
    if (direction < 0) {
      if (ZAfactP) {
        for (int t = 0; t < Lt; ++t) {
          gP[t] = pseudo[t] * rnorm;
          gA[t] = axial[t] * rnorm;
        }
      }
      // Time reversal: slice t of the upper boundary's correlators plays
      // the part of slice Lt-1-t of the lower boundary's; the axial
      // current changes sign.
      for (int t = 0; t <= (Lt - 1) / 2; ++t) {
        const int r = Lt - 1 - t;
        const Real p = pseudo[t];
        pseudo[t] = pseudo[r];
        pseudo[r] = p;
        const Real a = axial[t];
        axial[t] = Real(-1.0) * axial[r];
        axial[r] = Real(-1.0) * a;
      }
    }
    for (int t = 0; t < Lt; ++t) {
      pseudo[t] = pseudo[t] * rnorm;
      axial[t] = axial[t] * rnorm;
    }

    ZAM::push(xml, "elem");
    ZAM::write(xml, "direction", direction);
    ZAM::write(xml, "pseudo_prop", pseudo);
    ZAM::write(xml, "axial_prop", axial);
    ZAM::pop(xml);
  }
  ZAM::pop(xml);

  double f_1 = 0;
  if (ZVfactP || ZAfactP) {
    const LatticePropagator us = ZAM::adj(u[j_decay]) * S_f;
    const LatticePropagator pus = chiralProjection(us, j_decay, 1.0);
    ZAM::Propagator C0 = ZAM::sum(pus, phases.timeSliceSet()[t_max]);
    C0 = Real(2.0 * norm) * C0;
    f_1 = 0.5 * value(ZAM::localNorm2(C0));
    const LatticePropagator g5 = S_b * ZAM::Gamma(15);
    S_b = g5 * C0;
  }

  if (ZVfactP) {
    const LatticePropagator gs = ZAM::Gamma(G_A) * S_f;
    const LatticeReal v = ZAM::localInnerProductReal(S_b, gs);
    const multi1d<ZAM::Real> sigma = ZAM::sumMulti(v, phases.timeSliceSet());
    multi1d<Real> vector_corr(Lt);
    for (int t = 0; t < Lt; ++t) vector_corr[t] = rnorm * sigma[t];
    ZAM::push(xml, "ZV_measurements");
    ZAM::write(xml, "f_1", f_1);
    ZAM::write(xml, "vector_corr", vector_corr);
    ZAM::pop(xml);
  }

  if (ZAfactP) {
    LatticeReal Q = ZAM::zero, P = ZAM::zero, O = ZAM::zero;
    const ZAM::UnorderedSet& slices = phases.timeSliceSet();
    // The four sequential stages: the slices and signs of each source, and
    // where its two contractions a = Re tr(S_b^dag T), b = Re tr(S_b^dag
    // gamma_t T) accumulate.
    struct Term {
      LatticeReal* field;
      bool use_b;  // b rather than a
      int slice;
      double sign;
    };
    struct Stage {
      int gamma;         // Gamma_A (source -Gamma_A phi on one slice) or gamma_5
      int slice_plus;    // the source's slice with +1 (gamma_5) or -1 (Gamma_A)
      int slice_minus;   // the slice of -gamma_5 phi, or -1 for none
      Term terms[3];
    };
    const Stage stages[4] = {
        {G_A, x0, -1, {{&P, false, y0 + 1, -1}, {&P, false, y0 - 1, 1}, {&Q, true, y0, 1}}},
        {G_A, y0, -1, {{&P, false, x0 + 1, 1}, {&P, false, x0 - 1, -1}, {&Q, true, x0, -1}}},
        {15, x0 + 1, x0 - 1, {{&O, false, y0 + 1, -1}, {&O, false, y0 - 1, 1}, {&P, true, y0, 1}}},
        {15, y0 + 1, y0 - 1, {{&O, false, x0 + 1, 1}, {&O, false, x0 - 1, -1}, {&P, true, x0, -1}}},
    };
    for (int n = 0; n < 4; ++n) {
      const Stage& st = stages[n];
      LatticePropagator T = ZAM::zero;
      for (int color = 0; color < ZAM::Nc; ++color) {
        for (int spin = 0; spin < ZAM::Ns; ++spin) {
          LatticeFermion phi, psi;
          PropToFerm(S_f, phi, color, spin);
          const LatticeFermion gphi = ZAM::Gamma(st.gamma) * phi;
          LatticeFermion eta = ZAM::zero;
          if (st.gamma == G_A) {
            eta[slices[st.slice_plus]] = Real(-1.0) * gphi;
          } else {
            eta[slices[st.slice_plus]] = gphi;
            eta[slices[st.slice_minus]] = Real(-1.0) * gphi;
          }
          solves.solve(psi, eta, "Z_A stage " + std::to_string(n + 1), color, spin);
          FermToProp(psi, T, color, spin);
        }
      }
      const LatticeReal a = ZAM::localInnerProductReal(S_b, T);
      const LatticePropagator gT = ZAM::Gamma(G_t) * T;
      const LatticeReal b = ZAM::localInnerProductReal(S_b, gT);
      for (const Term& term : st.terms)
        addOnSlice(*term.field, phases, term.slice, term.sign, term.use_b ? b : a);
    }

    const multi1d<Real> sQ = ZAM::sumMulti(Q, slices);
    const multi1d<Real> sP = ZAM::sumMulti(P, slices);
    const multi1d<Real> sO = ZAM::sumMulti(O, slices);
    auto q = [&](int t) { return value(sQ[t]); };
    auto p = [&](int t) { return value(sP[t]); };
    auto o = [&](int t) { return value(sO[t]); };
    // fP, fA: the lower boundary's correlators left by the direction 1
    // pass; gP, gA the upper boundary's, not reversed.
    auto fP = [&](int t) { return value(pseudo[t]); };
    auto fA = [&](int t) { return value(axial[t]); };
    auto uP = [&](int t) { return value(gP[t]); };
    auto uA = [&](int t) { return value(gA[t]); };

    const double f_AA = norm * (q(x0) + q(y0));
    const double f_AP_PA =
        0.5 * norm * (p(x0) + p(y0) + p(x0 + 1) + p(x0 - 1) + p(y0 + 1) + p(y0 - 1));
    const double f_PP = 0.25 * norm * (o(x0 + 1) + o(x0 - 1) + o(y0 + 1) + o(y0 - 1));
    const double fd_AA = uA(y0) * fA(x0) - uA(x0) * fA(y0);
    const double fd_AP_PA = 0.5 * ((uP(y0 + 1) - uP(y0 - 1)) * fA(x0) +
                                   uA(y0) * (fP(x0 + 1) - fP(x0 - 1)) -
                                   uA(x0) * (fP(y0 + 1) - fP(y0 - 1)) -
                                   (uP(x0 + 1) - uP(x0 - 1)) * fA(y0));
    const double fd_PP = 0.25 * ((uP(y0 + 1) - uP(y0 - 1)) * (fP(x0 + 1) - fP(x0 - 1)) -
                                 (uP(x0 + 1) - uP(x0 - 1)) * (fP(y0 + 1) - fP(y0 - 1)));

    ZAM::push(xml, "ZA_measurements");
    ZAM::write(xml, "f_1", f_1);
    ZAM::write(xml, "f_AA", f_AA);
    ZAM::write(xml, "f_AP_PA", f_AP_PA);
    ZAM::write(xml, "f_PP", f_PP);
    ZAM::write(xml, "fd_AA", fd_AA);
    ZAM::write(xml, "fd_AP_PA", fd_AP_PA);
    ZAM::write(xml, "fd_PP", fd_PP);
    ZAM::pop(xml);
  }

  ZAM::push(xml, "Relaxation_Iterations");
  ZAM::write(xml, "ncg_had", solves.ncg_had);
  ZAM::pop(xml);

  ZAM::pop(xml);
}

}  // namespace Veltra

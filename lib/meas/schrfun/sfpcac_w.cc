// The Schroedinger-functional PCAC correlators (see sfpcac_w.h).
#include "meas/schrfun/sfpcac_w.h"

#include <sstream>
#include <typeinfo>
#include <utility>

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

// The gamma indices of gamma_t and Gamma_A along decay direction j.
int gammaT(int j_decay) { return 1 << j_decay; }
int gammaA(int j_decay) { return 15 ^ gammaT(j_decay); }

// (1 + sign gamma_t) x / 2.
template <class T>
T chiralProjection(const T& x, int j_decay, double sign) {
  const T g = ZAM::Gamma(gammaT(j_decay)) * x;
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

// What the steps of one call work with: the momentum set (its decay
// direction j and its Lt time slices), norm (one over the spatial volume),
// the boundary condition's slices t_min and t_max, and the state's links.
struct Setting {
  const SftMom& phases;
  int j_decay;
  int Lt;
  double norm;
  int t_min;
  int t_max;
  const LinkFields& u;
};

Setting settingOf(const SftMom& phases, const SchrFermBC& fermbc,
                  const WilsonTypeFermState& state) {
  const int j_decay = phases.decayDir();
  const double norm =
      (1.0 / double(ZAM::Layout::vol())) * double(ZAM::Layout::lattSize()[j_decay]);
  return Setting{phases, j_decay, phases.numTimeSlices(), norm, fermbc.getDecayMin(),
                 fermbc.getDecayMax(), state.getLinks()};
}

// The boundary condition fixes the slices next to the boundaries, the
// momentum set the slices the correlators sum over: both must be along one
// direction.
void requireOneDecayDirection(const SftMom& phases, const SchrFermBC& fermbc) {
  if (phases.decayDir() != fermbc.getDir())
    ZAM::fatal("sfpcac: the decay direction ", phases.decayDir(),
               " of the momentum set is not the decay direction ", fermbc.getDir(),
               " of the boundary condition");
}

// The source of one colour and spin next to a boundary: direction -1
// P- U_j(x) w on slice t_max; direction 1 P+ U_j(x - e_j)^dag w(x - e_j),
// on slice t_min + 1.
LatticeFermion boundarySource(const Setting& sf, int direction, int color, int spin) {
  LatticeFermion w;
  if (direction < 0) {
    walfil(w, sf.t_max, sf.j_decay, color, spin);
    const LatticeFermion uw = sf.u[sf.j_decay] * w;
    return chiralProjection(uw, sf.j_decay, -1.0);
  }
  walfil(w, sf.t_min, sf.j_decay, color, spin);
  const LatticeFermion uw = ZAM::adj(sf.u[sf.j_decay]) * w;
  const LatticeFermion pw = chiralProjection(uw, sf.j_decay, 1.0);
  return ZAM::shift(pw, ZAM::BACKWARD, sf.j_decay);
}

// The propagator from one boundary, S_b (direction -1) or S_f (direction
// 1): twelve solves, colour outer and spin inner.
LatticePropagator boundaryPropagator(const Setting& sf, Solves& solves, int direction) {
  LatticePropagator S = ZAM::zero;
  for (int color = 0; color < ZAM::Nc; ++color) {
    for (int spin = 0; spin < ZAM::Ns; ++spin) {
      LatticeFermion psi;
      solves.solve(psi, boundarySource(sf, direction, color, spin),
                   direction < 0 ? "direction -1" : "direction 1", color, spin);
      FermToProp(psi, S, color, spin);
    }
  }
  return S;
}

// The boundary-to-bulk correlators of one propagator.
struct Correlators {
  multi1d<Real> pseudo;
  multi1d<Real> axial;
};

// Those of S, times norm, in natural time order.
Correlators boundaryCorrelators(const Setting& sf, const LatticePropagator& S) {
  Correlators c;
  c.pseudo.resize(sf.Lt);
  c.axial.resize(sf.Lt);
  SFcurcor(S, c.pseudo, c.axial, sf.phases);
  const Real rnorm(sf.norm);
  for (int t = 0; t < sf.Lt; ++t) {
    c.pseudo[t] = c.pseudo[t] * rnorm;
    c.axial[t] = c.axial[t] * rnorm;
  }
  return c;
}

// Time reversal: slice t of the upper boundary's correlators plays the part
// of slice Lt-1-t of the lower boundary's; the axial current changes sign.
Correlators reversedInTime(const Correlators& c) {
  const int Lt = c.pseudo.size();
  Correlators r;
  r.pseudo.resize(Lt);
  r.axial.resize(Lt);
  for (int t = 0; t < Lt; ++t) {
    r.pseudo[t] = c.pseudo[Lt - 1 - t];
    r.axial[t] = Real(-1.0) * c.axial[Lt - 1 - t];
  }
  return r;
}

void writeBoundary(ZAM::XMLWriter& xml, int direction, const Correlators& c) {
  ZAM::push(xml, "elem");
  ZAM::write(xml, "direction", direction);
  ZAM::write(xml, "pseudo_prop", c.pseudo);
  ZAM::write(xml, "axial_prop", c.axial);
  ZAM::pop(xml);
}

// C0 = 2 norm sum over slice t_max of P+ U_j^dag S_f, the propagator from
// boundary to boundary.
ZAM::Propagator boundaryToBoundary(const Setting& sf, const LatticePropagator& S_f) {
  const LatticePropagator us = ZAM::adj(sf.u[sf.j_decay]) * S_f;
  const LatticePropagator pus = chiralProjection(us, sf.j_decay, 1.0);
  ZAM::Propagator C0 = ZAM::sum(pus, sf.phases.timeSliceSet()[sf.t_max]);
  C0 = Real(2.0 * sf.norm) * C0;
  return C0;
}

// S_b gamma_5 C0: what the Z_V and Z_A contractions take for S_b.
LatticePropagator timesGamma5C0(const LatticePropagator& S_b, const ZAM::Propagator& C0) {
  const LatticePropagator g5 = S_b * ZAM::Gamma(15);
  return g5 * C0;
}

// vector_corr[t] = norm sum over slice t of Re tr(S_b^dag Gamma_A S_f).
multi1d<Real> vectorCorrelator(const Setting& sf, const LatticePropagator& S_b,
                               const LatticePropagator& S_f) {
  const LatticePropagator gs = ZAM::Gamma(gammaA(sf.j_decay)) * S_f;
  const LatticeReal v = ZAM::localInnerProductReal(S_b, gs);
  const multi1d<Real> sigma = ZAM::sumMulti(v, sf.phases.timeSliceSet());
  const Real rnorm(sf.norm);
  multi1d<Real> vector_corr(sf.Lt);
  for (int t = 0; t < sf.Lt; ++t) vector_corr[t] = rnorm * sigma[t];
  return vector_corr;
}

void writeZV(ZAM::XMLWriter& xml, double f_1, const multi1d<Real>& vector_corr) {
  ZAM::push(xml, "ZV_measurements");
  ZAM::write(xml, "f_1", f_1);
  ZAM::write(xml, "vector_corr", vector_corr);
  ZAM::pop(xml);
}

// One sequential stage of the Z_A correlators: the slices and signs of its
// source, and where its two contractions a = Re tr(S_b^dag T), b = Re
// tr(S_b^dag gamma_t T) accumulate.
struct StageTerm {
  LatticeReal* field;
  bool use_b;  // b rather than a
  int slice;
  double sign;
};
struct Stage {
  int gamma;        // Gamma_A (source -Gamma_A phi on one slice) or gamma_5
  int slice_plus;   // the source's slice with +1 (gamma_5) or -1 (Gamma_A)
  int slice_minus;  // the slice of -gamma_5 phi, or -1 for none
  StageTerm terms[3];
};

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

// The sequential propagator T of stage n (0..3): twelve solves on the
// sources made from the columns phi of S_f.
LatticePropagator stagePropagator(const Setting& sf, Solves& solves, const LatticePropagator& S_f,
                                  const Stage& st, int n) {
  const ZAM::UnorderedSet& slices = sf.phases.timeSliceSet();
  LatticePropagator T = ZAM::zero;
  for (int color = 0; color < ZAM::Nc; ++color) {
    for (int spin = 0; spin < ZAM::Ns; ++spin) {
      LatticeFermion phi, psi;
      PropToFerm(S_f, phi, color, spin);
      const LatticeFermion gphi = ZAM::Gamma(st.gamma) * phi;
      LatticeFermion eta = ZAM::zero;
      if (st.gamma == gammaA(sf.j_decay)) {
        eta[slices[st.slice_plus]] = Real(-1.0) * gphi;
      } else {
        eta[slices[st.slice_plus]] = gphi;
        eta[slices[st.slice_minus]] = Real(-1.0) * gphi;
      }
      solves.solve(psi, eta, "Z_A stage " + std::to_string(n + 1), color, spin);
      FermToProp(psi, T, color, spin);
    }
  }
  return T;
}

// The slice sums of the fields Q, P and O that the four stages fill.
struct StageSums {
  multi1d<Real> Q;
  multi1d<Real> P;
  multi1d<Real> O;
};

// The four sequential stages, 48 solves, and the slice sums of what they
// accumulate.
StageSums sequentialStageSums(const Setting& sf, Solves& solves, const LatticePropagator& S_f,
                              const LatticePropagator& S_b, int x0, int y0) {
  const int G_t = gammaT(sf.j_decay);
  const int G_A = gammaA(sf.j_decay);
  LatticeReal Q = ZAM::zero, P = ZAM::zero, O = ZAM::zero;
  const Stage stages[4] = {
      {G_A, x0, -1, {{&P, false, y0 + 1, -1}, {&P, false, y0 - 1, 1}, {&Q, true, y0, 1}}},
      {G_A, y0, -1, {{&P, false, x0 + 1, 1}, {&P, false, x0 - 1, -1}, {&Q, true, x0, -1}}},
      {15, x0 + 1, x0 - 1, {{&O, false, y0 + 1, -1}, {&O, false, y0 - 1, 1}, {&P, true, y0, 1}}},
      {15, y0 + 1, y0 - 1, {{&O, false, x0 + 1, 1}, {&O, false, x0 - 1, -1}, {&P, true, x0, -1}}},
  };
  for (int n = 0; n < 4; ++n) {
    const LatticePropagator T = stagePropagator(sf, solves, S_f, stages[n], n);
    const LatticeReal a = ZAM::localInnerProductReal(S_b, T);
    const LatticePropagator gT = ZAM::Gamma(G_t) * T;
    const LatticeReal b = ZAM::localInnerProductReal(S_b, gT);
    for (const StageTerm& term : stages[n].terms)
      addOnSlice(*term.field, sf.phases, term.slice, term.sign, term.use_b ? b : a);
  }
  const ZAM::UnorderedSet& slices = sf.phases.timeSliceSet();
  return StageSums{ZAM::sumMulti(Q, slices), ZAM::sumMulti(P, slices), ZAM::sumMulti(O, slices)};
}

// The numbers of ZA_measurements, in their order.
struct ZANumbers {
  double f_1, f_AA, f_AP_PA, f_PP, fd_AA, fd_AP_PA, fd_PP;
};

// From the stage sums, the lower boundary's correlators fP, fA (natural
// order) and the upper boundary's gP, gA (not reversed).
ZANumbers zaNumbers(const StageSums& sums, const Correlators& lower, const Correlators& upper,
                    double norm, double f_1, int x0, int y0) {
  auto q = [&](int t) { return value(sums.Q[t]); };
  auto p = [&](int t) { return value(sums.P[t]); };
  auto o = [&](int t) { return value(sums.O[t]); };
  auto fP = [&](int t) { return value(lower.pseudo[t]); };
  auto fA = [&](int t) { return value(lower.axial[t]); };
  auto gP = [&](int t) { return value(upper.pseudo[t]); };
  auto gA = [&](int t) { return value(upper.axial[t]); };

  ZANumbers z;
  z.f_1 = f_1;
  z.f_AA = norm * (q(x0) + q(y0));
  z.f_AP_PA = 0.5 * norm * (p(x0) + p(y0) + p(x0 + 1) + p(x0 - 1) + p(y0 + 1) + p(y0 - 1));
  z.f_PP = 0.25 * norm * (o(x0 + 1) + o(x0 - 1) + o(y0 + 1) + o(y0 - 1));
  z.fd_AA = gA(y0) * fA(x0) - gA(x0) * fA(y0);
  z.fd_AP_PA = 0.5 * ((gP(y0 + 1) - gP(y0 - 1)) * fA(x0) + gA(y0) * (fP(x0 + 1) - fP(x0 - 1)) -
                      gA(x0) * (fP(y0 + 1) - fP(y0 - 1)) - (gP(x0 + 1) - gP(x0 - 1)) * fA(y0));
  z.fd_PP = 0.25 * ((gP(y0 + 1) - gP(y0 - 1)) * (fP(x0 + 1) - fP(x0 - 1)) -
                    (gP(x0 + 1) - gP(x0 - 1)) * (fP(y0 + 1) - fP(y0 - 1)));
  return z;
}

void writeZA(ZAM::XMLWriter& xml, const ZANumbers& z) {
  const std::pair<const char*, double> named[] = {
      {"f_1", z.f_1},     {"f_AA", z.f_AA},         {"f_AP_PA", z.f_AP_PA}, {"f_PP", z.f_PP},
      {"fd_AA", z.fd_AA}, {"fd_AP_PA", z.fd_AP_PA}, {"fd_PP", z.fd_PP}};
  ZAM::push(xml, "ZA_measurements");
  for (const auto& [tag, v] : named) ZAM::write(xml, tag, v);
  ZAM::pop(xml);
}

void writeIterations(ZAM::XMLWriter& xml, int ncg_had) {
  ZAM::push(xml, "Relaxation_Iterations");
  ZAM::write(xml, "ncg_had", ncg_had);
  ZAM::pop(xml);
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
  requireOneDecayDirection(phases, fermbc);
  const Setting sf = settingOf(phases, fermbc, *state);
  if (ZAfactP) checkZASlices(x0, y0, sf.Lt);

  ZAM::push(xml, xml_group);
  Solves solves(qprop);

  ZAM::push(xml, "PCAC_measurements");
  LatticePropagator S_b = boundaryPropagator(sf, solves, -1);
  const Correlators upper = boundaryCorrelators(sf, S_b);
  writeBoundary(xml, -1, reversedInTime(upper));
  const LatticePropagator S_f = boundaryPropagator(sf, solves, 1);
  const Correlators lower = boundaryCorrelators(sf, S_f);
  writeBoundary(xml, 1, lower);
  ZAM::pop(xml);

  double f_1 = 0;
  if (ZVfactP || ZAfactP) {
    const ZAM::Propagator C0 = boundaryToBoundary(sf, S_f);
    f_1 = 0.5 * value(ZAM::localNorm2(C0));
    S_b = timesGamma5C0(S_b, C0);
  }
  if (ZVfactP) writeZV(xml, f_1, vectorCorrelator(sf, S_b, S_f));
  if (ZAfactP) {
    const StageSums sums = sequentialStageSums(sf, solves, S_f, S_b, x0, y0);
    writeZA(xml, zaNumbers(sums, lower, upper, sf.norm, f_1, x0, y0));
  }
  writeIterations(xml, solves.ncg_had);

  ZAM::pop(xml);
}

}  // namespace Veltra

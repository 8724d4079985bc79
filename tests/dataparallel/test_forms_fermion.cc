// Fermion-field forms: every whole-field and subset assignment on
// four-spin and staggered fermions that the operators, solvers and
// sources write, each checked at every site against a reference built
// from the operands' site values in the order the form is written (sums
// grouped from the left, coefficients formed before they scale a field).
// Gamma products are checked against matrices multiplied out from
// gamma_1 .. gamma_4, so the specialised products are tested as well.
#include <gtest/gtest.h>

#include "forms_test_util.h"

using namespace forms_test;

namespace {

class FermionForms : public ::testing::Test {
 protected:
  // Operands, coefficients and the starting destination are set anew for each test. a and b have
  // no exact binary form, so products with them round and a different grouping of a form can show
  // in the bits. b is negative, so a form that subtracts b times a field in fact adds.
  void SetUp() override {
    for (int k = 0; k < 6; ++k) fill(u[k], k + 1);
    fill(d0, 20);
    a = 0.37;
    b = -1.21;
    c = 2.5;
    z.elem() = zsite({0.3, -0.8});
    fill(S, 11);
    fill(U, 12);
    fill(r, 13);
    fill(g, 14);
    fill(f, 15);
    fill(B, 16);
    // K holds the coordinate of each site along direction 3, counted from 0, so that K == k
    // selects a slice of the lattice.
    K = Layout::latticeCoordinate(3);
  }

  // The index k counts from 0 while the row names count from 1: u1 in a name is u[0] and U_(0, i)
  // in the code. The twelve components are ordered as 3 * spin + colour.
  CF U_(int k, int i) const { return toC<12>(u[k].elem(i)); }
  CF old(const FSite& x) const { return toC<12>(x); }
  // The coefficients are read back from the Real objects, so the reference uses the value the
  // field code uses, whatever precision Real has.
  double a_() const { return dOf(a); }
  double b_() const { return dOf(b); }
  double c_() const { return dOf(c); }
  static FSite site(const CF& x) { return fromC<FSite>(x); }

  LatticeFermion u[6], d0;
  Real a, b, c;
  Complex z;
  SpinMatrix S;
  LatticeColorMatrix U;
  LatticeReal r;
  LatticeComplex g;
  Fermion f;
  LatticeBoolean B;
  LatticeInteger K;
};

// Reference for a gamma product: the full spin matrix for n applied to one site. It serves both
// the run-time Gamma(n) and the compile-time GammaConst forms.
CF gammaTimes(int n, const CF& x) { return spinTimesF(gammaN(n), x); }

// A row gives a name, the assignment, and the expected site value computed from the site index and
// the old destination value. A tolerance and a subset pointer may follow; without them the
// FormCase defaults apply. The three rows with a looser tolerance of 1e-14 are those that multiply
// by a colour matrix.
TEST_F(FermionForms, FourSpinFormsGiveTheirSiteValues) {
  typedef FormCase<FSite> Row;
  const CS g5 = gammaN(15);
  std::vector<Row> rows = {
      {"a u1 - b (g5 u2) on a checkerboard view",
       [&](LatticeFermion& d) { d[rb[1]] = a * u[0] - b * (GammaConst<4, 15>() * u[1]); },
       [&](int i, const FSite&) {
         // g5 is applied before b scales the result, as the form is written, and the subtraction
         // comes last.
         return site(a_() * U_(0, i) - b_() * spinTimesF(g5, U_(1, i)));
       },
       kBits, &rb[1]},
      {"a u1 + b u2 - P+ u3 - P- u4",
       [&](LatticeFermion& d) {
         d = a * u[0] + b * u[1] - chiralProjectPlus(u[2]) - chiralProjectMinus(u[3]);
       },
       [&](int i, const FSite&) {
         // P+ keeps spins 0 and 1 and P- keeps spins 2 and 3, so the upper half is a u1 + b u2 -
         // u3 and the lower half a u1 + b u2 - u4. The reference still subtracts both projections
         // in turn, zeros included.
         return site(((a_() * U_(0, i) + b_() * U_(1, i)) - chiralPlusF(U_(2, i))) -
                     chiralMinusF(U_(3, i)));
       }},
      {"a u1 + b u2 - P- u3 - P+ u4",
       [&](LatticeFermion& d) {
         d = a * u[0] + b * u[1] - chiralProjectMinus(u[2]) - chiralProjectPlus(u[3]);
       },
       [&](int i, const FSite&) {
         // The projections have changed places, so u4 now goes into spins 0 and 1 and u3 into
         // spins 2 and 3. A specialised loop that mixed up the halves would pass neither row.
         return site(((a_() * U_(0, i) + b_() * U_(1, i)) - chiralMinusF(U_(2, i))) -
                     chiralPlusF(U_(3, i)));
       }},
      {"a u1 + b u2 + c P+ u3 - P- u4",
       [&](LatticeFermion& d) {
         d = a * u[0] + b * u[1] + c * chiralProjectPlus(u[2]) - chiralProjectMinus(u[3]);
       },
       [&](int i, const FSite&) {
         // c scales the projected field alone. In spins 0 and 1 this gives (a u1 + b u2) + c u3,
         // with c u3 formed before the addition.
         return site(((a_() * U_(0, i) + b_() * U_(1, i)) + c_() * chiralPlusF(U_(2, i))) -
                     chiralMinusF(U_(3, i)));
       }},
      {"a u1 + b u2 - P- u3 + c P+ u4",
       [&](LatticeFermion& d) {
         d = a * u[0] + b * u[1] - chiralProjectMinus(u[2]) + c * chiralProjectPlus(u[3]);
       },
       [&](int i, const FSite&) {
         // The same kind of sum with the scaled term last: c reaches spins 0 and 1 through u4,
         // while spins 2 and 3 lose u3 unscaled.
         return site(((a_() * U_(0, i) + b_() * U_(1, i)) - chiralMinusF(U_(2, i))) +
                     c_() * chiralPlusF(U_(3, i)));
       }},
      {"a u1 + b u2 - P+ u3 + c P- u4",
       [&](LatticeFermion& d) {
         d = a * u[0] + b * u[1] - chiralProjectPlus(u[2]) + c * chiralProjectMinus(u[3]);
       },
       [&](int i, const FSite&) {
         return site(((a_() * U_(0, i) + b_() * U_(1, i)) - chiralPlusF(U_(2, i))) +
                     c_() * chiralMinusF(U_(3, i)));
       }},
      {"a u1 + b u2 + c P- u3 - P+ u4",
       [&](LatticeFermion& d) {
         d = a * u[0] + b * u[1] + c * chiralProjectMinus(u[2]) - chiralProjectPlus(u[3]);
       },
       [&](int i, const FSite&) {
         return site(((a_() * U_(0, i) + b_() * U_(1, i)) + c_() * chiralMinusF(U_(2, i))) -
                     chiralPlusF(U_(3, i)));
       }},
      {"P+ u1 + P- u2",
       [&](LatticeFermion& d) { d = chiralProjectPlus(u[0]) + chiralProjectMinus(u[1]); },
       [&](int i, const FSite&) {
         // The two halves are copied rather than added, because no arithmetic is needed to join
         // them. Six components make two spins of three colours, so k = 5 is spin 1, colour 2, and
         // k = 6 is the first component left from u2.
         CF e = U_(1, i);
         for (int k = 0; k < 6; ++k) e[k] = U_(0, i)[k];  // spins 0, 1 of u1; 2, 3 of u2
         return site(e);
       }},
      {"P- u1 + P+ u2",
       [&](LatticeFermion& d) { d = chiralProjectMinus(u[0]) + chiralProjectPlus(u[1]); },
       [&](int i, const FSite&) {
         return site(chiralMinusF(U_(0, i)) + chiralPlusF(U_(1, i)));
       }},
      {"P+ u1 - a P- u2",
       [&](LatticeFermion& d) { d = chiralProjectPlus(u[0]) - a * chiralProjectMinus(u[1]); },
       [&](int i, const FSite&) {
         // a belongs to the second projection, so spins 0 and 1 are plain u1 and spins 2 and 3 are
         // -a u2.
         return site(chiralPlusF(U_(0, i)) - a_() * chiralMinusF(U_(1, i)));
       }},
      {"P- u1 - a P+ u2",
       [&](LatticeFermion& d) { d = chiralProjectMinus(u[0]) - a * chiralProjectPlus(u[1]); },
       [&](int i, const FSite&) {
         return site(chiralMinusF(U_(0, i)) - a_() * chiralPlusF(U_(1, i)));
       }},
      {"-= 0.5 u1", [&](LatticeFermion& d) { d -= 0.5 * u[0]; },
       [&](int i, const FSite& o) { return site(old(o) - 0.5 * U_(0, i)); }},
      {"*= (-a) b", [&](LatticeFermion& d) { d *= (-a) * b; },
       [&](int, const FSite& o) { return site(((-a_()) * b_()) * old(o)); }},
      {"u1 + P+ u2 + P- u3",
       [&](LatticeFermion& d) {
         d = u[0] + chiralProjectPlus(u[1]) + chiralProjectMinus(u[2]);
       },
       [&](int i, const FSite&) {
         return site((U_(0, i) + chiralPlusF(U_(1, i))) + chiralMinusF(U_(2, i)));
       }},
      {"u1 + u2 + P- u3 - P- u4 + P+ u5 - P+ u6",
       [&](LatticeFermion& d) {
         d = u[0] + u[1] + chiralProjectMinus(u[2]) - chiralProjectMinus(u[3]) +
             chiralProjectPlus(u[4]) - chiralProjectPlus(u[5]);
       },
       [&](int i, const FSite&) {
         // Six fields are read, but four reach any one component: u1 + u2 + u5 - u6 in spins 0 and
         // 1, and u1 + u2 + u3 - u4 in spins 2 and 3.
         return site(((((U_(0, i) + U_(1, i)) + chiralMinusF(U_(2, i))) -
                       chiralMinusF(U_(3, i))) +
                      chiralPlusF(U_(4, i))) -
                     chiralPlusF(U_(5, i)));
       }},
      {"a u1 + b u2 + u3 - P+ u4 - P- u5",
       [&](LatticeFermion& d) {
         d = a * u[0] + b * u[1] + u[2] - chiralProjectPlus(u[3]) - chiralProjectMinus(u[4]);
       },
       [&](int i, const FSite&) {
         // u3 is unprojected and joins the sum before either projection; moving it to the end
         // would change the grouping and possibly the last bits.
         return site((((a_() * U_(0, i) + b_() * U_(1, i)) + U_(2, i)) - chiralPlusF(U_(3, i))) -
                     chiralMinusF(U_(4, i)));
       }},
      {"u1 - a P+ u2 + P- u3",
       [&](LatticeFermion& d) {
         d = u[0] - a * chiralProjectPlus(u[1]) + chiralProjectMinus(u[2]);
       },
       [&](int i, const FSite&) {
         // Spins 0 and 1 become u1 - a u2 and spins 2 and 3 become u1 + u3, so the halves differ
         // in both sign and scaling.
         return site((U_(0, i) - a_() * chiralPlusF(U_(1, i))) + chiralMinusF(U_(2, i)));
       }},
      {"a u1 + b u2 + u3 + c P+ u4 - P- u5",
       [&](LatticeFermion& d) {
         d = a * u[0] + b * u[1] + u[2] + c * chiralProjectPlus(u[3]) - chiralProjectMinus(u[4]);
       },
       [&](int i, const FSite&) {
         // c acts on u4 after projection, in spins 0 and 1; u5 is subtracted unscaled in the other
         // two.
         return site((((a_() * U_(0, i) + b_() * U_(1, i)) + U_(2, i)) +
                      c_() * chiralPlusF(U_(3, i))) -
                     chiralMinusF(U_(4, i)));
       }},
      {"u1 + P+ u2 - a P- u3",
       [&](LatticeFermion& d) {
         d = u[0] + chiralProjectPlus(u[1]) - a * chiralProjectMinus(u[2]);
       },
       [&](int i, const FSite&) {
         return site((U_(0, i) + chiralPlusF(U_(1, i))) - a_() * chiralMinusF(U_(2, i)));
       }},
      {"a u1 + b u2 + u3 - P+ u4 + c P- u5",
       [&](LatticeFermion& d) {
         d = a * u[0] + b * u[1] + u[2] - chiralProjectPlus(u[3]) + c * chiralProjectMinus(u[4]);
       },
       [&](int i, const FSite&) {
         return site((((a_() * U_(0, i) + b_() * U_(1, i)) + U_(2, i)) - chiralPlusF(U_(3, i))) +
                     c_() * chiralMinusF(U_(4, i)));
       }},
      {"u1 + u2 + P+ u3 - P+ u4 - a (P- u5 - P- u6)",
       [&](LatticeFermion& d) {
         d = u[0] + u[1] + chiralProjectPlus(u[2]) - chiralProjectPlus(u[3]) -
             a * (chiralProjectMinus(u[4]) - chiralProjectMinus(u[5]));
       },
       [&](int i, const FSite&) {
         // The difference in brackets is formed before a scales it. Spreading a over the two
         // fields would be equal on paper but rounds twice where this rounds once, so it need not
         // match in the bits.
         return site((((U_(0, i) + U_(1, i)) + chiralPlusF(U_(2, i))) - chiralPlusF(U_(3, i))) -
                     a_() * (chiralMinusF(U_(4, i)) - chiralMinusF(U_(5, i))));
       }},
      {"u1 + u2 + P- u3 - P- u4 - a (P+ u5 - P+ u6)",
       [&](LatticeFermion& d) {
         d = u[0] + u[1] + chiralProjectMinus(u[2]) - chiralProjectMinus(u[3]) -
             a * (chiralProjectPlus(u[4]) - chiralProjectPlus(u[5]));
       },
       [&](int i, const FSite&) {
         return site((((U_(0, i) + U_(1, i)) + chiralMinusF(U_(2, i))) - chiralMinusF(U_(3, i))) -
                     a_() * (chiralPlusF(U_(4, i)) - chiralPlusF(U_(5, i))));
       }},
      {"(c1 - (c2 - a)) u1 + c3 u2",
       [&](LatticeFermion& d) { d = (0.5 - (2.0 - a)) * u[0] + (-0.75) * u[1]; },
       [&](int i, const FSite&) {
         // The coefficient is evaluated from the inside out: with a = 0.37, 2 - a is 1.63 and 0.5
         // - 1.63 is -1.13. Simplifying it to a - 1.5 could round differently.
         return site((0.5 - (2.0 - a_())) * U_(0, i) + (-0.75) * U_(1, i));
       }},
      {"+= (z a) u1", [&](LatticeFermion& d) { d += (z * a) * u[0]; },
       [&](int i, const FSite& o) { return site(old(o) + (cxOf(z) * a_()) * U_(0, i)); }},
      {"-= (a z) u1", [&](LatticeFermion& d) { d -= (a * z) * u[0]; },
       [&](int i, const FSite& o) { return site(old(o) - (a_() * cxOf(z)) * U_(0, i)); }},
      {"*= (a + b)", [&](LatticeFermion& d) { d *= (a + b); },
       [&](int, const FSite& o) { return site((a_() + b_()) * old(o)); }},
      {"+= G(15) (a timesI(u1))", [&](LatticeFermion& d) { d += Gamma(15) * (a * timesI(u[0])); },
       [&](int i, const FSite& o) {
         // The order is from the inside outwards: multiply by i, scale by a, apply the gamma
         // product, and then add to the old value.
         return site(old(o) + gammaTimes(15, a_() * mapC<12>(U_(0, i), timesIOf)));
       }},
      {"-= G(15) (a timesI(u1))", [&](LatticeFermion& d) { d -= Gamma(15) * (a * timesI(u[0])); },
       [&](int i, const FSite& o) {
         return site(old(o) - gammaTimes(15, a_() * mapC<12>(U_(0, i), timesIOf)));
       }},
      {"-u1", [&](LatticeFermion& d) { d = -u[0]; },
       [&](int i, const FSite&) { return site(-U_(0, i)); }},
      {"(-a) u1 on the operator's subset", [&](LatticeFermion& d) { d[rb[0]] = (-a) * u[0]; },
       [&](int i, const FSite&) { return site((-a_()) * U_(0, i)); }, kBits, &rb[0]},
      {"(-a) u1, the subset handed to the loop directly",
       [&](LatticeFermion& d) { evaluate(d, OpAssign(), (-a) * u[0], rb[1]); },
       [&](int i, const FSite&) { return site((-a_()) * U_(0, i)); }, kBits, &rb[1]},
      {"S (U u1)", [&](LatticeFermion& d) { d = S * (U * u[0]); },
       [&](int i, const FSite&) {
         // The colour matrix varies from site to site and acts first; the spin matrix is one value
         // for the whole lattice and acts on the result.
         return site(spinTimesF(toC<16>(S.elem()), colourTimesF(toC<9>(U.elem(i)), U_(0, i))));
       },
       1e-14},
      {"S (adj(U) u1)", [&](LatticeFermion& d) { d = S * (adj(U) * u[0]); },
       [&](int i, const FSite&) {
         // The adjoint is taken of the site's own matrix before it multiplies, so the reference
         // needs no separate adjoint product.
         return site(
             spinTimesF(toC<16>(S.elem()), colourTimesF(cadj(toC<9>(U.elem(i))), U_(0, i))));
       },
       1e-14},
      {"where(B, u1, u2)", [&](LatticeFermion& d) { d = where(B, u[0], u[1]); },
       [&](int i, const FSite&) { return bval(B.elem(i)) ? u[0].elem(i) : u[1].elem(i); }},
      {"-= where(K == 2, u1, u2)", [&](LatticeFermion& d) { d -= where(K == 2, u[0], u[1]); },
       [&](int i, const FSite& o) { return site(old(o) - U_(ival(K.elem(i)) == 2 ? 0 : 1, i)); }},
      {"= f", [&](LatticeFermion& d) { d = f; }, [&](int, const FSite&) { return f.elem(); }},
      {"*= r", [&](LatticeFermion& d) { d *= r; },
       [&](int i, const FSite& o) { return site(dOf(r.elem(i)) * old(o)); }},
      {"*= g", [&](LatticeFermion& d) { d *= g; },
       [&](int i, const FSite& o) {
         // All twelve components of a site are multiplied by the same complex number, the value of
         // g there.
         return site(mapC<12>(old(o), [&](Cx x) { return x * cxOf(g.elem(i)); }));
       }},
      {"S u1", [&](LatticeFermion& d) { d = S * u[0]; },
       [&](int i, const FSite&) { return site(spinTimesF(toC<16>(S.elem()), U_(0, i))); }},
      {"-= U u1 + u2", [&](LatticeFermion& d) { d -= U * u[0] + u[1]; },
       [&](int i, const FSite& o) {
         // Both terms of the right-hand side are subtracted, as the brackets show; u2 does not
         // enter with a plus sign.
         return site(old(o) - (colourTimesF(toC<9>(U.elem(i)), U_(0, i)) + U_(1, i)));
       },
       1e-14},
      {"u1 + P+(x) + P-(u3), the destination among the operands",
       [&](LatticeFermion& d) { d = u[0] + chiralProjectPlus(d) + chiralProjectMinus(u[2]); },
       [&](int i, const FSite& o) {
         // The old value stands in for the destination on the right-hand side. The form reads and
         // writes the same site, so evaluating it in place must not overwrite spins 0 and 1 before
         // they have been read.
         return site((U_(0, i) + chiralPlusF(old(o))) + chiralMinusF(U_(2, i)));
       }},
  };
  // u1 + G(n) u2 and u1 - G(n) u2 for every gamma product.
  for (int n = 0; n < 16; ++n) {
    // n is captured by value because the lambdas run in runForms, after this loop and its counter
    // are gone; a reference to n would dangle. The other captures refer to the fixture or to
    // variables that outlive the call.
    rows.push_back({"u1 + G(" + std::to_string(n) + ") u2",
                    [&, n](LatticeFermion& d) { d = u[0] + Gamma(n) * u[1]; },
                    [&, n](int i, const FSite&) { return site(U_(0, i) + gammaTimes(n, U_(1, i))); }});
    rows.push_back({"u1 - G(" + std::to_string(n) + ") u2",
                    [&, n](LatticeFermion& d) { d = u[0] - Gamma(n) * u[1]; },
                    [&, n](int i, const FSite&) { return site(U_(0, i) - gammaTimes(n, U_(1, i))); }});
  }
  runForms(rows, d0);
}

// A staggered site has three complex numbers, one per colour, so scaling and adding act on colour
// alone and no spin projection or gamma product arises. The rows all work on the subset rb[0].
TEST_F(FermionForms, StaggeredFormsActOnTheirOneSpinComponent) {
  typedef FormCase<SFSite> Row;
  LatticeStaggeredFermion s1, s2, d;
  fill(s1, 31);
  fill(s2, 32);
  fill(d, 33);
  auto S1 = [&](int i) { return toC<3>(s1.elem(i)); };
  auto S2 = [&](int i) { return toC<3>(s2.elem(i)); };
  auto old = [](const SFSite& x) { return toC<3>(x); };
  auto site = [](const CV& x) { return fromC<SFSite>(x); };
  // A reference, not a copy, so the pointers stored in the rows point at the subset itself.
  const OrderedSubset& s = rb[0];
  std::vector<Row> rows = {
      {"+= z u1", [&](LatticeStaggeredFermion& x) { x[s] += z * s1; },
       [&](int i, const SFSite& o) { return site(old(o) + cxOf(z) * S1(i)); }, kBits, &s},
      {"-= z u1", [&](LatticeStaggeredFermion& x) { x[s] -= z * s1; },
       [&](int i, const SFSite& o) { return site(old(o) - cxOf(z) * S1(i)); }, kBits, &s},
      {"= u1 + a u2", [&](LatticeStaggeredFermion& x) { x[s] = s1 + a * s2; },
       [&](int i, const SFSite&) { return site(S1(i) + a_() * S2(i)); }, kBits, &s},
      {"+= a u1", [&](LatticeStaggeredFermion& x) { x[s] += a * s1; },
       [&](int i, const SFSite& o) { return site(old(o) + a_() * S1(i)); }, kBits, &s},
      {"-= a u1", [&](LatticeStaggeredFermion& x) { x[s] -= a * s1; },
       [&](int i, const SFSite& o) { return site(old(o) - a_() * S1(i)); }, kBits, &s},
  };
  runForms(rows, d);
}

TEST_F(FermionForms, SubsetsWithoutSitesOnANodeLeaveItAlone) {
  // Sites 0..5 of node 0 only, and a subset empty everywhere.
  NodeZeroRange part(0, 5), none(1, 0);
  // The rows keep pointers to the subsets inside part and none, so both objects must live until
  // runForms returns. In the second range the first bound lies above the last, which leaves no
  // sites.
  std::vector<FormCase<FSite>> rows = {
      {"on node 0 only",
       [&](LatticeFermion& d) { d[part.s] = a * u[0] - b * (GammaConst<4, 15>() * u[1]); },
       [&](int i, const FSite&) {
         // The form is one the main table also uses, so what changes here is how many sites a node
         // has to visit, not the arithmetic.
         return site(a_() * U_(0, i) - b_() * spinTimesF(gammaN(15), U_(1, i)));
       },
       kBits, &part.s},
      {"nowhere", [&](LatticeFermion& d) { d[none.s] = (-a) * u[0]; },
       [&](int, const FSite& o) { return o; }, kBits, &none.s},
  };
  runForms(rows, d0);
}

TEST_F(FermionForms, ProjectionsWhereAndScalingEdgeCases) {
  // P+(x) + P-(x) is x itself, bit for bit.
  LatticeFermion d = chiralProjectPlus(u[0]) + chiralProjectMinus(u[0]);
  EXPECT_TRUE(allSites(d, [&](int i) { return u[0].elem(i); }));
  // The value check above would accept a zero of the opposite sign; comparing bytes does not.
  for (int i = 0; i < sites(); ++i) ASSERT_EQ(std::memcmp(&d.elem(i), &u[0].elem(i), sizeof(FSite)), 0);

  // where with a condition that holds everywhere, or nowhere.
  LatticeBoolean yes = true, no = false;
  // d still holds the previous result, so a where that skipped sites instead of writing them would
  // leave stale values behind.
  d = where(yes, u[0], u[1]);
  EXPECT_TRUE(allSites(d, [&](int i) { return u[0].elem(i); }));
  d = where(no, u[0], u[1]);
  EXPECT_TRUE(allSites(d, [&](int i) { return u[1].elem(i); }));

  // where(K == k, ...) takes u1 exactly on the slice K == k.
  for (int t = 0; t < 4; ++t) {
    // If no site has coordinate t, the condition fails everywhere and the expected result is u2 on
    // the whole lattice.
    d = where(K == t, u[0], u[1]);
    EXPECT_TRUE(allSites(d, [&](int i) { return ival(K.elem(i)) == t ? u[0].elem(i) : u[1].elem(i); }));
  }

  // x *= r with r zero on a site leaves that site zero.
  LatticeReal rz = r;
  // Sites are picked by global index, so the same fifth of the lattice is zeroed however it is
  // divided; r itself stays unchanged because rz is a copy.
  for (int i = 0; i < sites(); ++i)
    if (globalIndex(i) % 5 == 0) rz.elem(i) = rsite(0.0);
  d = u[2];
  d *= rz;
  for (int i = 0; i < sites(); ++i)
    if (globalIndex(i) % 5 == 0) {
      const double* w = reinterpret_cast<const double*>(&d.elem(i));
      // A fermion site is 12 complex numbers, hence 24 doubles. The comparison is by value because
      // a negative component times zero gives -0.0, which equals 0.0 but has other bits.
      for (int k = 0; k < 24; ++k) ASSERT_EQ(w[k], 0.0);
    }

  // = f writes the one value to every site.
  d = f;
  for (int i = 0; i < sites(); ++i) ASSERT_EQ(std::memcmp(&d.elem(i), &f.elem(), sizeof(FSite)), 0);

  // a u1 - b (g5 u2): a u1 - b u2 on spins 0 and 1, a u1 + b u2 on 2 and 3.
  d = a * u[0] - b * (GammaConst<4, 15>() * u[1]);
  for (int i = 0; i < sites(); ++i) {
    const CF got = toC<12>(d.elem(i)), x = U_(0, i), y = U_(1, i);
    for (int k = 0; k < 12; ++k) {
      // g5 is +1 on spins 0 and 1 and -1 on spins 2 and 3, so the minus sign of the form turns
      // into a plus in the lower half. For example k = 7 is spin 2, colour 1, and expects a x + b
      // y. Negation is exact, so the results can be compared for equality.
      const Cx want = k < 6 ? a_() * x[k] - b_() * y[k] : a_() * x[k] + b_() * y[k];
      ASSERT_EQ(got[k].re, want.re);
      ASSERT_EQ(got[k].im, want.im);
    }
  }
}

TEST_F(FermionForms, AOneValueFermionInsideOneValueExpressions) {
  // The stored value, taken apart by spin and colour component.
  for (int s = 0; s < 4; ++s) {
    // The spin is taken out first, leaving a colour vector, and the colour second. The
    // intermediate vector is checked too, so an error can be traced to one of the two steps.
    ColorVector v = peekSpin(f, s);
    for (int col = 0; col < 3; ++col) {
      Complex e = peekColor(peekSpin(f, s), col);
      // Component 3 * s + col of the stored value, read without the expression layer: s = 2, col =
      // 1 is number 7.
      const Cx want = toC<12>(f.elem())[3 * s + col];
      EXPECT_EQ(cxOf(e).re, want.re);
      EXPECT_EQ(cxOf(e).im, want.im);
      EXPECT_EQ(toC<3>(v.elem())[col].re, want.re);
    }
  }
  // Copying the one value through the expression layer moves every component.
  Fermion copy;
  // copy is not filled beforehand, so a component that assign missed would not hold the value from
  // f except by chance.
  assign(copy, f);
  EXPECT_EQ(std::memcmp(&copy.elem(), &f.elem(), sizeof(FSite)), 0);
}

}  // namespace

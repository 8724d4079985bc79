// Meson two-point functions (see mesons2_w.h).
//
// With eta(s) the sign of gamma_5 at spin s, phi_g(s) the entry of row s of
// Gamma(g) (in column col_g(s)) and k_g(s') the row of Gamma(g) whose entry
// lies in column s',
//   C_g = sum_{s,s'} eta(s) eta(s') phi_g(s) phi_g(k_g(s'))
//         <q2[s][s'], q1[col_g(s)][k_g(s')]>,
// <X, Y> the colour inner product sum_ab conj(X_ab) Y_ab. The sixteen
// gamma matrices share four permutations, so 64 colour inner products per
// site serve every insertion.
#include "meas/hadron/mesons2_w.h"

#include <array>
#include <map>
#include <vector>

#include "meas/hadron/hadron_sites.h"
#include "zam_layout.h"
#include "zam_xmlio.h"

namespace Veltra {

using namespace hadron_detail;

namespace {

struct MesonPlan {
  // (s, s', r, r'): the inner product <q2[s][s'], q1[r][r']>.
  std::vector<std::array<int, 4>> products;
  // Per insertion: 16 terms, each a product number and a phase.
  int product[16][16];
  int phase[16][16];
};

const MesonPlan& mesonPlan() {
  static const MesonPlan plan = [] {
    MesonPlan m;
    std::map<std::array<int, 4>, int> index;
    for (int g = 0; g < 16; ++g) {
      const GammaPerm G = gammaPerm(g);
      const GammaPerm G5 = gammaPerm(15);
      int term = 0;
      for (int s = 0; s < 4; ++s)
        for (int sp = 0; sp < 4; ++sp) {
          const int k = G.rowOf[sp];
          const std::array<int, 4> key = {s, sp, G.col[s], k};
          auto it = index.find(key);
          if (it == index.end()) {
            it = index.emplace(key, static_cast<int>(m.products.size())).first;
            m.products.push_back(key);
          }
          m.product[g][term] = it->second;
          m.phase[g][term] = phaseProduct(phaseProduct(G5.phase[s], G5.phase[sp]),
                                          phaseProduct(G.phase[s], G.phase[k]));
          ++term;
        }
    }
    return m;
  }();
  return plan;
}

inline Cplx colourInner(const Cplx (&x)[3][3], const Cplx (&y)[3][3]) {
  Cplx r;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) r += conjMul(x[a][b], y[a][b]);
  return r;
}

}  // namespace

ZAM::multi3d<ZAM::Complex> mesonCorrelators(const ZAM::LatticePropagator& quark_prop_1,
                                            const ZAM::LatticePropagator& quark_prop_2,
                                            const SftMom& phases) {
  const MesonPlan& plan = mesonPlan();
  SliceMomentumSums sums(phases, 16);
  SiteProp p1, p2;
  std::vector<Cplx> ip(plan.products.size());
  Cplx corr[16];
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    load(p1, quark_prop_1, i);
    load(p2, quark_prop_2, i);
    for (size_t n = 0; n < plan.products.size(); ++n) {
      const std::array<int, 4>& k = plan.products[n];
      ip[n] = colourInner(p2.e[k[0]][k[1]], p1.e[k[2]][k[3]]);
    }
    for (int g = 0; g < 16; ++g) {
      Cplx c;
      for (int term = 0; term < 16; ++term)
        c += timesPhase(plan.phase[g][term], ip[plan.product[g][term]]);
      corr[g] = c;
    }
    sums.add(i, corr);
  }
  sums.finish();
  return sums.table();
}

void mesons2(const ZAM::LatticePropagator& quark_prop_1,
             const ZAM::LatticePropagator& quark_prop_2, const SftMom& phases, int t0,
             ZAM::XMLWriter& xml, const std::string& xml_group) {
  const ZAM::multi3d<ZAM::Complex> table = mesonCorrelators(quark_prop_1, quark_prop_2, phases);
  ZAM::XMLArrayWriter xml_gamma(xml, 16);
  ZAM::push(xml_gamma, xml_group);
  for (int g = 0; g < 16; ++g) {
    ZAM::push(xml_gamma);
    ZAM::write(xml_gamma, "gamma_value", g);
    writeMomenta(xml_gamma, phases, "mesprop", [&](int p) { return fromSource(table, g, p, t0); });
    ZAM::pop(xml_gamma);
  }
  ZAM::pop(xml_gamma);
}

}  // namespace Veltra

// Fuzzed Wilson loops (see fuzwilp.h).
//
// Displaced fields are rebuilt by repeated one-site shifts when a loop
// needs them; only the straight smeared lines of every spatial direction
// and length and the running time line live from one loop to the next.
#include "meas/glue/fuzwilp.h"

#include <cstdint>
#include <ostream>
#include <vector>

#include "meas/smear/ape_smear.h"
#include "util/gauge/subset_sites.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::BACKWARD;
using ZAM::FORWARD;
using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
using ZAM::Nd;

namespace {

typedef multi1d<LatticeColorMatrix> GaugeField;

// f moved n sites in the sense of sign along dir: at x the value
// f(x + sign n dir).
LatticeColorMatrix shifted(const LatticeColorMatrix& f, int n, int sign, int dir) {
  LatticeColorMatrix m = f;
  for (int k = 0; k < n; ++k) m = ZAM::shift(m, sign, dir);
  return m;
}

// The sum over x of Re tr of the loop with spatial side O (from x to the
// far corner), time line P (from x) and far time line N (P at the far
// corner), T links in time: O (N Q^+) P^+, Q = O(x + T j).
double loopSum(const LatticeColorMatrix& O, const LatticeColorMatrix& P,
               const LatticeColorMatrix& N, int T, int j_decay) {
  const LatticeColorMatrix Q = shifted(O, T, FORWARD, j_decay);
  LatticeColorMatrix right = N * adj(Q);
  right = right * adj(P);
  return toDouble(sum(real(trace(O * right))));
}

}  // namespace

void fuzwilp(const GaugeField& u, int j_decay, int tmax, int n_smear, const ZAM::Real& sm_fact,
             const ZAM::Real& BlkAccu, int BlkMax, ZAM::XMLWriter& xml) {
  const multi1d<int>& L = ZAM::Layout::lattSize();
  const double vol = static_cast<double>(static_cast<std::int64_t>(ZAM::Layout::vol()));

  int lengtht = L[j_decay] / 2;
  if (tmax < lengtht) {
    ZARIR::cout << " using lengtht = " << tmax << std::endl;
    lengtht = tmax;
  }
  const int lengthr = L[0] / 2;

  for (int i = 1; i < Nd; ++i) {
    if (i == j_decay || L[i] == L[0]) continue;
    ZARIR::cout << " j_decay = " << j_decay << "and lengthr =" << L[0] << std::endl;
    ZAM::ZAM_error_exit("Wrong lattice size for Wilson loops: ");
  }

  std::vector<int> space;
  for (int mu = 0; mu < Nd; ++mu)
    if (mu != j_decay) space.push_back(mu);
  const int nspace = static_cast<int>(space.size());

  // Smearing: every step smears all spatial directions from the same
  // previous field; the time links are never smeared.
  GaugeField smeared = u;
  APE_SmearPasses(smeared, n_smear, sm_fact, BlkAccu, BlkMax, j_decay);

  double link = 0.0;
  for (int mu = 0; mu < Nd; ++mu) link += toDouble(sum(real(trace(smeared[mu]))));
  link /= 12.0 * vol;
  ZARIR::cout << "Average link after smearing: " << link << std::endl;

  // The straight smeared lines: line[m][r] the product of r+1 links from x
  // along the m-th spatial direction.
  std::vector<std::vector<LatticeColorMatrix>> line(nspace);
  for (int m = 0; m < nspace; ++m) {
    const int mu = space[m];
    line[m].resize(lengthr);
    for (int r = 0; r < lengthr; ++r) {
      if (r == 0)
        line[m][r] = smeared[mu];
      else
        line[m][r] = smeared[mu] * ZAM::shift(line[m][r - 1], FORWARD, mu);
    }
  }

  // Table 1 [r][t] and table 2 [r][s][t] (s <= r) as one row per (r, s).
  std::vector<std::vector<double>> planar(lengthr, std::vector<double>(lengtht, 0.0));
  std::vector<std::vector<double>> offaxis(lengthr * (lengthr + 1) / 2,
                                           std::vector<double>(lengtht, 0.0));

  LatticeColorMatrix P;
  for (int t = 0; t < lengtht; ++t) {
    const int T = t + 1;
    ZARIR::cout << "t= " << t << std::endl;
    if (t == 0)
      P = u[j_decay];
    else
      P = u[j_decay] * ZAM::shift(P, FORWARD, j_decay);

    for (int m = 0; m < nspace; ++m) {
      const int mu = space[m];
      for (int r = 0; r < lengthr; ++r) {
        const int R = r + 1;
        const LatticeColorMatrix& A = line[m][r];
        // The time line at x + R mu.
        const LatticeColorMatrix P_mu = shifted(P, R, FORWARD, mu);
        planar[r][t] += loopSum(A, P, P_mu, T, j_decay);

        for (int n = 0; n < nspace; ++n) {
          if (n == m) continue;
          const int k = space[n];
          for (int s = 0; s <= r; ++s) {
            const int S = s + 1;
            const LatticeColorMatrix& B = line[n][s];
            double& entry = offaxis[s + r * (r + 1) / 2][t];

            // The two L-shaped paths from x to x + R mu + S k.
            LatticeColorMatrix O = A * shifted(B, R, FORWARD, mu);
            O += B * shifted(A, S, FORWARD, k);
            entry += loopSum(O, P, shifted(P_mu, S, FORWARD, k), T, j_decay);

            // The two from x to x + R mu - S k.
            const LatticeColorMatrix B_back = shifted(B, S, BACKWARD, k);
            O = A * adj(shifted(B_back, R, FORWARD, mu));
            O += adj(B_back) * shifted(A, S, BACKWARD, k);
            entry += loopSum(O, P, shifted(P_mu, S, BACKWARD, k), T, j_decay);
          }
        }
      }
    }
  }

  const double norm1 = 1.0 / (9.0 * vol);
  ZAM::push(xml, "fuz_wlp1");
  ZAM::write(xml, "lengthr", lengthr);
  for (int r = 0; r < lengthr; ++r) {
    multi1d<double> values(lengtht);
    for (int t = 0; t < lengtht; ++t) values[t] = planar[r][t] * norm1;
    ZAM::write(xml, "r", r);
    ZAM::write(xml, "wloopr", values);
  }
  ZAM::pop(xml);

  const double norm2 = 1.0 / (144.0 * vol);
  ZAM::push(xml, "fuz_wlp2");
  ZAM::write(xml, "lengthr", lengthr);
  for (int r = 0; r < lengthr; ++r) {
    ZAM::write(xml, "r", r);
    for (int s = 0; s <= r; ++s) {
      multi1d<double> values(lengtht);
      for (int t = 0; t < lengtht; ++t) values[t] = offaxis[s + r * (r + 1) / 2][t] * norm2;
      ZAM::write(xml, "s", s);
      ZAM::write(xml, "wlooprs", values);
    }
  }
  ZAM::pop(xml);

  ZARIR::cout << "fuz_wlp1 and fuz_wlp2 written to .xml file " << std::endl;
}

}  // namespace Veltra

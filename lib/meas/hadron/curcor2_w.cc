// Current correlators (see curcor2_w.h). Every term is the real local inner
// product of one propagator with a gamma-sandwiched other one; the gamma
// matrices enter as signed permutations of the spin indices.
#include "meas/hadron/curcor2_w.h"

#include <vector>

#include "meas/hadron/hadron_sites.h"
#include "zam.h"
#include "zam_init.h"
#include "zam_internal.h"
#include "zam_xmlio.h"

namespace Veltra {

using namespace hadron_detail;

namespace {

// Re Tr[x^dagger (Gamma(gl) y Gamma(gr))] at one site.
double sandwich(const SiteProp& x, const SiteProp& y, const GammaPerm& gl, const GammaPerm& gr) {
  double total = 0;
  for (int s = 0; s < 4; ++s)
    for (int sp = 0; sp < 4; ++sp) {
      // Row s of a gamma has its one nonzero entry in column col[s], and column sp has its own in
      // row rowOf[sp], so one element of y feeds each spin pair and no 4x4 products are needed.
      const int r = gl.col[s], k = gr.rowOf[sp];
      Cplx ip;
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) ip += conjMul(x.e[s][sp][a][b], y.e[r][k][a][b]);
      // The phase does not depend on colour, so it multiplies the finished colour sum once; the
      // real part is taken only after that.
      total += timesPhase(phaseProduct(gl.phase[s], gr.phase[k]), ip).re;
    }
  return total;
}

// Time-slice sums of rows of reals, summed over all nodes at once.
class RowSums {
 public:
  // The sums start at zero. slice is a reference into phases, which must therefore outlive this
  // object.
  RowSums(int rows_, const SftMom& phases)
      : rows(rows_), nt(phases.numTimeSlices()),
        slice(phases.timeSliceSet().latticeColoring()), sums(static_cast<size_t>(rows_) * nt) {}
  void add(int row, int site, double v) { sums[static_cast<size_t>(row) * nt + slice[site]] += v; }
  // Call once, after the last add and before the first row; a second call would sum totals that
  // are already global.
  void finish() { ZAM::Internal::globalSumArray(sums.data(), static_cast<int>(sums.size())); }
  // Row r with entry k holding time slice (k + t0) mod Lt.
  ZAM::multi1d<ZAM::Real> row(int r, int t0) const {
    ZAM::multi1d<ZAM::Real> out(nt);
    // Adding nt keeps the index from going negative: with nt = 8 and t0 = 3, slice 3 lands at 0
    // and slice 1 at 6.
    for (int t = 0; t < nt; ++t) out[(t - t0 + nt) % nt] = sums[static_cast<size_t>(r) * nt + t];
    return out;
  }

 private:
  int rows, nt;
  const ZAM::multi1d<int>& slice;
  std::vector<double> sums;
};

// first selects the block inside sums, while current_value restarts at 0 in each group.
void writeRows(ZAM::XMLWriter& xml, const std::string& group, const std::string& name,
               const RowSums& sums, int first, int count, int t0) {
  ZAM::XMLArrayWriter array(xml, count);
  ZAM::push(array, group);
  for (int r = 0; r < count; ++r) {
    ZAM::push(array);
    ZAM::write(array, "current_value", r);
    ZAM::write(array, name, sums.row(first + r, t0));
    ZAM::pop(array);
  }
  ZAM::pop(array);
}

}  // namespace

void curcor2(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
             const ZAM::LatticePropagator& quark_prop_1,
             const ZAM::LatticePropagator& quark_prop_2, const SftMom& phases, int t0,
             int no_vec_cur, ZAM::XMLWriter& xml, const std::string& xml_group) {
  if (no_vec_cur < 2 || no_vec_cur > 4) ZAM::fatal("no_vec_cur must be 2 or 3 or 4");
  const int j = phases.decayDir();

  ZAM::push(xml, xml_group);
  ZAM::write(xml, "num_vec_cur", no_vec_cur);

  const ZAM::LatticePropagator anti = ZAM::Gamma(15) * quark_prop_2 * ZAM::Gamma(15);
  // Vector rows 0 .. 3N-1, then the two axial rows.
  const int nvec = 3 * no_vec_cur;
  // With no_vec_cur = 2 the vector rows are 0..5 and the axial ones 6 and 7; with 4 they are
  // 0..11, 12 and 13.
  RowSums sums(nvec + 2, phases);
  const GammaPerm unit = gammaPerm(0), g5 = gammaPerm(15);
  SiteProp A, Q1, UQ1, UA;
  const int sites = ZAM::Layout::sitesOnNode();
  const auto loadSite = [&](int i, const ZAM::LatticePropagator& uq1,
                            const ZAM::LatticePropagator& ua) {
    load(A, anti, i);
    load(Q1, quark_prop_1, i);
    load(UQ1, uq1, i);
    load(UA, ua, i);
  };

  // k advances only for directions that are not skipped, so j = 0 maps mu = 1, 2, 3 to k = 0, 1,
  // 2.
  int k = 0;
  for (int mu = 0; mu < 4; ++mu) {
    if (mu == j) continue;
    const GammaPerm gmu = gammaPerm(1 << mu), gsplit = gammaPerm((1 << mu) ^ (1 << j));
    // Shifts act on whole fields, so they are done before the site loop, which then works on local
    // data alone.
    const ZAM::LatticePropagator uq1 = u[mu] * ZAM::shift(quark_prop_1, ZAM::FORWARD, mu);
    const ZAM::LatticePropagator ua = u[mu] * ZAM::shift(anti, ZAM::FORWARD, mu);
    for (int i = 0; i < sites; ++i) {
      loadSite(i, uq1, ua);
      // b and d pass Q1 first although it is the second factor of the product: Re Tr[X^dagger Y]
      // is unchanged when X and Y trade places.
      const double a = sandwich(A, UQ1, gmu, gmu), b = sandwich(Q1, UA, gmu, gmu),
                   c = sandwich(A, UQ1, unit, gmu), d = sandwich(Q1, UA, unit, gmu);
      sums.add(k, i, 0.5 * (a + b));
      sums.add(3 + k, i, 0.5 * (a + b - c + d));
      // The guard also protects the axial rows: with no_vec_cur = 2, row 6 + k would be nvec + k
      // and spoil them.
      if (no_vec_cur >= 3) sums.add(6 + k, i, -sandwich(A, Q1, gsplit, gmu));
      if (no_vec_cur == 4) sums.add(9 + k, i, sandwich(A, Q1, gmu, gmu));
    }
    ++k;
  }

  // Flipping bit j of 15 drops that direction's gamma; j = 3 gives 7.
  const GammaPerm gax = gammaPerm(15 ^ (1 << j));
  {
    const ZAM::LatticePropagator uq1 = u[j] * ZAM::shift(quark_prop_1, ZAM::FORWARD, j);
    const ZAM::LatticePropagator ua = u[j] * ZAM::shift(anti, ZAM::FORWARD, j);
    for (int i = 0; i < sites; ++i) {
      loadSite(i, uq1, ua);
      sums.add(nvec, i, -0.5 * (sandwich(A, UQ1, gax, g5) - sandwich(Q1, UA, gax, g5)));
      sums.add(nvec + 1, i, -sandwich(A, Q1, gax, g5));
    }
  }
  // Must come before writeRows, which would otherwise write the sums of one node only.
  sums.finish();

  writeRows(xml, "Vector_currents", "vector_current", sums, 0, nvec, t0);
  writeRows(xml, "Axial_currents", "axial_current", sums, nvec, 2, t0);
  ZAM::pop(xml);
}

}  // namespace Veltra

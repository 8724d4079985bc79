// Quark-antiquark blocks with open spins and colours (see qqbar_w.h).
#include "meas/hadron/qqbar_w.h"

#include <vector>

#include "meas/hadron/hadron_sites.h"
#include "meas/hadron/spin_block_arrays.h"
#include "zam_layout.h"
#include "zam_stdio.h"

namespace Veltra {

using hadron_detail::Cplx;
using hadron_detail::SiteProp;

namespace {
// The position of M[i, k; j, l] among the 144 values of a site.
int entry(int i, int j, int k, int l) { return ((i * 4 + j) * 3 + k) * 3 + l; }
}  // namespace

void compute_qqbar(ZAM::multi2d<ZAM::Propagator>& qqbar, const ZAM::LatticePropagator& q1,
                   const ZAM::LatticePropagator& q2, const SftMom& phases, int t0) {
  ZARIR::cout << "Starting the qqbar code\n";
  // The diagonal of Gamma(15). Being diagonal, it only puts a sign on row i of M, so no spin sum
  // is needed for it.
  const double g5[4] = {1, 1, -1, -1};
  // 144 is 4 x 4 spins times 3 x 3 colours; entry() runs from 0 to entry(3, 3, 2, 2) = 143.
  hadron_detail::SliceMomentumSums sums(phases, 144);
  std::vector<Cplx> values(144);
  SiteProp p1, p2;
  for (int x = 0; x < ZAM::Layout::sitesOnNode(); ++x) {
    load(p1, q1, x);
    load(p2, q2, x);
    // M[i, k; j, l] = g_i sum over (s, c) of conj(q2[s, c; i, k]) q1[s, c; j, l].
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 3; ++k)
          for (int l = 0; l < 3; ++l) {
            // The adjoint of q2 exchanges its index pairs, so its source indices (i, k) become the
            // row of M, and the sink indices (s, c) are summed against those of q1.
            Cplx v;
            for (int s = 0; s < 4; ++s)
              for (int c = 0; c < 3; ++c) v = v + conjMul(p2.e[s][i][c][k], p1.e[s][j][c][l]);
            values[entry(i, j, k, l)] = g5[i] * v;
          }
    sums.add(x, values.data());
  }
  // Completes the sums over all nodes, so it must follow the last add() and precede the first
  // at().
  sums.finish();

  const int Nt = phases.numTimeSlices();
  for (int m = 0; m < phases.numMomenta(); ++m)
    for (int t = 0; t < Nt; ++t) {
      // Time is counted from the source, and adding Nt first keeps the remainder from going
      // negative. With Nt = 32 and t0 = 30, slice 30 goes to 0 and slice 0 to 2.
      auto& w = qqbar(m, (Nt + t - t0) % Nt).elem();
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          for (int k = 0; k < 3; ++k)
            for (int l = 0; l < 3; ++l) {
              // The argument order of entry() must match the one used when the values were stored.
              const Cplx v = sums.at(entry(i, j, k, l), m, t);
              w.elem(i, j).elem(k, l) = ZAM::RComplex<double>(v.re, v.im);
            }
    }
  ZARIR::cout << "Finished the qqbar code\n";
}

void write_qqbar(RecordFileWriter& to, const ZAM::multi2d<ZAM::Propagator>& qqbar,
                 const SftMom& phases, const std::string& type, const std::string& sink) {
  const int Nt = phases.numTimeSlices();
  for (int m = 0; m < phases.numMomenta(); ++m) {
    ZAM::XMLBufferWriter rec;
    spin_block_detail::momentumRecordXML(rec, "qqbar_desc", phases, m, type, sink);
    ZAM::multi1d<ZAM::Propagator> data(Nt);
    // Row m is already ordered by time from the source, so it is copied as it stands and t0 is not
    // needed here.
    for (int t = 0; t < Nt; ++t) data[t] = qqbar(m, t);
    to.record(rec, data);
  }
}

}  // namespace Veltra

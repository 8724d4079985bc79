// Site-level tools of the hadron contractions (see hadron_sites.h).
#include "meas/hadron/hadron_sites.h"

#include <limits>

#include "zam_init.h"
#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_xmlio.h"

namespace Veltra {
namespace hadron_detail {

// The test for zero is exact, so a rounding residue such as 1e-17 stays as an entry. Entries come
// out by rising row, then rising column.
SparseSpin sparse(const ZAM::SpinMatrix& m) {
  SparseSpin out;
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t) {
      const auto& z = m.elem().elem(s, t).elem();
      if (z.real() != 0 || z.imag() != 0) out.push_back({s, t, Cplx(z.real(), z.imag())});
    }
  return out;
}

// Only a reference to phases_ is kept, so the SftMom must outlive this object.
SliceMomentumSums::SliceMomentumSums(const SftMom& phases_, int ncorr_)
    : phases(phases_),
      ncorr(ncorr_),
      nmom(phases_.numMomenta()),
      nt(phases_.numTimeSlices()),
      slice(phases_.timeSliceSet().latticeColoring()) {
  // Two doubles per complex value, counted in size_t so that the product does not overflow int;
  // finish() passes the length as an int, hence the limit.
  const size_t n = static_cast<size_t>(ncorr) * nmom * nt * 2;
  if (n > static_cast<size_t>(std::numeric_limits<int>::max()))
    ZAM::fatal("SliceMomentumSums: ", ncorr, " correlators of ", nmom, " momenta and ", nt,
               " time slices are too many for one global sum");
  sums.assign(n, 0.0);
}

void SliceMomentumSums::add(int site, const Cplx* values) {
  const int t = slice[site];
  for (int p = 0; p < nmom; ++p) {
    const auto& z = phases[p].elem(site).elem().elem();
    const Cplx e(z.real(), z.imag());
    for (int c = 0; c < ncorr; ++c) {
      // Same layout as at(): time runs fastest, the correlator slowest. With ncorr 2, nmom 3 and
      // nt 4, the entry c=1, p=2, t=3 has k = (1*3+2)*4+3 = 23, the last of 24, held in sums[46]
      // and sums[47].
      const size_t k = (static_cast<size_t>(c) * nmom + p) * nt + t;
      const Cplx v = mul(e, values[c]);
      sums[2 * k] += v.re;
      sums[2 * k + 1] += v.im;
    }
  }
}

// Call it once, after the last add(): a second call would sum totals that are already global.
void SliceMomentumSums::finish() {
  double none = 0;
  ZAM::Internal::globalSumArray(sums.empty() ? &none : sums.data(), static_cast<int>(sums.size()));
}

ZAM::multi3d<ZAM::Complex> SliceMomentumSums::table() const {
  ZAM::multi3d<ZAM::Complex> out(ncorr, nmom, nt);
  for (int c = 0; c < ncorr; ++c)
    for (int p = 0; p < nmom; ++p)
      for (int t = 0; t < nt; ++t) {
        const Cplx v = at(c, p, t);
        out(c, p, t).elem().elem().elem() = ZAM::RComplex<double>(v.re, v.im);
      }
  return out;
}

ZAM::multi1d<ZAM::Complex> fromSource(const ZAM::multi3d<ZAM::Complex>& table, int c, int p,
                                      int t0) {
  const int Lt = table.size1();
  ZAM::multi1d<ZAM::Complex> out(Lt);
  // Adding Lt keeps the index from turning negative for t0 up to Lt. With Lt 8 and t0 6, slice 6
  // goes to entry 0 and slice 1 to (1-6+8) % 8 = 3.
  for (int t = 0; t < Lt; ++t) out[(t - t0 + Lt) % Lt] = table(c, p, t);
  return out;
}

void writeMomenta(ZAM::XMLWriter& xml, const SftMom& phases, const std::string& name,
                  const std::function<ZAM::multi1d<ZAM::Complex>(int)>& corr) {
  ZAM::XMLArrayWriter momenta(xml, phases.numMomenta());
  ZAM::push(momenta, "momenta");
  for (int p = 0; p < phases.numMomenta(); ++p) {
    ZAM::push(momenta);
    ZAM::write(momenta, "sink_mom_num", p);
    ZAM::write(momenta, "sink_mom", phases.momentum(p));
    ZAM::write(momenta, name, corr(p));
    ZAM::pop(momenta);
  }
  ZAM::pop(momenta);
}

}  // namespace hadron_detail
}  // namespace Veltra

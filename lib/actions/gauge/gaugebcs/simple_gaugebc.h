// The simple gauge boundary condition: one complex factor per direction on
// the links that leave the lattice through its upper face.
//
// SimpleGaugeBCParams (a declared record, core/param_record.h)
//  boundary   multi1d<Complex>, the factor of direction mu in entry mu.
//  SimpleGaugeBCParams(xml, path), read(xml, path, p)  collective: reads
//      the complex array `boundary` (elem entries with re and im) below the
//      element at path. A reader failure prints "Error reading XML: " and
//      the text and ends the job with code 1; so does an array of other
//      than Nd = 4 entries ("SimpleGaugeBCParams: Invalid size for
//      boundary. Should be 4  but is N"). Then prints "Creating
//      SimpleGaugeBCParams with boundary: ", "Boundary.size = 4", each
//      factor as "( re , im )" on a line, and an empty line on ZARIR::cout.
//  write(xml, name, p)  the group name holding boundary.
// SimpleGaugeBC(params)  copies the factors; fewer or more than 4 end the
//              job with the size message ("SimpleGaugeBC: ...").
//  modify(u)   for mu = 0..3: u[mu] *= boundary[mu] on the sites with
//              x_mu = L_mu - 1, unchanged elsewhere; node-local.
//  zero(u)     nothing; nontrivialP() false.
// SimpleGaugeBCEnv::name "SIMPLE_GAUGEBC"; createGaugeBC(xml, path) prints
//  "Factory Callback: Creating SimpleGaugeBC " on ZARIR::cout and builds
//  the kind from SimpleGaugeBCParams(xml, path); registerAll() registers it
//  in the gauge-BC factory once.
// boundaryFactorCheck<E>()  the check of the factors of a boundary
//  condition, gauge (E = Complex) and fermion (E = int) alike: every entry
//  of the array a finite number of modulus at most 1, else "RECORD: Invalid
//  value for boundary[MU]. Should be a finite number of magnitude at most 1
//  but is V". A larger factor grows the links it multiplies without bound.
#ifndef VELTRA_SIMPLE_GAUGEBC_H
#define VELTRA_SIMPLE_GAUGEBC_H

#include <string>

#include "actions/gauge/gaugebcs/gaugebc.h"
#include "core/param_record.h"

namespace Veltra {

VELTRA_GAUGEBC_ENV(SimpleGaugeBCEnv)

template <class E>
checks::Check<ZAM::multi1d<E>> boundaryFactorCheck() {
  return checks::each(checks::magnitudeAtMost<E>([] { return 1.0; }));
}

struct SimpleGaugeBCParams {
  SimpleGaugeBCParams() {}
  SimpleGaugeBCParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }

  ZAM::multi1d<ZAM::Complex> boundary;

  static const RecordLayout<SimpleGaugeBCParams>& layout();
};
VELTRA_RECORD_IO(SimpleGaugeBCParams)

class SimpleGaugeBC : public GaugeBC<LinkFields, LinkFields> {
 public:
  explicit SimpleGaugeBC(const SimpleGaugeBCParams& p);
  ~SimpleGaugeBC() override {}
  void modify(LinkFields& u) const override;
  void zero(LinkFields&) const override {}
  bool nontrivialP() const override { return false; }

 private:
  ZAM::multi1d<ZAM::Complex> boundary;
};

}  // namespace Veltra

#endif

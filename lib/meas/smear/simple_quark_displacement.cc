// SIMPLE_DISPLACEMENT (see simple_quark_displacement.h).
#include "meas/smear/simple_quark_displacement.h"

#include "meas/smear/displacement.h"
#include "zam_init.h"

namespace Veltra {

namespace SimpleQuarkDisplacementEnv {

// Shifts a quark field a fixed number of links along one direction: the layout reads and checks
// the length and direction, and displaceQuark folds the requested sign into the length.
const std::string name = "SIMPLE_DISPLACEMENT";

bool registerAll() { return registerQuarkDisplacement<Params>(name); }

const RecordLayout<Params>& Params::layout() {
  // Built once, on the first call. The check belongs to disp_dir, the member just before it, so
  // disp_length may take negative values.
  static const RecordLayout<Params> l = RecordLayout<Params>(name)
                                            .member("disp_length", &Params::disp_length)
                                            .member("disp_dir", &Params::disp_dir)
                                            .check(checks::direction());
  return l;
}

template <class T>
void displaceQuark(const Params& p, T& obj, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                   PlusMinus isign) {
  switch (isign) {
    // With disp_length 3 and disp_dir 2, MINUS moves by -3 and PLUS by 3, both along direction 2.
    case MINUS:
      displacement(u, obj, -p.disp_length, p.disp_dir);
      break;
    case PLUS:
      displacement(u, obj, p.disp_length, p.disp_dir);
      break;
    default:
      ZAM::ZAM_error_exit("illegal isign in QuarkDisplace");
  }
}

// The template body is visible only here, so each field type needs its own instantiation to link.
template void displaceQuark(const Params&, ZAM::LatticePropagator&,
                            const ZAM::multi1d<ZAM::LatticeColorMatrix>&, PlusMinus);
template void displaceQuark(const Params&, ZAM::LatticeFermion&,
                            const ZAM::multi1d<ZAM::LatticeColorMatrix>&, PlusMinus);
template void displaceQuark(const Params&, ZAM::LatticeColorVector&,
                            const ZAM::multi1d<ZAM::LatticeColorMatrix>&, PlusMinus);

}  // namespace SimpleQuarkDisplacementEnv

}  // namespace Veltra

// GAUGE_INV_GAUSSIAN: gauge-invariant gaussian smearing (gaus_smear.h) as a
// quark smearing of propagators, fermions and colour vectors (see
// quark_smearing.h for the parts every kind has).
//
//  Params  the declared record of the group at path, no version: wvf_kind
//      "GAUGE_INV_GAUSSIAN" (written, not read), wvf_param (the width),
//      wvfIntPar (the iteration count), no_smear_dir (the direction left
//      out; Nd or more smears all four), all required, in this order. A
//      negative no_smear_dir prints "GAUGE_INV_GAUSSIAN: Invalid value for
//      no_smear_dir. Should be at least 0  but is N" and ends the job
//      through ZAM::fatal; a wvf_param whose magnitude exceeds the largest
//      lattice extent (or that is not a number) prints "GAUGE_INV_GAUSSIAN:
//      Invalid value for wvf_param. Should be a finite number of magnitude
//      at most L  but is W" and ends the job the same way; reader failures
//      pass through.
//  smearQuark(p, quark, u), the computation of QuarkSmear<T>::operator():
//      gausSmear(u, quark, wvf_param, wvfIntPar, no_smear_dir).
//  widthInsideTheLattice()  the check of a width (wvf_param here, and
//      wherever a gaussian width is read): a finite number of magnitude at
//      most the largest lattice extent.
//  widthsAndCountsAlike(&R::widths, &R::counts)  the read step (a
//      RecordLayout::step, core/param_record.h) of a record that reads a
//      list of widths (wvf_param) and a list of iteration counts
//      (wvfIntPar) side by side: lists of different lengths end the job
//      through ZAM::fatal with "wvf_param size inconsistent with wvfintpar
//      size".
//  registerAll()  the first call enters "GAUGE_INV_GAUSSIAN" in the three
//      factories; later calls return true at once.
#ifndef VELTRA_GAUS_QUARK_SMEARING_H
#define VELTRA_GAUS_QUARK_SMEARING_H

#include <string>

#include "core/param_record.h"
#include "meas/smear/quark_smearing.h"

namespace Veltra {

namespace GausQuarkSmearingEnv {

struct Params {
  ZAM::Real wvf_param = ZAM::Real(0.0);
  int wvfIntPar = 0;
  int no_smear_dir = 3;
  static const RecordLayout<Params>& layout();
};
VELTRA_QUARK_SMEARING_KIND()

checks::Check<ZAM::Real> widthInsideTheLattice();

template <class R>
typename RecordLayout<R>::ReadStep widthsAndCountsAlike(ZAM::multi1d<ZAM::Real> R::*widths,
                                                        ZAM::multi1d<int> R::*counts) {
  return [widths, counts](ZAM::XMLReader&, R& r, int) {
    if ((r.*widths).size() != (r.*counts).size())
      ZAM::fatal("wvf_param size inconsistent with wvfintpar size");
  };
}

}  // namespace GausQuarkSmearingEnv

}  // namespace Veltra

#endif

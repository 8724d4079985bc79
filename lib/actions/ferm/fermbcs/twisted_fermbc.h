// The twisted fermion boundary condition: the integer factors of the simple
// kind, and a constant phase exp(i pi theta / L) on every link of up to
// three named directions, so that a loop once around the lattice in such a
// direction carries exp(i pi theta).
//
// TwistedFermBCParams (a declared record, core/param_record.h)
//  boundary      multi1d<int>, 4 entries: the integer factor per direction
//  phases_by_pi  multi1d<Real>, 3 entries: the angles theta, in units of pi
//  phases_dir    multi1d<int>, 3 entries: the direction (0..3) of each angle
//  TwistedFermBCParams(xml, path), read(xml, path, p)  collective: the three
//      elements, all required (reader failures pass to the caller); a wrong
//      size prints "TwistedFermBCParams: Invalid size for boundary. Should
//      be 4  but is N" (likewise phases_by_pi and phases_dir with 3), a
//      factor of modulus above 1 "TwistedFermBCParams: Invalid value for
//      boundary[MU]. Should be a finite number of magnitude at most 1  but
//      is F" (the simple kind's rule), a direction outside 0..3 "Invalid
//      value in phases_dir, direction i should be between 0 and 3 but is
//      v"; each ends the job through ZAM::fatal.
//  write(xml, path, p)  unless path is ".", the group `path` holding
//      FermBC = TWISTED_FERMBC, boundary, phases_by_pi and phases_dir.
//
// TwistedFermBC(boundary, phases_by_pi, phases_dir)  repeats the size and
//      range checks on the angles and directions.
//  modify(u)  the simple kind's factors (over a periodic gauge BC), then for
//             i = 0, 1, 2: u[phases_dir[i]] *= exp(i pi phases_by_pi[i] / L)
//             on every site, L the extent of that direction; two entries of
//             one direction add their angles. Node-local.
//  zero, modifyF  nothing.
//  nontrivialP()  false: a constant phase per direction commutes with link
//             smearing (staples and Q are unchanged by it), so links smeared
//             from twisted links are twisted already and must not be twisted
//             again; a stout state applies the twist exactly once.
//
// WilsonTypeTwistedFermBCEnv::name "TWISTED_FERMBC"; createFermBC(xml, path)
//  builds the kind from TwistedFermBCParams(xml, path); registerAll()
//  registers it in the fermion-BC factory once.
#ifndef VELTRA_TWISTED_FERMBC_H
#define VELTRA_TWISTED_FERMBC_H

#include <string>

#include "actions/ferm/fermbcs/fermbc.h"
#include "core/handle.h"
#include "core/param_record.h"

namespace Veltra {

VELTRA_FERMBC_ENV(WilsonTypeTwistedFermBCEnv)

struct TwistedFermBCParams {
  TwistedFermBCParams() {}
  TwistedFermBCParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }

  ZAM::multi1d<int> boundary;
  ZAM::multi1d<ZAM::Real> phases_by_pi;
  ZAM::multi1d<int> phases_dir;

  static const RecordLayout<TwistedFermBCParams>& layout();
};
VELTRA_RECORD_IO(TwistedFermBCParams)

class TwistedFermBC : public LinkOnlyFermBC<ZAM::LatticeFermion> {
 public:
  TwistedFermBC(const ZAM::multi1d<int>& boundary, const ZAM::multi1d<ZAM::Real>& phases_by_pi,
                const ZAM::multi1d<int>& phases_dir);
  ~TwistedFermBC() override {}

  void modify(LinkFields& u) const override;
  bool nontrivialP() const override { return false; }

 private:
  ZAM::multi1d<ZAM::Real> phases_by_pi;
  ZAM::multi1d<int> phases_dir;
  Handle<WilsonTypeFermBC> simple;
};

}  // namespace Veltra

#endif

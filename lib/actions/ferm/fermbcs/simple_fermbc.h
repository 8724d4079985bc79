// The simple fermion boundary condition: an integer factor per direction on
// the links that cross the lattice boundary (1 periodic, -1 antiperiodic,
// 0 open), after a gauge BC. The factors are those the gauge BCs allow
// (boundaryFactorCheck, simple_gaugebc.h): a modulus above 1 would grow the
// links without bound.
//
// SimpleFermBCParams (a declared record, core/param_record.h)
//  boundary   multi1d<int>, the factor of direction mu in entry mu.
//  SimpleFermBCParams(xml, path), read(xml, path, p)  collective: the
//      integer array `boundary` below the element at path; reader failures
//      pass to the caller; an array of other than Nd = 4 entries ends the job
//      with "SimpleFermBCParams: Invalid size for boundary. Should be 4  but
//      is N", a factor of modulus above 1 with "SimpleFermBCParams: Invalid
//      value for boundary[MU]. Should be a finite number of magnitude at
//      most 1  but is F" (code 1).
//  write(xml, path, p)  unless path is ".", the group `path` holding
//      FermBC = SIMPLE_FERMBC and boundary (without a group for ".").
//
// SimpleFermBC<T>(gbc, boundary)  T is LatticeFermion or
//      LatticeStaggeredFermion; boundary must have 4 entries of modulus at
//      most 1 (otherwise "SimpleFermBC: Invalid size ..." or "SimpleFermBC:
//      Invalid value ..." and the end of the job), also where no record
//      read them (the staggered measurements build the kind directly).
//  modify(u)  gbc's modify, then for every direction whose factor is not 1:
//             u[mu] *= factor on the slice x_mu = L_mu - 1; node-local.
//  zero, modifyF  nothing; nontrivialP() false.
//
// WilsonTypeSimpleFermBCEnv::name "SIMPLE_FERMBC"; createFermBC(xml, path)
//  reads SimpleFermBCParams(xml, path) and returns a SimpleFermBC over a new
//  PeriodicGaugeBC; registerAll() registers it in the fermion-BC factory
//  once.
#ifndef VELTRA_SIMPLE_FERMBC_H
#define VELTRA_SIMPLE_FERMBC_H

#include <string>

#include "actions/ferm/fermbcs/fermbc.h"
#include "actions/gauge/gaugebcs/simple_gaugebc.h"
#include "core/handle.h"
#include "core/param_record.h"
#include "zam.h"

namespace Veltra {

VELTRA_FERMBC_ENV(WilsonTypeSimpleFermBCEnv)

struct SimpleFermBCParams {
  SimpleFermBCParams() {}
  SimpleFermBCParams(ZAM::XMLReader& xml, const std::string& path) { readRecord(xml, path, *this); }

  ZAM::multi1d<int> boundary;

  static const RecordLayout<SimpleFermBCParams>& layout();
};
VELTRA_RECORD_IO(SimpleFermBCParams)

// The integer factors on the last slice of each direction whose factor is
// not 1 (node-local).
void boundaryFactors(LinkFields& u, const ZAM::multi1d<int>& boundary);

template <class T>
class SimpleFermBC : public LinkOnlyFermBC<T> {
 public:
  SimpleFermBC(const Handle<GaugeBC<LinkFields, LinkFields>>& gbc_,
               const ZAM::multi1d<int>& boundary_)
      : gbc(gbc_), boundary(boundary_) {
    checks::require(checks::size(ZAM::Nd), "SimpleFermBC", "boundary", boundary);
    checks::require(boundaryFactorCheck<int>(), "SimpleFermBC", "boundary", boundary);
  }
  ~SimpleFermBC() override {}

  void modify(LinkFields& u) const override {
    gbc->modify(u);
    boundaryFactors(u, boundary);
  }
  bool nontrivialP() const override { return false; }

 private:
  Handle<GaugeBC<LinkFields, LinkFields>> gbc;
  ZAM::multi1d<int> boundary;
};

}  // namespace Veltra

#endif

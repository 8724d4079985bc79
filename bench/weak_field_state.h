// weakFieldState(): the fermion state the solver benchmarks run on, a
// weak-field gauge field (weak_field.h, from the global generator as it
// stands) with the simple fermion boundary condition, periodic in space
// and antiperiodic in time.
#ifndef VELTRA_BENCH_WEAK_FIELD_STATE_H
#define VELTRA_BENCH_WEAK_FIELD_STATE_H

#include "actions/ferm/fermbcs/simple_fermbc.h"
#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/gauge/gaugebcs/periodic_gaugebc.h"
#include "util/gauge/weak_field.h"

namespace benchutil {

inline Veltra::Handle<Veltra::WilsonTypeFermState> weakFieldState() {
  ZAM::multi1d<ZAM::LatticeColorMatrix> u;
  Veltra::weakField(u);
  ZAM::multi1d<int> b(ZAM::Nd);
  b = 1;
  b[3] = -1;
  Veltra::Handle<Veltra::WilsonTypeFermBC> fbc(new Veltra::SimpleFermBC<ZAM::LatticeFermion>(
      Veltra::Handle<Veltra::GaugeBC<Veltra::LinkFields, Veltra::LinkFields>>(
          new Veltra::PeriodicGaugeBC()),
      b));
  return Veltra::Handle<Veltra::WilsonTypeFermState>(
      new Veltra::SimpleFermState<ZAM::LatticeFermion>(fbc, u));
}

}  // namespace benchutil

#endif

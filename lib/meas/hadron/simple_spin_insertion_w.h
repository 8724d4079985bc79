// The gamma spin insertions: multiplication of a field's spin index by one
// of the sixteen gamma-matrix products Gamma(n).
//
//  "LEFT_GAMMA_INSERTION"   propagator: Gamma(n) q (the first, sink index)
//  "RIGHT_GAMMA_INSERTION"  propagator: q Gamma(n) (the second, source index)
//  "GAMMA_INSERTION"        fermion: Gamma(n) psi
//  Params  a declared record: gamma (n), read from the group at path
//      (required, no version); a value outside 0..15 prints "SpinInsertion:
//      Invalid value for gamma. Should be between 0 and 15  but is N" and
//      ends the job where it is read; reader failures pass through. Written
//      as the group holding gamma.
//  leftSpinProp, rightSpinProp, leftSpinFerm (xml, path)  the creation
//      functions.
//  registerAll()  the first call enters the three keys, in that order
//      (two in the propagator factory, one in the fermion factory), and
//      returns the AND of the answers; later calls return true.
#ifndef VELTRA_SIMPLE_SPIN_INSERTION_W_H
#define VELTRA_SIMPLE_SPIN_INSERTION_W_H

#include <string>

#include "core/param_record.h"
#include "meas/hadron/spin_insertion.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace SimpleSpinInsertionEnv {

bool registerAll();

struct Params {
  int gamma = 0;
  static const RecordLayout<Params>& layout();
};
VELTRA_RECORD_IO(Params)

template <class T>
class LeftSpinInsert : public SpinInsertion<T> {
 public:
  explicit LeftSpinInsert(const Params& p) : params(p) {}
  T operator()(const T& obj) const override;

 private:
  Params params;
};

template <class T>
class RightSpinInsert : public SpinInsertion<T> {
 public:
  explicit RightSpinInsert(const Params& p) : params(p) {}
  T operator()(const T& obj) const override;

 private:
  Params params;
};

SpinInsertion<ZAM::LatticePropagator>* leftSpinProp(ZAM::XMLReader& xml, const std::string& path);
SpinInsertion<ZAM::LatticePropagator>* rightSpinProp(ZAM::XMLReader& xml,
                                                     const std::string& path);
SpinInsertion<ZAM::LatticeFermion>* leftSpinFerm(ZAM::XMLReader& xml, const std::string& path);

}  // namespace SimpleSpinInsertionEnv

}  // namespace Veltra

#endif

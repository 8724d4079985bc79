// The spin insertion "NONE": the result is a copy of its argument.
//
//  Params  no fields; reading consumes nothing; writeXML(xml, path) writes
//      the group path holding SpinInsertionType NONE.
//  SpinInsert<T>  T = LatticePropagator, LatticeFermion.
//  createProp, createFerm (xml, path)  the creation functions; they read
//      nothing.
//  registerAll()  the first call enters "NONE" in the propagator and then
//      the fermion spin-insertion factory and returns the AND of the two
//      answers; later calls return true.
#ifndef VELTRA_NO_SPIN_INSERTION_H
#define VELTRA_NO_SPIN_INSERTION_H

#include <string>

#include "core/param_record.h"
#include "meas/hadron/spin_insertion.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace NoSpinInsertionEnv {

extern const std::string name;
bool registerAll();

// Nothing to read; written as the group holding SpinInsertionType NONE.
struct Params {
  static const RecordLayout<Params>& layout();
};
VELTRA_RECORD_IO(Params)

template <class T>
class SpinInsert : public SpinInsertion<T> {
 public:
  explicit SpinInsert(const Params& p = Params()) : params(p) {}
  T operator()(const T& obj) const override { return obj; }

 private:
  Params params;
};

SpinInsertion<ZAM::LatticePropagator>* createProp(ZAM::XMLReader& xml, const std::string& path);
SpinInsertion<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml, const std::string& path);

}  // namespace NoSpinInsertionEnv

}  // namespace Veltra

#endif

// The EIGBNDSMDAGM measurement: the bounds of the spectrum of M^dag M of a
// four- or five-dimensional Wilson-type action on one gauge field, the
// lowest eigenvalue and (as the lowest of -M^dag M) the highest, each by
// the one-by-one Ritz driver; for a five-dimensional action also the
// profile of the lowest eigenvector over the fifth dimension, in total and
// per chirality. Nothing is stored.
//
// Entry:  <elem><Name>EIGBNDSMDAGM</Name><Frequency>1</Frequency>
//           <Ritz><RsdR/><RsdA/><RsdZero/><ProjApsiP/><Nmin/><MaxCG/>
//             <Nrenorm/></Ritz>[<usePV>false</usePV>]
//           <FermionAction>..</FermionAction>
//           <NamedObject><gauge_id/></NamedObject>[<xml_file/>]</elem>
// Output: <EigBndsMdagM> update_no, Input (Frequency, usePV, the action
//         as read, Ritz, NamedObject), LowestEv (EigSpecRitzCG), for five
//         dimensions EigenVectorProfile, EigenVectorProfilePlus (spins 0
//         and 1) and EigenVectorProfileMinus (spins 2 and 3), N5 values
//         each, and HighestEv (EigSpecRitzCG of -M^dag M)</EigBndsMdagM>.
//         A non-empty xml_file takes the block. No timing is printed.
//
// InlineEigBndsMdagMParams  the declared record of the entry, all of it
//     required but usePV (false unless exactly one) and xml_file (never
//     written back). Refused where read, with the record's message and
//     code 1: RsdR, RsdA or RsdZero below 0, infinite or NaN; Nmin below
//     1 (a start vector could come back unminimised) or above MaxCG (the
//     iteration limit would always end the run); Nrenorm below 1 (a modulo
//     by zero in the solver). A text exception while reading prints
//     "Caught Exception reading XML: " and the text; code 1.
// InlineEigBndsMdagM  the action is made from the fermion-action factory
//     when the measurement is made; an unknown key ends the job with
//     "InlineEigBndsMdagM: caught exception constructing fermact: " and the
//     text. The run (collective) fetches gauge_id ("EIGBNDSMDAGM: cast
//     error" for another type, "EIGBNDSMDAGM: error message: " and the
//     map's text for a missing id, code 1), creates the state and measures
//     the action's M^dag M (for five dimensions with usePV that of its
//     Pauli-Villars operator). An action neither four- nor
//     five-dimensional ends the job with "EIGBNDSMDAGM: no suitable cast
//     found".
// InlineEigBndsMdagMEnv::registerAll()  the key, once; later calls return
//     true.
#ifndef VELTRA_INLINE_EIGBNDS_H
#define VELTRA_INLINE_EIGBNDS_H

#include <string>

#include "actions/ferm/fermacts/fermact.h"
#include "core/handle.h"
#include "core/xml_group_reader.h"
#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineEigBndsMdagMEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineEigBndsMdagMEnv

struct InlineEigBndsMdagMParams {
  unsigned long frequency = 1;
  bool usePV = false;
  GroupXML_t fermact;
  struct RitzParams_t {
    ZAM::Real RsdR = ZAM::Real(0.0);
    ZAM::Real RsdA = ZAM::Real(0.0);
    ZAM::Real RsdZero = ZAM::Real(0.0);
    bool ProjApsiP = false;
    int Nmin = 0;
    int MaxCG = 0;
    int Nrenorm = 1;
    static const RecordLayout<RitzParams_t>& layout();
  } ritz;
  struct NamedObject_t {
    std::string gauge_id;
    static const RecordLayout<NamedObject_t>& layout();
  } named_obj;
  std::string xml_file;

  static const RecordLayout<InlineEigBndsMdagMParams>& layout();
};
VELTRA_RECORD_IO(InlineEigBndsMdagMParams)

class InlineEigBndsMdagM : public InlineMeasurement<InlineEigBndsMdagMParams> {
 public:
  static const MeasurementShape& shape();
  InlineEigBndsMdagM(ZAM::XMLReader& xml, const std::string& path);

 private:
  void compute(MeasurementRun& run) override;
  Handle<WilsonFermionAction> action;
};

}  // namespace Veltra

#endif

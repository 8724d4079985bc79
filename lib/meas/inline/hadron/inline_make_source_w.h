// The MAKE_SOURCE and MAKE_SOURCE_FERM measurements: a quark source built
// on a stored gauge field by the source construction its Source group
// names, stored as a LatticePropagator (MAKE_SOURCE) or a LatticeFermion
// (MAKE_SOURCE_FERM) for the propagator measurements.
//
// Entry:  <elem><Name>MAKE_SOURCE</Name><Frequency>1</Frequency>
//           <Param> a source header (PropSourceConst_t, versions 5 and 6)
//           </Param>
//           <NamedObject><gauge_id>..</gauge_id><source_id>..</source_id>
//           </NamedObject>[<xml_file>..</xml_file>]</elem>
// Output: <make_source> update_no, ProgramInfo, RNG (the seed saved before
//         the source was made), Input (Param in version 6, NamedObject),
//         Config_info (the gauge field's record XML), Observables,
//         Source_correlator/source_corr (the time-slice norms along
//         direction 3) </make_source>; with a non-empty xml_file that block
//         goes to the file and the main output holds update_no and xml_file.
// Stored:  file XML <make_source><id>0</id></make_source>; record XML
//         <MakeSource> PropSource (version 6), RNG/Seed, Config_info
//         </MakeSource>.
//
// MakeSourceMeasParams(xml, path, record)  collective: Frequency
//     (readFrequency), Param, NamedObject/gauge_id and source_id, xml_file
//     when present. A text exception prints record, ": Caught Exception
//     reading XML: " and the text and ends the job through ZAM::fatal (the
//     header reader ends it itself on a version it does not take).
// writeInput(xml, path)  the group path holding Param and NamedObject.
// InlineMakeSourceParams(xml, path), InlineMakeSourceFermParams(xml, path)
//     the records of the two measurements ("InlineMakeSourceParams",
//     "InlineMakeSourceFermParams"); read(xml, path, p) and write(xml, path,
//     p) of the fermion record, write(xml, path) of the propagator one.
// InlineMakeSource / InlineMakeSourceFerm::operator()(update_no, xml)
//     collective. Failures, each printed after the key and ending the job
//     through ZAM::fatal: the gauge fetch (": map call failed: " text, ":
//     caught dynamic cast error"), the source construction (": Caught
//     Exception creating source: " text, after the factory's listing for a key
//     it does not hold), the store (": error message: " text, for example a
//     source_id already stored; ": dynamic cast error").
// InlineMakeSourceEnv / InlineMakeSourceFermEnv::registerAll()  the source
//     constructions, then the key, once.
#ifndef VELTRA_INLINE_MAKE_SOURCE_W_H
#define VELTRA_INLINE_MAKE_SOURCE_W_H

#include <string>

#include "io/qprop_io.h"
#include "meas/inline/measurement_frame.h"

namespace Veltra {

namespace InlineMakeSourceEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineMakeSourceEnv

namespace InlineMakeSourceFermEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineMakeSourceFermEnv

struct MakeSourceMeasParams {
  unsigned long frequency = 0;
  PropSourceConst_t param;
  struct NamedObject_t {
    std::string gauge_id;
    std::string source_id;
  } named_obj;
  std::string xml_file;

  void writeInput(ZAM::XMLWriter& xml, const std::string& path) const;

 protected:
  MakeSourceMeasParams() {}
  MakeSourceMeasParams(ZAM::XMLReader& xml_in, const std::string& path, const char* record);
};

void read(ZAM::XMLReader& xml, const std::string& path, MakeSourceMeasParams::NamedObject_t& n);
void write(ZAM::XMLWriter& xml, const std::string& path,
           const MakeSourceMeasParams::NamedObject_t& n);

struct InlineMakeSourceParams : MakeSourceMeasParams {
  InlineMakeSourceParams() {}
  InlineMakeSourceParams(ZAM::XMLReader& xml_in, const std::string& path);
  void write(ZAM::XMLWriter& xml, const std::string& path) const { writeInput(xml, path); }
};

struct InlineMakeSourceFermParams : MakeSourceMeasParams {
  InlineMakeSourceFermParams() {}
  InlineMakeSourceFermParams(ZAM::XMLReader& xml_in, const std::string& path);
};

void read(ZAM::XMLReader& xml, const std::string& path, InlineMakeSourceFermParams& p);
void write(ZAM::XMLWriter& xml, const std::string& path, const InlineMakeSourceFermParams& p);

class InlineMakeSource : public InlineMeasurementOf<InlineMakeSourceParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

class InlineMakeSourceFerm : public InlineMeasurementOf<InlineMakeSourceFermParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace Veltra

#endif

// The QPROPADD measurement: the sum of two stored propagators, stored under
// a new id with the file and record XML of the first.
//
// Entry:  <elem><Name>QPROPADD</Name><Frequency>1</Frequency>
//           <NamedObject><propA/><propB/><propApB/></NamedObject></elem>
// Output: <qpropadd> update_no, Input (NamedObject) </qpropadd>; no
//         xml_file, no gauge field.
// Stored:  propApB = propA + propB, site by site, with propA's file XML and
//         record XML unchanged. The two inputs are not changed.
//
// InlineQpropAddParams(xml, path)  collective: Frequency (readFrequency),
//     NamedObject (propA, propB, propApB). A text exception prints
//     "InlineQpropAddParams: Caught Exception reading XML: " and the text
//     and ends the job through ZAM::fatal. write(xml, path) writes the Input
//     group.
// InlineQpropAdd::operator()(update_no, xml)  collective. After the key
//     "QPROPADD", each ending the job through ZAM::fatal: ": error extracting
//     source_header: " and the text when propA or propB is not stored;
//     ": caught dynamic cast error" when either holds another type (nothing
//     is stored in both cases); ": error storing the sum: " and the text
//     when propApB cannot be stored (for example an id already stored,
//     whose entry stays as it was); ": dynamic cast error" for a cast
//     failure there.
// InlineQpropAddEnv::registerAll()  the key, once.
#ifndef VELTRA_INLINE_QPROPADD_W_H
#define VELTRA_INLINE_QPROPADD_W_H

#include <string>

#include "meas/inline/measurement_frame.h"

namespace Veltra {

namespace InlineQpropAddEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineQpropAddEnv

struct InlineQpropAddParams {
  InlineQpropAddParams() {}
  InlineQpropAddParams(ZAM::XMLReader& xml_in, const std::string& path);
  void write(ZAM::XMLWriter& xml, const std::string& path) const;

  unsigned long frequency = 0;
  struct NamedObject_t {
    std::string propA;
    std::string propB;
    std::string propApB;
  } named_obj;
};

void read(ZAM::XMLReader& xml, const std::string& path, InlineQpropAddParams::NamedObject_t& n);
void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlineQpropAddParams::NamedObject_t& n);

class InlineQpropAdd : public InlineMeasurementOf<InlineQpropAddParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace Veltra

#endif

// The QPROPADD measurement: the sum of two stored propagators, stored under
// a new id with the file and record XML of the first.
//
// Entry:  <elem><Name>QPROPADD</Name>[<Frequency>1</Frequency>]
//           <NamedObject><propA/><propB/><propApB/></NamedObject></elem>
// Output: <qpropadd> update_no, Input (NamedObject) </qpropadd>; no
//         xml_file, no gauge field.
// Stored:  propApB = propA + propB, site by site, with propA's file XML and
//         record XML unchanged. The two inputs are not changed.
//
// InlineQpropAddParams  the declared record of the entry: NamedObject
//     (propA, propB, propApB, all required). A text exception while reading
//     prints "InlineQpropAddParams: Caught Exception reading XML: " and the
//     text and ends the job through ZAM::fatal.
// InlineQpropAdd  the run, collective. After the key "QPROPADD", each
//     ending the job through ZAM::fatal: ": error extracting
//     source_header: " and the text when propA or propB is not stored;
//     ": caught dynamic cast error" when either holds another type (nothing
//     is stored in both cases); ": error storing the sum: " and the text
//     when propApB cannot be stored (for example an id already stored,
//     whose entry stays as it was); ": dynamic cast error" for a cast
//     failure there. Ends with "QpropAdd ran successfully" alone.
// InlineQpropAddEnv::registerAll()  the key, once; later calls return
//     true.
#ifndef VELTRA_INLINE_QPROPADD_W_H
#define VELTRA_INLINE_QPROPADD_W_H

#include <string>

#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineQpropAddEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineQpropAddEnv

struct InlineQpropAddParams {
  struct NamedObject_t {
    std::string propA;
    std::string propB;
    std::string propApB;
    static const RecordLayout<NamedObject_t>& layout();
  } named_obj;

  static const RecordLayout<InlineQpropAddParams>& layout();
};
VELTRA_RECORD_IO(InlineQpropAddParams)

class InlineQpropAdd : public InlineMeasurement<InlineQpropAddParams> {
 public:
  static const MeasurementShape& shape();
  InlineQpropAdd(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif

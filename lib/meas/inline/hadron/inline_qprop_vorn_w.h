// The QPROPVORN measurement: a propagator lattice record file copied into
// a new file in another volume format, with its file and record XML.
//
// Entry:  <elem><Name>QPROPVORN</Name>[<Frequency>1</Frequency>]
//           <Param><version>1</version><nrow>..</nrow></Param>
//           <Prop><prop_in_file/><prop_out_file/>
//             <prop_out_volfmt>SINGLEFILE|MULTIFILE|PARTFILE</prop_out_volfmt>
//           </Prop></elem>
// Output: <qpropvorn> update_no, ProgramInfo, Input (Param, Prop),
//         Trelvo_propagator (File_xml, Record_xml: the two documents of the
//         input), Prop_correlator (prop_corr, along direction 3)
//         </qpropvorn>; no xml_file.
// The output file holds the input's file XML and one record with the
// input's record XML and the propagator in double precision (a single-
// precision input is converted when read). nrow is read and written back
// only; the lattice is the run's.
//
// InlineQpropVORNParams  the declared record of the entry: Param (version
//     1 only: otherwise "Input parameter version N unsupported." and code 1;
//     nrow) and Prop, all required. A text exception while reading prints
//     "InlineQpropVORNParams: Caught Exception reading XML: " and the text
//     and ends the job through ZAM::fatal.
// InlineQpropVORN  the run, collective. Before anything is read, the input
//     is noted as read and prop_out_file is refused as a writer's file is
//     (checkFileToWrite, init/run_files.h: the run's input, output or a
//     file it has read, or the product of an earlier measurement, code 1);
//     a conversion in place may rewrite an earlier measurement's product
//     (checkFileToRewrite). The input is read completely
//     before the output is made. When prop_out_file names the input (the
//     same name, or the same file as the primary node sees it), the output
//     is written under the temporary name prop_out_file + ".qpropvorn-tmp"
//     (the record layer's per-node names for several files) and renamed
//     over the input only once it is complete, so a write that fails never
//     loses the only copy; a rename that fails ends the job with
//     "QPROPVORN: could not rename OLD to NEW" and code 1. File failures
//     are those of the record files. Ends with "QpropVORN ran successfully"
//     alone.
// InlineQpropVORNEnv::registerAll()  the key, once; later calls return
//     true.
#ifndef VELTRA_INLINE_QPROP_VORN_W_H
#define VELTRA_INLINE_QPROP_VORN_W_H

#include <string>

#include "meas/inline/inline_measurement.h"
#include "zam_multi.h"
#include "zam_vornio.h"

namespace Veltra {

namespace InlineQpropVORNEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineQpropVORNEnv

struct InlineQpropVORNParams {
  struct Param_t {
    ZAM::multi1d<int> nrow;
    static const RecordLayout<Param_t>& layout();
  } param;
  struct Prop_t {
    std::string prop_in_file;
    std::string prop_out_file;
    ZAM::ZAM_volfmt_t prop_out_volfmt = ZAM::ZAM_SINGLEFILE;
    static const RecordLayout<Prop_t>& layout();
  } prop;

  static const RecordLayout<InlineQpropVORNParams>& layout();
};
VELTRA_RECORD_IO(InlineQpropVORNParams)

class InlineQpropVORN : public InlineMeasurement<InlineQpropVORNParams> {
 public:
  static const MeasurementShape& shape();
  InlineQpropVORN(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif

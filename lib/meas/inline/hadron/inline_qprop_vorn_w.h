// The QPROPVORN measurement: a propagator lattice record file copied into
// a new file in another volume format, with its file and record XML.
//
// Entry:  <elem><Name>QPROPVORN</Name><Frequency>1</Frequency>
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
// InlineQpropVORNParams(xml, path)  collective: Frequency (readFrequency),
//     Param (version 1 only: otherwise "Input parameter version N
//     unsupported." and code 1; nrow), Prop. A text exception prints
//     "InlineQpropVORNParams: Caught Exception reading XML: " and the text
//     and ends the job through ZAM::fatal. write(xml, path) writes the Input
//     group.
// InlineQpropVORN::operator()(update_no, xml)  collective. The input is
//     read completely before the output is made. When prop_out_file names
//     the input (the same name, or the same file as the primary node sees
//     it), the output is written under the temporary name
//     prop_out_file + ".qpropvorn-tmp" (the record layer's per-node names
//     for several files) and renamed over the input only once it is
//     complete, so a write that fails never loses the only copy; a rename
//     that fails ends the job with "QPROPVORN: could not rename OLD to NEW"
//     and code 1. File failures are those of the record files.
// InlineQpropVORNEnv::registerAll()  the key, once.
#ifndef VELTRA_INLINE_QPROP_VORN_W_H
#define VELTRA_INLINE_QPROP_VORN_W_H

#include <string>

#include "meas/inline/measurement_frame.h"
#include "zam_multi.h"
#include "zam_vornio.h"

namespace Veltra {

namespace InlineQpropVORNEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineQpropVORNEnv

struct InlineQpropVORNParams {
  InlineQpropVORNParams() {}
  InlineQpropVORNParams(ZAM::XMLReader& xml_in, const std::string& path);
  void write(ZAM::XMLWriter& xml, const std::string& path) const;

  unsigned long frequency = 0;
  struct Param_t {
    ZAM::multi1d<int> nrow;
  } param;
  struct Prop_t {
    std::string prop_in_file;
    std::string prop_out_file;
    ZAM::ZAM_volfmt_t prop_out_volfmt = ZAM::ZAM_SINGLEFILE;
  } prop;
};

void read(ZAM::XMLReader& xml, const std::string& path, InlineQpropVORNParams::Param_t& p);
void write(ZAM::XMLWriter& xml, const std::string& path, const InlineQpropVORNParams::Param_t& p);
void read(ZAM::XMLReader& xml, const std::string& path, InlineQpropVORNParams::Prop_t& p);
void write(ZAM::XMLWriter& xml, const std::string& path, const InlineQpropVORNParams::Prop_t& p);

class InlineQpropVORN : public InlineMeasurementOf<InlineQpropVORNParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace Veltra

#endif

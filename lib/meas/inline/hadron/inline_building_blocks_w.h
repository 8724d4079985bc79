// The BUILDING_BLOCKS measurement: building-block files (meas/hadron/
// building_blocks_w.h) of one stored forward propagator and each stored
// backward (sequential) propagator in turn, a text summary of the run and
// a result block.
//
// Entry:  <elem><Name>BUILDING_BLOCKS</Name>[<Frequency>1</Frequency>]
//           <Param><version>1..5</version><links_max/><mom2_max/>
//             [<use_sink_offset/>] (2..5) [<canonical/>] (3..5)
//             [<time_reverse/><translate/>] (5) [<FermState/>] (4, 5)
//           </Param>
//           <BuildingBlocks><OutFileName/><GaugeId/><FrwdPropId/>
//             <BkwdProps><elem><BkwdPropId/><BkwdPropG5Format/>
//               <GammaInsertion/><Flavor/><BBFileNamePattern/></elem>...
//             </BkwdProps></BuildingBlocks>[<xml_file/>]</elem>
// Output: <ExampleBuildingBlocks> update_no, ProgramInfo, Output_version
//         (2), Input, Config_info, Observables (ave_plaq,
//         ave_spacelike_plaq, ave_timelike_plaq, ave_link_trace),
//         ForwardProp, SequentialSource (an elem per backward propagator:
//         loop_ctr, BackwardProp, seq_src, gamma_insertion, flavor,
//         t_source, t_sink, sink_mom) </ExampleBuildingBlocks>; with
//         xml_file the block goes to that file and the main output holds
//         update_no and xml_file.
// Files:  OutFileName, the text summary; per backward propagator one
//         building-block file per canonical momentum, named by
//         BBFileNamePattern (building_block_file_names.h).
//
// InlineBuildingBlocksParams  the declared record of the entry; links_max
//     must lie in 0..5 and mom2_max in 0 .. the Brillouin zone's largest
//     (else the parameter check's message, code 1); Param is written back
//     as version 5 with every member, use_sink_offset included. A text
//     exception while reading prints "InlineBuildingBlocksParams: Caught
//     Exception reading XML: " and the text (code 1); a version outside
//     1..5 "BUILDING_BLOCKS: input parameter version N unsupported.".
// InlineBuildingBlocks  the run, collective. A BkwdPropG5Format other than
//     G5_B, B_G5 and G5_B_G5 uses that backward propagator as stored, after
//     one line for the measurement on the error stream: "BUILDING_BLOCKS:
//     warning: BkwdPropG5Format "X" (BkwdProps[i]), ... is none of G5_B,
//     B_G5, G5_B_G5: used as stored". Ends the job (code 1) after
//     "BUILDING_BLOCKS" with ": caught dynamic cast error" / ": map call
//     failed: " (gauge field, fermion state), ": forward prop: error
//     message: " and ": backward prop: error message: " (propagators and
//     their headers), ": invalid flavor tag = F, should be one of
//     U,D,S,C,T,B", ": " and the refusal of a file-name pattern; and with
//     "InlineBuildingBlocks: Gamma insertion out of bounds: G".
// AllLinkPatterns  the link pattern that writes and extends every path.
// InlineBuildingBlocksEnv::registerAll()  the fermion states, then the key,
//     once; later calls return true.
#ifndef VELTRA_INLINE_BUILDING_BLOCKS_W_H
#define VELTRA_INLINE_BUILDING_BLOCKS_W_H

#include <string>

#include "core/xml_group_reader.h"
#include "meas/inline/hadron/building_blocks_meas_frame.h"
#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineBuildingBlocksEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineBuildingBlocksEnv

void AllLinkPatterns(bool& write_path, bool& extend_path, ZAM::multi1d<unsigned short>& path);

struct InlineBuildingBlocksParams {
  InlineBuildingBlocksParams();

  struct Param_t {
    Param_t();
    int links_max = 0;
    int mom2_max = 0;
    bool use_sink_offset = false;
    bool canonical = false;
    bool time_reverse = false;
    bool translate = false;
    GroupXML_t cfs;
    static const RecordLayout<Param_t>& layout();
  } param;

  struct NamedObject_t {
    std::string BkwdPropId;
    std::string BkwdPropG5Format;
    int GammaInsertion = 0;
    std::string Flavor;
    std::string BBFileNamePattern;
    static const RecordLayout<NamedObject_t>& layout();
  };

  struct BB_out_t {
    std::string OutFileName;
    std::string GaugeId;
    std::string FrwdPropId;
    ZAM::multi1d<NamedObject_t> BkwdProps;
    static const RecordLayout<BB_out_t>& layout();
  } bb;

  std::string xml_file;

  static const RecordLayout<InlineBuildingBlocksParams>& layout();
};
VELTRA_RECORD_IO(InlineBuildingBlocksParams::Param_t)
VELTRA_RECORD_IO(InlineBuildingBlocksParams::NamedObject_t)
VELTRA_RECORD_IO(InlineBuildingBlocksParams::BB_out_t)
VELTRA_RECORD_IO(InlineBuildingBlocksParams)

class InlineBuildingBlocks : public InlineMeasurement<InlineBuildingBlocksParams> {
 public:
  static const MeasurementShape& shape();
  InlineBuildingBlocks(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif

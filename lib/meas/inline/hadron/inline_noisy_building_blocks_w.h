// The NOISY_BUILDING_BLOCKS measurement: the building blocks (meas/hadron/
// building_blocks_w.h) of one stored forward propagator with one stored
// noise source in the backward role, on the frame of BUILDING_BLOCKS
// (building_blocks_meas_frame.h): momentum sets centred on zero, the
// source slice taken as 0, no translation.
//
// Entry:  <elem><Name>NOISY_BUILDING_BLOCKS</Name>[<Frequency>1</Frequency>]
//           <Param><version>1..5</version><links_max/><mom2_max/>
//             [<use_sink_offset/>] (4, 5) [<canonical/>] (3..5)
//             [<time_reverse/>] (5) [<FermState/>] (4, 5)
//           </Param>
//           <BuildingBlocks><OutFileName/><GaugeId/><FrwdPropId/>
//             <NoisySrcId/><GammaInsertion/><Flavor/><BBFileNamePattern/>
//           </BuildingBlocks>[<xml_file/>]</elem>
// Output: <ExampleBuildingBlocks> update_no, ProgramInfo, Output_version
//         (2), Input, Config_info, Observables, ForwardProp, NoisySource
//         (NoisySrcId, NoisySrcXML, NoisySrcRecordXML, NoisySrcCheck)
//         </ExampleBuildingBlocks>; with xml_file the block goes to that
//         file and the main output holds update_no and xml_file.
// Files:  OutFileName, the text summary; one building-block file per
//         canonical momentum, named by BBFileNamePattern; each footer
//         carries the noise source's SourceType, the zero sink momentum
//         and the time range 0..Nt-1 along the source's j_decay.
//
// InlineNoisyBuildingBlocksParams  the declared record of the entry;
//     links_max must lie in 0..5 and mom2_max in 0 .. the Brillouin zone's
//     largest (the parameter check's message, code 1); Param is written back as
//     version 5 with links_max, mom2_max, use_sink_offset, canonical,
//     time_reverse and the FermState group. A text exception while reading
//     prints "InlineNoisyBuildingBlocksParams: Caught Exception reading
//     XML: " and the text; a version outside 1..5 "NOISY_BUILDING_BLOCKS:
//     input parameter version N unsupported." (code 1).
// InlineNoisyBuildingBlocks  the run, collective. Ends the job (code 1)
//     after "NOISY_BUILDING_BLOCKS" with ": caught dynamic cast error" /
//     ": map call failed: " (gauge field, fermion state), ": forward prop:
//     error message: " and ": noisy source: error message: " (a noise
//     source without a MakeSource record: "No appropriate header found"),
//     ": invalid flavor tag = F, should be one of U,D,S,C,T,B", ": " and
//     the refusal of a file-name pattern; and with "InlineNoisyBuilding
//     Blocks: Gamma insertion out of bounds: G".
// AllNoisyLinkPatterns  the link pattern that writes and extends every
//     path.
// InlineNoisyBuildingBlocksEnv::registerAll()  the key, once; later calls
//     return true (the fermion states come with BUILDING_BLOCKS).
#ifndef VELTRA_INLINE_NOISY_BUILDING_BLOCKS_W_H
#define VELTRA_INLINE_NOISY_BUILDING_BLOCKS_W_H

#include <string>

#include "core/xml_group_reader.h"
#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineNoisyBuildingBlocksEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineNoisyBuildingBlocksEnv

void AllNoisyLinkPatterns(bool& write_path, bool& extend_path,
                          ZAM::multi1d<unsigned short>& path);

struct InlineNoisyBuildingBlocksParams {
  struct Param_t {
    Param_t();
    int links_max = 0;
    int mom2_max = 0;
    bool use_sink_offset = false;  // read; the momentum sets are centred on zero whatever it says
    bool canonical = false;
    bool time_reverse = false;
    GroupXML_t cfs;
    static const RecordLayout<Param_t>& layout();
  } param;

  struct BB_out_t {
    std::string OutFileName;
    std::string GaugeId;
    std::string FrwdPropId;
    std::string NoisySrcId;
    int GammaInsertion = 0;
    std::string Flavor;
    std::string BBFileNamePattern;
    static const RecordLayout<BB_out_t>& layout();
  } bb;

  std::string xml_file;

  static const RecordLayout<InlineNoisyBuildingBlocksParams>& layout();
};
VELTRA_RECORD_IO(InlineNoisyBuildingBlocksParams::Param_t)
VELTRA_RECORD_IO(InlineNoisyBuildingBlocksParams::BB_out_t)
VELTRA_RECORD_IO(InlineNoisyBuildingBlocksParams)

class InlineNoisyBuildingBlocks : public InlineMeasurement<InlineNoisyBuildingBlocksParams> {
 public:
  static const MeasurementShape& shape();
  InlineNoisyBuildingBlocks(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif

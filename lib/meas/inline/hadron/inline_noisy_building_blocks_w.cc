// The NOISY_BUILDING_BLOCKS measurement (see inline_noisy_building_blocks_w.h).
#include "meas/inline/hadron/inline_noisy_building_blocks_w.h"

#include "actions/ferm/fermstates/ferm_createstate_aggregate.h"
#include "io/qprop_io.h"
#include "meas/hadron/building_blocks_w.h"
#include "meas/inline/hadron/building_blocks_meas_frame.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineNoisyBuildingBlocksEnv {
// Combines a stored forward propagator with a stored noise source along gauge link paths, with
// output files named from a pattern. compute() opens a text summary first and hands it to the
// helpers that fetch the links and the forward propagator, so the summary shows how far a run got.
// The noise source's header supplies the decay direction, which must be known before the momentum
// phases, file names and time range can be made. All of this meets in one BuildingBlocks call.
const std::string name = "NOISY_BUILDING_BLOCKS";
bool registerAll() { return registerMeasurement<InlineNoisyBuildingBlocks>(name, {}); }
}  // namespace InlineNoisyBuildingBlocksEnv

// Passed to BuildingBlocks as its choice of link paths. Both flags are set true whatever the
// pattern, which is why the last argument has no name; no path is dropped here, and links_max is
// left to bound the path length.
void AllNoisyLinkPatterns(bool& write_path, bool& extend_path, ZAM::multi1d<unsigned short>&) {
  write_path = true;
  extend_path = true;
}

// The same null group that the layout gives for a missing FermState, so a default-made Param_t and
// one read from an entry without the group agree.
InlineNoisyBuildingBlocksParams::Param_t::Param_t() : cfs(CreateFermStateEnv::nullXMLGroup()) {}

// Each since() applies to the member before it: a version 3 entry may set canonical, while
// use_sink_offset, time_reverse and FermState keep their defaults. The lower limit on links_max
// matters because compute() casts it to unsigned short, where -1 would become 65535.
const RecordLayout<InlineNoisyBuildingBlocksParams::Param_t>&
InlineNoisyBuildingBlocksParams::Param_t::layout() {
  using P = Param_t;
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineNoisyBuildingBlocksParams::Param_t")
          .version(Versions{{1, 2, 3, 4, 5}, 5}.refusal(
              "NOISY_BUILDING_BLOCKS: input parameter version "))
          .member("links_max", &P::links_max)
          .check(checks::inRange(0, kBuildingBlocksMaxLinks))
          .member("mom2_max", &P::mom2_max)
          .check(mom2MaxInsideTheZone())
          .optional("use_sink_offset", &P::use_sink_offset, false)
          .since(4)
          .optional("canonical", &P::canonical, false)
          .since(3)
          .optional("time_reverse", &P::time_reverse, false)
          .since(5)
          .optionalGroup("FermState", &P::cfs, "Name", CreateFermStateEnv::nullXMLGroup)
          .since(4);
  return l;
}

// No member is optional. GammaInsertion and Flavor are read here without a range check; compute()
// tests them before the calculation starts.
const RecordLayout<InlineNoisyBuildingBlocksParams::BB_out_t>&
InlineNoisyBuildingBlocksParams::BB_out_t::layout() {
  using B = BB_out_t;
  static const RecordLayout<B> l =
      RecordLayout<B>("InlineNoisyBuildingBlocksParams::BB_out_t")
          .member("OutFileName", &B::OutFileName)
          .member("GaugeId", &B::GaugeId)
          .member("FrwdPropId", &B::FrwdPropId)
          .member("NoisySrcId", &B::NoisySrcId)
          .member("GammaInsertion", &B::GammaInsertion)
          .member("Flavor", &B::Flavor)
          .member("BBFileNamePattern", &B::BBFileNamePattern);
  return l;
}

const RecordLayout<InlineNoisyBuildingBlocksParams>& InlineNoisyBuildingBlocksParams::layout() {
  using P = InlineNoisyBuildingBlocksParams;
  static const RecordLayout<P> l = RecordLayout<P>("InlineNoisyBuildingBlocksParams")
                                       .member("Param", &P::param)
                                       .member("BuildingBlocks", &P::bb)
                                       .optional("xml_file", &P::xml_file);
  return l;
}

const MeasurementShape& InlineNoisyBuildingBlocks::shape() {
  static const MeasurementShape s =
      MeasurementShape::of(InlineNoisyBuildingBlocksEnv::name, "ExampleBuildingBlocks")
          .ownFile()
          .readPrefix("InlineNoisyBuildingBlocksParams: ");
  return s;
}

namespace {

const GuardWords kNoisyWords = {": caught dynamic cast error", ": noisy source: error message: "};

void writeSummaryHeader(ZAM::TextWriter& text, const InlineNoisyBuildingBlocksParams& p) {
  writeSummaryLattice(text, p.bb.FrwdPropId);
  summaryLine(text, "Noisy Source", p.bb.NoisySrcId);
  summaryLine(text, "Gamma Insertion", p.bb.GammaInsertion);
  summaryLine(text, "Flavor", p.bb.Flavor);
  summaryLine(text, "Building Blocks", p.bb.BBFileNamePattern);
  writeSummaryLimits(text, p.param.links_max, p.param.mom2_max, p.param.canonical,
                     p.param.time_reverse);
  summaryLine(text, "Text Output File Name", p.bb.OutFileName);
  text << "\n";
}

}  // namespace

void InlineNoisyBuildingBlocks::compute(MeasurementRun& run) {
  const std::string& key = run.key();
  ZAM::XMLWriter& xml = run.xml();
  printRunTitle("ExampleBuildingBlocks");

  ZAM::TextWriter text;
  startSummary(run, text, params.bb.OutFileName,
               [&](ZAM::TextWriter& t) { writeSummaryHeader(t, params); });

  run.writeProgramInfo();
  run.writeOutputVersion(2);

  const ZAM::multi1d<ZAM::LatticeColorMatrix> U =
      stateLinks(run, text, params.bb.GaugeId, params.param.cfs, false);

  run.writeInput();
  run.writeConfigInfo();
  writeBlockObservables(xml, text, U);

  StoredProp F;
  VeltraProp_t prop_header;
  PropSourceConst_t forward_source;
  fetchBlockForwardProp(run, text, params.bb.FrwdPropId, F, prop_header, forward_source);

  // The noise source and its header, which gives the decay direction and
  // the footer's name.
  const std::string& noisy_id = params.bb.NoisySrcId;
  ZARIR::cout << "Attempt to parse noisy source" << std::endl;
  text << "parsing noisy source " << noisy_id << " ... " << "\n";
  text.flush();
  StoredProp S;
  PropSourceConst_t noise_header;
  // -1 is no direction. The guarded block either replaces it with a checked one or ends the job,
  // so it is a valid index for lattSize below.
  int j_decay = -1;
  run.guarded(kNoisyWords, [&] {
    fetchStoredProp(noisy_id, S);
    // An object whose record has another root, such as a solved propagator, is turned away here
    // with a plain text.
    if (S.record_xml.count("/MakeSource") == 0) throw std::string("No appropriate header found");
    read(S.record_xml, "/MakeSource/PropSource", noise_header);
    j_decay = checkedDecayDir(noise_header.j_decay);
  });
  // Only slice 0 goes to the text summary; the XML group below is given the whole array.
  const ZAM::multi1d<ZAM::Real> norms = timeSliceNorms(S.field, 3);
  text << "noisy source check = " << toDouble(norms[0]) << "\n";
  text.flush();
  static const char* const names_of_group[4] = {"NoisySrcId", "NoisySrcXML", "NoisySrcRecordXML",
                                                "NoisySrcCheck"};
  writeStoredPropGroup(xml, "NoisySource", names_of_group, noisy_id, S, norms);
  ZARIR::cout << "Noisy source successfully parsed" << std::endl;
  text << "finished parsing noisy source " << noisy_id << "\n";
  text.flush();

  const int gamma = params.bb.GammaInsertion;
  // Sixteen products of the four gamma matrices exist, numbered 0 to 15, so 16 is already refused.
  if (gamma < 0 || gamma > 15)
    ZAM::fatal("InlineNoisyBuildingBlocks: Gamma insertion out of bounds: ", gamma);

  // The noise source as stored takes the backward role.
  ZAM::multi1d<ZAM::LatticePropagator> bkwd(1);
  bkwd[0] = S.field;

  ZAM::multi1d<int> origin(4), zero_mom(3);
  origin = 0;
  zero_mom = 0;
  // The two differ only in the flag before j_decay: phases gets false, canon the entry's
  // canonical. File names are taken from canon, so canonical bears on how the output is named, and
  // the two objects are built alike when it is false.
  const SftMom phases(params.param.mom2_max, origin, zero_mom, false, j_decay);
  const SftMom canon(params.param.mom2_max, origin, zero_mom, params.param.canonical, j_decay);
  const ZAM::multi2d<std::string> names = fileNameRow(key, params.bb.BBFileNamePattern, canon);
  const int flavor = checkedFlavorCode(key, params.bb.Flavor);

  text << "calculating building blocks" << "\n";
  text.flush();
  ZARIR::cout << "calculating building blocks" << std::endl;
  ZAM::multi1d<int> gammas(1), flavors(1);
  gammas[0] = gamma;
  flavors[0] = flavor;
  // For an extent of 64 the call below gets 0 and 63, the first and last slice along the decay
  // direction.
  const int nt = ZAM::Layout::lattSize()[j_decay];
  ZAM::StopWatch bb_timer;
  bb_timer.start();
  BuildingBlocks(bkwd, F.field, U, gammas, flavors,
                 static_cast<unsigned short>(params.param.links_max), AllNoisyLinkPatterns, phases,
                 canon, names, 0, static_cast<short>(nt - 1), 0, noise_header.source.id, zero_mom,
                 static_cast<short>(j_decay), params.param.time_reverse, false);
  bb_timer.stop();
  text << "finished calculating building blocks" << "\n";
  text.flush();
  ZARIR::cout << "finished calculating building blocks, time= " << bb_timer.getTimeInSeconds()
              << " secs" << std::endl;
  // Written last, so a summary without this word comes from a run that stopped early.
  text << "\n" << "FINISHED" << "\n" << "\n";
  text.close();
}

}  // namespace Veltra

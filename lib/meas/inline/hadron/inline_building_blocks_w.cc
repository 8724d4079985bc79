// The BUILDING_BLOCKS measurement (see inline_building_blocks_w.h).
#include "meas/inline/hadron/inline_building_blocks_w.h"

#include "actions/ferm/fermstates/ferm_createstate_aggregate.h"
#include "io/qprop_io.h"
#include "io/seqprop_io.h"
#include "meas/hadron/building_blocks_w.h"
#include "meas/inline/hadron/building_blocks_meas_frame.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineBuildingBlocksEnv {
// Computes building blocks for one forward propagator with a list of backward propagators, on
// gauge links taken through a fermion state. Progress goes to three places in step: the XML
// output, a text summary and the console. The links, the forward propagator and its source
// position are prepared once. Each pass of the loop then fetches a backward propagator, applies
// the requested gamma5 format, builds phases and file names from its sink momentum and calls
// BuildingBlocks. Later passes do not depend on earlier ones, but a fatal error in one ends the
// whole job.
const std::string name = "BUILDING_BLOCKS";
// The fermion states are registered along with the measurement because its own input can name one
// in the FermState group.
bool registerAll() {
  return registerMeasurement<InlineBuildingBlocks>(name, {CreateFermStateEnv::registerAll});
}
}  // namespace InlineBuildingBlocksEnv

// Callback that BuildingBlocks asks about link paths. It answers yes to both questions and ignores
// the pattern, so no path is dropped here and links_max is what bounds their length.
void AllLinkPatterns(bool& write_path, bool& extend_path, ZAM::multi1d<unsigned short>&) {
  write_path = true;
  extend_path = true;
}

InlineBuildingBlocksParams::InlineBuildingBlocksParams() = default;
// Starts with the null group, the same default the layout uses when an entry has no FermState.
InlineBuildingBlocksParams::Param_t::Param_t() : cfs(CreateFermStateEnv::nullXMLGroup()) {}

const RecordLayout<InlineBuildingBlocksParams::Param_t>&
InlineBuildingBlocksParams::Param_t::layout() {
  using P = Param_t;
  // Each check and since applies to the member declared just before it. A version 3 entry, for
  // example, can set use_sink_offset and canonical, while time_reverse, translate and FermState
  // belong to later versions and keep their defaults. The echo is written as version 5, so a new
  // member needs a new version and a since of its own.
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineBuildingBlocksParams::Param_t")
          .version(Versions{{1, 2, 3, 4, 5}, 5}.refusal("BUILDING_BLOCKS: input parameter version "))
          .member("links_max", &P::links_max)
          .check(checks::inRange(0, kBuildingBlocksMaxLinks))
          .member("mom2_max", &P::mom2_max)
          .check(mom2MaxInsideTheZone())
          .optional("use_sink_offset", &P::use_sink_offset, false)
          .since(2)
          .optional("canonical", &P::canonical, false)
          .since(3)
          .optional("time_reverse", &P::time_reverse, false)
          .since(5)
          .optional("translate", &P::translate, false)
          .since(5)
          .optionalGroup("FermState", &P::cfs, "Name", CreateFermStateEnv::nullXMLGroup)
          .since(4);
  return l;
}

const RecordLayout<InlineBuildingBlocksParams::NamedObject_t>&
InlineBuildingBlocksParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  // GammaInsertion, BkwdPropG5Format and Flavor are accepted here as they come. Their values are
  // examined in compute: a bad gamma number is fatal, while an unlisted format only gives a
  // warning.
  static const RecordLayout<N> l = RecordLayout<N>("InlineBuildingBlocksParams::NamedObject_t")
                                       .member("BkwdPropId", &N::BkwdPropId)
                                       .member("BkwdPropG5Format", &N::BkwdPropG5Format)
                                       .member("GammaInsertion", &N::GammaInsertion)
                                       .member("Flavor", &N::Flavor)
                                       .member("BBFileNamePattern", &N::BBFileNamePattern);
  return l;
}

const RecordLayout<InlineBuildingBlocksParams::BB_out_t>&
InlineBuildingBlocksParams::BB_out_t::layout() {
  using B = BB_out_t;
  static const RecordLayout<B> l = RecordLayout<B>("InlineBuildingBlocksParams::BB_out_t")
                                       .member("OutFileName", &B::OutFileName)
                                       .member("GaugeId", &B::GaugeId)
                                       .member("FrwdPropId", &B::FrwdPropId)
                                       .member("BkwdProps", &B::BkwdProps);
  return l;
}

const RecordLayout<InlineBuildingBlocksParams>& InlineBuildingBlocksParams::layout() {
  using P = InlineBuildingBlocksParams;
  // Spelled out member by member because the ids sit in a group called BuildingBlocks rather than
  // NamedObject.
  static const RecordLayout<P> l = RecordLayout<P>("InlineBuildingBlocksParams")
                                       .member("Param", &P::param)
                                       .member("BuildingBlocks", &P::bb)
                                       .optional("xml_file", &P::xml_file);
  return l;
}

const MeasurementShape& InlineBuildingBlocks::shape() {
  static const MeasurementShape s =
      MeasurementShape::of(InlineBuildingBlocksEnv::name, "ExampleBuildingBlocks")
          .ownFile()
          .readPrefix("InlineBuildingBlocksParams: ");
  return s;
}

namespace {

// The extra words "backward prop" tell a failure in the loop from one with the gauge field or the
// forward propagator.
const GuardWords kBackwardWords = {": caught dynamic cast error",
                                   ": backward prop: error message: "};

// Written from the input parameters alone, so the summary names each propagator and file pattern
// even if a later fetch ends the job. With several backward propagators the inner block repeats,
// each closed by an empty line.
void writeSummaryHeader(ZAM::TextWriter& text, const InlineBuildingBlocksParams& p) {
  writeSummaryLattice(text, p.bb.FrwdPropId);
  for (int i = 0; i < p.bb.BkwdProps.size(); ++i) {
    const InlineBuildingBlocksParams::NamedObject_t& b = p.bb.BkwdProps[i];
    summaryLine(text, "Backward Propagator", b.BkwdPropId);
    summaryLine(text, "Backward Propagator Gamma5 Format", b.BkwdPropG5Format);
    summaryLine(text, "Gamma Insertion", b.GammaInsertion);
    summaryLine(text, "Flavor", b.Flavor);
    summaryLine(text, "Building Blocks", b.BBFileNamePattern);
    text << "\n";
  }
  writeSummaryLimits(text, p.param.links_max, p.param.mom2_max, p.param.canonical,
                     p.param.time_reverse);
  summaryLine(text, "Translate building blocks", p.param.translate);
  summaryLine(text, "Text Output File Name", p.bb.OutFileName);
  text << "\n";
}

// The match is exact and case matters, so "g5_b" counts as unlisted. The list has to stay the same
// as the cases in inG5Format: a format added only there would still be warned about as used
// unchanged.
bool isListedG5Format(const std::string& format) {
  return format == "G5_B" || format == "B_G5" || format == "G5_B_G5";
}

// Any other format leaves the backward propagator as stored, which a typo
// would do without a word: one warning for the measurement names them all.
void warnOfUnlistedG5Formats(const std::string& key,
                             const ZAM::multi1d<InlineBuildingBlocksParams::NamedObject_t>& bkwd) {
  // Collects the offenders with their index. If entries 0 and 2 hold "G5B" and "none", the text
  // becomes "G5B" (BkwdProps[0]), "none" (BkwdProps[2]); if all are listed it stays empty and
  // nothing is printed.
  std::string unlisted;
  for (int i = 0; i < bkwd.size(); ++i)
    if (!isListedG5Format(bkwd[i].BkwdPropG5Format))
      unlisted += (unlisted.empty() ? "" : ", ") + std::string("\"") +
                  bkwd[i].BkwdPropG5Format + "\" (BkwdProps[" + std::to_string(i) + "])";
  if (!unlisted.empty())
    ZARIR::cerr << key << ": warning: BkwdPropG5Format " << unlisted
                << " is none of G5_B, B_G5, G5_B_G5: used as stored" << std::endl;
}

ZAM::LatticePropagator inG5Format(const ZAM::LatticePropagator& B, const std::string& format) {
  // Gamma(15) is the product of all four Dirac matrices, that is gamma5. A propagator is a matrix
  // in spin, so multiplying from the left and from the right are different operations.
  const ZAM::Gamma g5(15);
  if (format == "G5_B") return g5 * B;
  if (format == "B_G5") return B * g5;
  if (format == "G5_B_G5") return g5 * B * g5;
  // Any other string lands here and is no error; warnOfUnlistedG5Formats has already reported it.
  return B;
}

}  // namespace

void InlineBuildingBlocks::compute(MeasurementRun& run) {
  const std::string& key = run.key();
  ZAM::XMLWriter& xml = run.xml();
  const ZAM::multi1d<int>& nrow = ZAM::Layout::lattSize();
  printRunTitle("ExampleBuildingBlocks");
  // Runs before any fetch, so a mistyped format shows at the start of the job and not after the
  // first blocks are done.
  warnOfUnlistedG5Formats(key, params.bb.BkwdProps);

  ZAM::TextWriter text;
  // The header writer is handed over as a callback, which startSummary applies to the text writer
  // it is given.
  startSummary(run, text, params.bb.OutFileName,
               [&](ZAM::TextWriter& t) { writeSummaryHeader(t, params); });

  run.writeProgramInfo();
  run.writeOutputVersion(2);

  // From here on U stands for the links built from GaugeId and the FermState group. The
  // observables and the building blocks both use U, so they describe the same links.
  const ZAM::multi1d<ZAM::LatticeColorMatrix> U =
      stateLinks(run, text, params.bb.GaugeId, params.param.cfs, true);

  run.writeInput();
  run.writeConfigInfo();
  writeBlockObservables(xml, text, U);

  StoredProp F;
  VeltraProp_t prop_header;
  PropSourceConst_t source_header;
  fetchBlockForwardProp(run, text, params.bb.FrwdPropId, F, prop_header, source_header);
  // The decay direction comes from the forward propagator's source header, as this measurement has
  // no parameter for it. It fixes the time extent, the phases and the direction passed to
  // BuildingBlocks.
  const int j_decay = source_header.j_decay;
  ZAM::multi1d<ZAM::Real> norms;

  const int t_source = source_header.t_source;
  const ZAM::multi1d<int> t_srce = source_header.getTSrce();
  const int nt = nrow[j_decay];
  // Checked once before the loop, since each pass uses the same source time. For nt = 32 the
  // accepted values are 0 to 31.
  if (t_source < 0 || t_source >= nt)
    ZAM::fatal(key, ": t_source = ", t_source, " of the forward propagator is outside 0..",
               nt - 1);

  ZAM::push(xml, "SequentialSource");
  // With an empty BkwdProps the loop does nothing: SequentialSource is written empty and the
  // summary still ends with FINISHED.
  for (int i = 0; i < params.bb.BkwdProps.size(); ++i) {
    const InlineBuildingBlocksParams::NamedObject_t& entry = params.bb.BkwdProps[i];
    ZAM::push(xml, "elem");
    ZAM::write(xml, "loop_ctr", i);
    text << "Loop = " << i << "\n";
    // The summary is flushed after each stage, so if the job dies the file shows how far it got.
    text.flush();
    ZARIR::cout << "Loop = " << i << std::endl;

    ZARIR::cout << "Attempt to parse backward propagator" << std::endl;
    text << "parsing backward u propagator " << entry.BkwdPropId << " ... " << "\n";
    text.flush();
    StoredProp B;
    SeqSource_t seq_header;
    // The header is read inside the same guard as the fetch, so a record without SeqSource ends
    // the job with the same words as a missing propagator.
    run.guarded(kBackwardWords, [&] {
      fetchStoredProp(entry.BkwdPropId, B);
      read(B.record_xml, "/SequentialProp/SeqSource", seq_header);
    });
    const std::string& seq_src = seq_header.seqsrc.id;
    norms = timeSliceNorms(B.field, 3);
    // The summary shows only the first norm as a quick check; the whole array goes to the XML as
    // BkwdPropCheck. Both are taken from the stored field, before the gamma5 format is applied.
    text << "backward u propagator check = " << toDouble(norms[0]) << "\n";
    text.flush();
    ZAM::push(xml, "BackwardProp");
    ZAM::write(xml, "BkwdPropId", entry.BkwdPropId);
    ZAM::write(xml, "BkwdPropG5Format", entry.BkwdPropG5Format);
    ZAM::write(xml, "SequentialSourceType", seq_src);
    ZAM::write(xml, "BkwdPropXML", B.file_xml);
    ZAM::write(xml, "BkwdPropRecordXML", B.record_xml);
    ZAM::write(xml, "BkwdPropCheck", norms);
    ZAM::pop(xml);
    ZARIR::cout << "Backward propagator successfully parse" << std::endl;
    text << "finished reading backward u propagator " << entry.BkwdPropId << " ... " << "\n";
    text.flush();

    // The layout sets no range for this number, so it is tested here, before it is used as one of
    // the sixteen gamma matrix products 0..15.
    if (entry.GammaInsertion < 0 || entry.GammaInsertion > 15)
      ZAM::fatal("InlineBuildingBlocks: Gamma insertion out of bounds: ", entry.GammaInsertion);
    ZARIR::cout << "Seqsource name  = " << seq_src << std::endl;
    ZARIR::cout << "Gamma insertion = " << entry.GammaInsertion << std::endl;
    ZARIR::cout << "Flavor          = " << entry.Flavor << std::endl;
    ZAM::write(xml, "seq_src", seq_src);
    ZAM::write(xml, "gamma_insertion", entry.GammaInsertion);
    ZAM::write(xml, "flavor", entry.Flavor);
    ZAM::write(xml, "t_source", t_source);
    ZAM::write(xml, "t_sink", seq_header.t_sink);
    ZAM::write(xml, "sink_mom", seq_header.sink_mom);

    // BuildingBlocks takes parallel lists of propagators, gammas and flavors. This measurement
    // passes one of each per call, so index 0 of bkwd, gammas and flavors must describe the same
    // entry.
    ZAM::multi1d<ZAM::LatticePropagator> bkwd(1);
    bkwd[0] = inG5Format(B.field, entry.BkwdPropG5Format);

    // Tested before the loop below reads components 0 to 2 of the stored momentum.
    if (seq_header.sink_mom.size() != 3)
      ZAM::fatal(key, ": the sink momentum of ", entry.BkwdPropId, " has ",
                 seq_header.sink_mom.size(), " components, not 3");
    ZAM::multi1d<int> sink_offset(3);
    // With sink_mom (1,0,0) the offset is (1,0,0) if use_sink_offset is set and (0,0,0) if not.
    // BuildingBlocks is given the true sink_mom in either case.
    for (int c = 0; c < 3; ++c)
      sink_offset[c] = params.param.use_sink_offset ? seq_header.sink_mom[c] : 0;
    // Two sets over the same momentum range and offset: phases is always built with the flag off,
    // canon with the canonical parameter. If canonical is false, both are built from equal
    // arguments.
    const SftMom phases(params.param.mom2_max, t_srce, sink_offset, false, j_decay);
    const SftMom canon(params.param.mom2_max, t_srce, sink_offset, params.param.canonical,
                       j_decay);

    // File names are made from canon, the set that follows the canonical parameter. Names and
    // flavor code are settled before the contraction, so a flavor that is refused costs no
    // computing time for this entry.
    const ZAM::multi2d<std::string> names = fileNameRow(key, entry.BBFileNamePattern, canon);
    const int flavor = checkedFlavorCode(key, entry.Flavor);

    text << "calculating building blocks" << "\n";
    text.flush();
    ZARIR::cout << "calculating building blocks" << std::endl;
    ZAM::multi1d<int> gammas(1), flavors(1);
    gammas[0] = entry.GammaInsertion;
    flavors[0] = flavor;
    ZAM::StopWatch bb_timer;
    bb_timer.start();
    // The time range 0 to nt - 1 covers the whole lattice, for example 0..63 for nt = 64. The
    // output files are named by names; this function itself writes only timing and progress
    // afterwards.
    BuildingBlocks(bkwd, F.field, U, gammas, flavors,
                   static_cast<unsigned short>(params.param.links_max), AllLinkPatterns, phases,
                   canon, names, 0, static_cast<short>(nt - 1), static_cast<short>(t_source),
                   seq_src, seq_header.sink_mom, static_cast<short>(j_decay),
                   params.param.time_reverse, params.param.translate);
    bb_timer.stop();
    text << "finished calculating building blocks for loop = " << i << "\n";
    text.flush();
    ZARIR::cout << "finished calculating building blocks for loop = " << i
                << "  time= " << bb_timer.getTimeInSeconds() << " secs" << std::endl;
    ZAM::pop(xml);
  }
  ZAM::pop(xml);
  // Reached only when each backward propagator has been handled, because a fatal error ends the
  // job earlier; a summary without FINISHED belongs to an incomplete run.
  text << "\n" << "FINISHED" << "\n" << "\n";
  text.close();
}

}  // namespace Veltra

// The BUILDING_BLOCKS measurement (see inline_building_blocks_w.h).
#include "meas/inline/hadron/inline_building_blocks_w.h"

#include "actions/ferm/fermstates/ferm_createstate_aggregate.h"
#include "core/named_objmap.h"
#include "io/qprop_io.h"
#include "init/run_files.h"
#include "io/seqprop_io.h"
#include "meas/hadron/building_block_file_names.h"
#include "meas/hadron/building_blocks_w.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "util/ft/sftmom.h"
#include "util/gauge/mesplq.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineBuildingBlocksEnv {
const std::string name = "BUILDING_BLOCKS";
bool registerAll() {
  return registerMeasurement<InlineBuildingBlocks>(name, {CreateFermStateEnv::registerAll});
}
}  // namespace InlineBuildingBlocksEnv

void AllLinkPatterns(bool& write_path, bool& extend_path, ZAM::multi1d<unsigned short>&) {
  write_path = true;
  extend_path = true;
}

int buildingBlocksFlavorCode(const std::string& tag) {
  static const char* const tags[] = {"U", "D", "S", "C", "B", "T"};
  for (int k = 0; k < 6; ++k)
    if (tag == tags[k]) return k;
  return -1;
}

InlineBuildingBlocksParams::InlineBuildingBlocksParams() = default;
InlineBuildingBlocksParams::Param_t::Param_t() : cfs(CreateFermStateEnv::nullXMLGroup()) {}

const RecordLayout<InlineBuildingBlocksParams::Param_t>&
InlineBuildingBlocksParams::Param_t::layout() {
  using P = Param_t;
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

const GuardWords kForwardWords = {": caught dynamic cast error", ": forward prop: error message: "};
const GuardWords kBackwardWords = {": caught dynamic cast error",
                                   ": backward prop: error message: "};

// One summary line: two blanks, the label in 36 characters, "= ", the value.
template <class V>
void summaryLine(ZAM::TextWriter& text, const std::string& label, const V& value) {
  std::string field = label;
  if (field.size() < 36) field.resize(36, ' ');
  text << "  " << field << "= " << value << "\n";
}

void writeSummaryHeader(ZAM::TextWriter& text, const InlineBuildingBlocksParams& p) {
  const ZAM::multi1d<int>& n = ZAM::Layout::lattSize();
  text << "\n";
  const char* const extents[] = {"NX", "NY", "NZ", "NT"};
  for (int mu = 0; mu < 4; ++mu) summaryLine(text, extents[mu], n[mu]);
  summaryLine(text, "Forward Propagator", p.bb.FrwdPropId);
  text << "\n";
  for (int i = 0; i < p.bb.BkwdProps.size(); ++i) {
    const InlineBuildingBlocksParams::NamedObject_t& b = p.bb.BkwdProps[i];
    summaryLine(text, "Backward Propagator", b.BkwdPropId);
    summaryLine(text, "Backward Propagator Gamma5 Format", b.BkwdPropG5Format);
    summaryLine(text, "Gamma Insertion", b.GammaInsertion);
    summaryLine(text, "Flavor", b.Flavor);
    summaryLine(text, "Building Blocks", b.BBFileNamePattern);
    text << "\n";
  }
  summaryLine(text, "Maximum Number of Links", p.param.links_max);
  summaryLine(text, "Maximum Spatial Momentum Squared", p.param.mom2_max);
  summaryLine(text, "Filename Canonicalization", p.param.canonical);
  summaryLine(text, "Time reverse building blocks", p.param.time_reverse);
  summaryLine(text, "Translate building blocks", p.param.translate);
  summaryLine(text, "Text Output File Name", p.bb.OutFileName);
  text << "\n";
}

ZAM::LatticePropagator inG5Format(const ZAM::LatticePropagator& B, const std::string& format) {
  const ZAM::Gamma g5(15);
  if (format == "G5_B") return g5 * B;
  if (format == "B_G5") return B * g5;
  if (format == "G5_B_G5") return g5 * B * g5;
  return B;
}

struct StoredProp {
  ZAM::LatticePropagator field;
  ZAM::XMLReader file_xml, record_xml;
};

void fetchProp(const std::string& id, StoredProp& p) {
  NamedObjectMap& map = TheNamedObjMap::Instance();
  p.field = map.getData<ZAM::LatticePropagator>(id);
  map.get(id).getFileXML(p.file_xml);
  map.get(id).getRecordXML(p.record_xml);
}

double firstSliceNorm(const ZAM::LatticePropagator& f, ZAM::multi1d<ZAM::Real>& norms) {
  norms = timeSliceNorms(f, 3);
  return toDouble(norms[0]);
}

}  // namespace

void InlineBuildingBlocks::compute(MeasurementRun& run) {
  const std::string& key = run.key();
  ZAM::XMLWriter& xml = run.xml();
  const ZAM::multi1d<int>& nrow = ZAM::Layout::lattSize();
  ZARIR::cout << " ExampleBuildingBlocks" << std::endl;
  ZARIR::cout << "     volume: " << nrow[0] << " x " << nrow[1] << " x " << nrow[2] << " x "
              << nrow[3] << std::endl;

  checkFileToWrite(key, params.bb.OutFileName);
  ZAM::TextWriter text(params.bb.OutFileName);
  writeSummaryHeader(text, params);
  text.flush();
  CVSBuildingBlocks(text);
  text << "CVSBuildingBlocks_hh = " << "veltra building_blocks_w.h 1" << "\n";
  text << "\n";

  run.writeProgramInfo();
  run.writeOutputVersion(2);

  text << "Attempt to initialize the gauge field" << "\n";
  text.flush();
  const MeasurementRun::GaugeField& stored_u = run.gaugeField(params.bb.GaugeId);
  ZARIR::cout << "cfs=XX" << params.param.cfs.xml << "XX" << std::endl;
  ZAM::multi1d<ZAM::LatticeColorMatrix> U;
  run.guarded(kMapCallWords,
              [&] { U = CreateFermStateEnv::linksOf(params.param.cfs, stored_u); });

  run.writeInput();
  run.writeConfigInfo();

  double w_plaq, s_plaq, t_plaq, link;
  MesPlq(U, w_plaq, s_plaq, t_plaq, link);
  text << "basic gauge field observables" << "\n";
  text << "average plaquette            = " << w_plaq << "\n";
  text << "average space-like plaquette = " << s_plaq << "\n";
  text << "average time-like plaquette  = " << t_plaq << "\n";
  text << "average link trace           = " << link << "\n";
  ZAM::push(xml, "Observables");
  ZAM::write(xml, "ave_plaq", w_plaq);
  ZAM::write(xml, "ave_spacelike_plaq", s_plaq);
  ZAM::write(xml, "ave_timelike_plaq", t_plaq);
  ZAM::write(xml, "ave_link_trace", link);
  ZAM::pop(xml);

  // The forward propagator and its headers.
  ZARIR::cout << "Attempt to parse forward propagator" << std::endl;
  text << "parsing forward propagator " << params.bb.FrwdPropId << " ... " << "\n";
  text.flush();
  StoredProp F;
  VeltraProp_t prop_header;
  PropSourceConst_t source_header;
  int j_decay = -1;
  run.guarded(kForwardWords, [&] {
    fetchProp(params.bb.FrwdPropId, F);
    read(F.record_xml, "/Propagator/ForwardProp", prop_header);
    read(F.record_xml, "/Propagator/PropSource", source_header);
    j_decay = checkedDecayDir(source_header.j_decay);
  });
  ZAM::multi1d<ZAM::Real> norms;
  text << "forward propagator check = " << firstSliceNorm(F.field, norms) << "\n";
  text.flush();
  ZAM::push(xml, "ForwardProp");
  ZAM::write(xml, "FrwdPropId", params.bb.FrwdPropId);
  ZAM::write(xml, "FrwdPropXML", F.file_xml);
  ZAM::write(xml, "FrwdPropRecordXML", F.record_xml);
  ZAM::write(xml, "FrwdPropCheck", norms);
  ZAM::pop(xml);
  ZARIR::cout << "Forward propagator successfully parsed" << std::endl;
  text << "finished parsing forward propagator " << params.bb.FrwdPropId << "\n";
  text.flush();

  const int t_source = source_header.t_source;
  const ZAM::multi1d<int> t_srce = source_header.getTSrce();
  const int nt = nrow[j_decay];
  if (t_source < 0 || t_source >= nt)
    ZAM::fatal(key, ": t_source = ", t_source, " of the forward propagator is outside 0..",
               nt - 1);

  ZAM::push(xml, "SequentialSource");
  for (int i = 0; i < params.bb.BkwdProps.size(); ++i) {
    const InlineBuildingBlocksParams::NamedObject_t& entry = params.bb.BkwdProps[i];
    ZAM::push(xml, "elem");
    ZAM::write(xml, "loop_ctr", i);
    text << "Loop = " << i << "\n";
    text.flush();
    ZARIR::cout << "Loop = " << i << std::endl;

    ZARIR::cout << "Attempt to parse backward propagator" << std::endl;
    text << "parsing backward u propagator " << entry.BkwdPropId << " ... " << "\n";
    text.flush();
    StoredProp B;
    SeqSource_t seq_header;
    run.guarded(kBackwardWords, [&] {
      fetchProp(entry.BkwdPropId, B);
      read(B.record_xml, "/SequentialProp/SeqSource", seq_header);
    });
    const std::string& seq_src = seq_header.seqsrc.id;
    text << "backward u propagator check = " << firstSliceNorm(B.field, norms) << "\n";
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

    ZAM::multi1d<ZAM::LatticePropagator> bkwd(1);
    bkwd[0] = inG5Format(B.field, entry.BkwdPropG5Format);

    if (seq_header.sink_mom.size() != 3)
      ZAM::fatal(key, ": the sink momentum of ", entry.BkwdPropId, " has ",
                 seq_header.sink_mom.size(), " components, not 3");
    ZAM::multi1d<int> sink_offset(3);
    for (int c = 0; c < 3; ++c)
      sink_offset[c] = params.param.use_sink_offset ? seq_header.sink_mom[c] : 0;
    const SftMom phases(params.param.mom2_max, t_srce, sink_offset, false, j_decay);
    const SftMom canon(params.param.mom2_max, t_srce, sink_offset, params.param.canonical,
                       j_decay);

    ZAM::multi2d<std::string> names(1, canon.numMomenta());
    for (int q = 0; q < canon.numMomenta(); ++q) {
      try {
        names(0, q) = formatBBFileName(entry.BBFileNamePattern, canon.momentum(q));
      } catch (const std::string& e) {
        ZAM::fatal(key, ": ", e);
      }
    }

    const int flavor = buildingBlocksFlavorCode(entry.Flavor);
    if (flavor < 0)
      ZAM::fatal(key, ": invalid flavor tag = ", entry.Flavor, ", should be one of U,D,S,C,T,B");

    text << "calculating building blocks" << "\n";
    text.flush();
    ZARIR::cout << "calculating building blocks" << std::endl;
    ZAM::multi1d<int> gammas(1), flavors(1);
    gammas[0] = entry.GammaInsertion;
    flavors[0] = flavor;
    ZAM::StopWatch bb_timer;
    bb_timer.start();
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
  text << "\n" << "FINISHED" << "\n" << "\n";
  text.close();
}

}  // namespace Veltra

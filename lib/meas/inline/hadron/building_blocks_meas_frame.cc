// What the building-block and vertex measurements share (see
// building_blocks_meas_frame.h).
#include "meas/inline/hadron/building_blocks_meas_frame.h"

#include "actions/ferm/fermstates/ferm_createstate_aggregate.h"
#include "core/caught_error.h"
#include "core/named_objmap.h"
#include "init/run_files.h"
#include "meas/hadron/building_block_file_names.h"
#include "meas/hadron/building_blocks_w.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "util/gauge/mesplq.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

// Provides the steps from which a building-block run is put together: opening the text summary,
// making the fermion-state links, reporting their plaquettes, and fetching and reporting the
// forward propagator. The summary writer and the XML writer belong to the caller and are passed
// from step to step, so the order of the calls is the order of the output. startSummary opens the
// summary file and therefore comes before the steps that write to it. Map, factory and header
// failures are turned into the job's error text by guarded calls.
const GuardWords kForwardPropWords = {": caught dynamic cast error",
                                      ": forward prop: error message: "};

void fetchStoredProp(const std::string& id, StoredProp& p) {
  NamedObjectMap& map = TheNamedObjMap::Instance();
  // The field is fetched first, so an unknown id or a wrong type throws before either XML member
  // of p is touched.
  p.field = map.getData<ZAM::LatticePropagator>(id);
  map.get(id).getFileXML(p.file_xml);
  map.get(id).getRecordXML(p.record_xml);
}

void printRunTitle(const std::string& title) {
  const ZAM::multi1d<int>& nrow = ZAM::Layout::lattSize();
  ZARIR::cout << " " << title << std::endl;
  ZARIR::cout << "     volume: " << nrow[0] << " x " << nrow[1] << " x " << nrow[2] << " x "
              << nrow[3] << std::endl;
}

void writeSummaryLattice(ZAM::TextWriter& text, const std::string& frwd_id) {
  const ZAM::multi1d<int>& n = ZAM::Layout::lattSize();
  text << "\n";
  const char* const extents[] = {"NX", "NY", "NZ", "NT"};
  // The bound of 4 matches the table of labels above; another number of dimensions would need more
  // labels.
  for (int mu = 0; mu < 4; ++mu) summaryLine(text, extents[mu], n[mu]);
  summaryLine(text, "Forward Propagator", frwd_id);
  text << "\n";
}

void writeSummaryLimits(ZAM::TextWriter& text, int links_max, int mom2_max, bool canonical,
                        bool time_reverse) {
  summaryLine(text, "Maximum Number of Links", links_max);
  summaryLine(text, "Maximum Spatial Momentum Squared", mom2_max);
  summaryLine(text, "Filename Canonicalization", canonical);
  summaryLine(text, "Time reverse building blocks", time_reverse);
}

void startSummary(MeasurementRun& run, ZAM::TextWriter& text, const std::string& file,
                  const std::function<void(ZAM::TextWriter&)>& header) {
  // Has to come before the open, which would already have truncated a file the run must not write.
  checkFileToWrite(run.key(), file);
  text.open(file);
  header(text);
  // Puts the header into the file early, so that it is there even if the job ends in a later step.
  text.flush();
  CVSBuildingBlocks(text);
  text << "CVSBuildingBlocks_hh = " << "veltra building_blocks_w.h 1" << "\n";
  text << "\n";
}

ZAM::multi1d<ZAM::LatticeColorMatrix> stateLinks(MeasurementRun& run, ZAM::TextWriter& text,
                                                 const std::string& gauge_id,
                                                 const GroupXML_t& cfs, bool print_cfs) {
  text << "Attempt to initialize the gauge field" << "\n";
  // Flushed before the fetch, so a job that ends there still shows in its summary how far it got.
  text.flush();
  // The fetch reports its own failures and stays outside the guard below, which covers just the
  // making of the state. stored_u is a const reference to the stored field; the state's links go
  // to U.
  const MeasurementRun::GaugeField& stored_u = run.gaugeField(gauge_id);
  if (print_cfs) ZARIR::cout << "cfs=XX" << cfs.xml << "XX" << std::endl;
  ZAM::multi1d<ZAM::LatticeColorMatrix> U;
  run.guarded(kMapCallWords, [&] { U = CreateFermStateEnv::linksOf(cfs, stored_u); });
  return U;
}

void writeBlockObservables(ZAM::XMLWriter& xml, ZAM::TextWriter& text,
                           const ZAM::multi1d<ZAM::LatticeColorMatrix>& U) {
  double w_plaq, s_plaq, t_plaq, link;
  // The four doubles hold no value until this call fills them through its reference arguments, so
  // it must precede every line that prints them. The values describe the links passed in, thus
  // those of the fermion state when U comes from stateLinks.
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
}

ZAM::multi2d<std::string> fileNameRow(const std::string& key, const std::string& pattern,
                                      const SftMom& canon) {
  // One row with a column per canonical momentum, so the column index is the momentum number used
  // by canon.
  ZAM::multi2d<std::string> names(1, canon.numMomenta());
  for (int q = 0; q < canon.numMomenta(); ++q) {
    try {
      names(0, q) = formatBBFileName(pattern, canon.momentum(q));
    } catch (const std::string& e) {
      fatalCaught(key, ": ", e);
    }
  }
  return names;
}

int buildingBlocksFlavorCode(const std::string& tag) {
  // The position in this table is the code that is returned, so reordering it changes the codes.
  // The comparison is exact: "B" gives 4, while "b" gives -1.
  static const char* const tags[] = {"U", "D", "S", "C", "B", "T"};
  for (int k = 0; k < 6; ++k)
    if (tag == tags[k]) return k;
  return -1;
}

int checkedFlavorCode(const std::string& key, const std::string& tag) {
  const int flavor = buildingBlocksFlavorCode(tag);
  // The tags are listed here in another order than the codes: B is 4 and T is 5.
  if (flavor < 0) ZAM::fatal(key, ": invalid flavor tag = ", tag, ", should be one of U,D,S,C,T,B");
  return flavor;
}

// names must point to four labels in the order id, file XML, record XML, norms; the array
// parameter is a plain pointer, so the compiler does not check the length.
void writeStoredPropGroup(ZAM::XMLWriter& xml, const std::string& group,
                          const char* const names[4], const std::string& id, StoredProp& p,
                          const ZAM::multi1d<ZAM::Real>& norms) {
  ZAM::push(xml, group);
  ZAM::write(xml, names[0], id);
  ZAM::write(xml, names[1], p.file_xml);
  ZAM::write(xml, names[2], p.record_xml);
  ZAM::write(xml, names[3], norms);
  ZAM::pop(xml);
}

void fetchBlockForwardProp(MeasurementRun& run, ZAM::TextWriter& text, const std::string& id,
                           StoredProp& F, VeltraProp_t& prop_header,
                           PropSourceConst_t& source_header) {
  ZARIR::cout << "Attempt to parse forward propagator" << std::endl;
  text << "parsing forward propagator " << id << " ... " << "\n";
  text.flush();
  run.guarded(kForwardPropWords, [&] {
    // Must come first, because the two reads below parse the record XML it fills in.
    fetchStoredProp(id, F);
    read(F.record_xml, "/Propagator/ForwardProp", prop_header);
    read(F.record_xml, "/Propagator/PropSource", source_header);
    // Called for its check alone: the direction it accepts is not used further, and the norms
    // below run along direction 3 in any case.
    checkedDecayDir(source_header.j_decay);
  });
  const ZAM::multi1d<ZAM::Real> norms = timeSliceNorms(F.field, 3);
  // The summary shows the norm of time slice 0 only; the XML group below gets the norms of all
  // slices.
  text << "forward propagator check = " << toDouble(norms[0]) << "\n";
  text.flush();
  static const char* const names[4] = {"FrwdPropId", "FrwdPropXML", "FrwdPropRecordXML",
                                       "FrwdPropCheck"};
  writeStoredPropGroup(run.xml(), "ForwardProp", names, id, F, norms);
  ZARIR::cout << "Forward propagator successfully parsed" << std::endl;
  text << "finished parsing forward propagator " << id << "\n";
  text.flush();
}

}  // namespace Veltra

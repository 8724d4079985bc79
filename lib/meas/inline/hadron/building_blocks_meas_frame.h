// What the building-block measurements (BUILDING_BLOCKS, NOISY_BUILDING_
// BLOCKS) and NPR_VERTEX share: the stored propagators they fetch with
// their XML, the title lines, the text summary's frame and the first steps
// of a building-block run (fermion-state links, plaquettes, the forward
// propagator).
//
//  StoredProp, fetchStoredProp(id, p)  collective: a copy of the
//      LatticePropagator stored under id with its file and record XML. The
//      map's failures (unknown id, another type) pass to the caller.
//  kForwardPropWords  the guard words of a forward propagator's fetch:
//      ": caught dynamic cast error", ": forward prop: error message: ".
//  printRunTitle(title)  " TITLE" and "     volume: NX x NY x NZ x NT".
//  summaryLine(text, label, value)  two blanks, the label left-aligned in
//      36 characters, "= ", the value (the text writer's formatting), "\n".
//  writeSummaryLattice(text, frwd_id)  the summary header's opening: an
//      empty line, NX, NY, NZ, NT, the forward propagator, an empty line.
//  writeSummaryLimits(text, links_max, mom2_max, canonical, time_reverse)
//      the header's lines of the links, the momenta, the canonicalization
//      and the time reversal.
//  startSummary(run, text, file, header)  refuses a file the run must not
//      write (checkFileToWrite), opens the summary text (created or
//      truncated), writes header(text), flushes, then the identification
//      lines of the building-block code, that of its interface once more,
//      and an empty line.
//  stateLinks(run, text, gauge_id, cfs, print_cfs)  collective: writes
//      "Attempt to initialize the gauge field" to the summary, fetches the
//      gauge field (the skeleton's map-call failure), prints "cfs=XX", the
//      group and "XX" when print_cfs, and returns the links of the fermion
//      state the group makes ("KEY: map call failed: " and the factory's
//      text on a failure, code 1).
//  writeBlockObservables(xml, text, U)  the plaquettes and link trace of U
//      to the summary and as Observables (ave_plaq, ave_spacelike_plaq,
//      ave_timelike_plaq, ave_link_trace).
//  fetchBlockForwardProp(run, text, id, F, prop_header, source_header)
//      collective: fetches the forward propagator with its ForwardProp and
//      PropSource headers (kForwardPropWords on a failure, code 1; a
//      j_decay that is not a direction is such a failure), reports it in
//      the summary and writes ForwardProp (FrwdPropId, FrwdPropXML,
//      FrwdPropRecordXML, FrwdPropCheck: the time-slice norms along
//      direction 3).
//  fileNameRow(key, pattern, canon)  the one row of building-block file
//      names: name q is the pattern formatted with canonical momentum q
//      (building_block_file_names.h); a refused pattern ends the job (code
//      1) with "KEY: " and the refusal.
//  buildingBlocksFlavorCode(tag)  the flavour code of a flavour tag (U 0,
//      D 1, S 2, C 3, B 4, T 5), -1 for any other text.
//  checkedFlavorCode(key, tag)  the flavour code of the tag (U 0, D 1, S 2,
//      C 3, B 4, T 5); any other text ends the job (code 1) with "KEY:
//      invalid flavor tag = TAG, should be one of U,D,S,C,T,B".
//  writeStoredPropGroup(xml, group, names, id, p, norms)  the group holding
//      names[0] = id, names[1] = the file XML, names[2] = the record XML,
//      names[3] = the norms.
#ifndef VELTRA_BUILDING_BLOCKS_MEAS_FRAME_H
#define VELTRA_BUILDING_BLOCKS_MEAS_FRAME_H

#include <functional>
#include <string>

#include "core/xml_group_reader.h"
#include "io/qprop_io.h"
#include "meas/inline/inline_measurement.h"
#include "util/ft/sftmom.h"
#include "zam.h"

namespace Veltra {

struct StoredProp {
  ZAM::LatticePropagator field;
  ZAM::XMLReader file_xml, record_xml;
};

void fetchStoredProp(const std::string& id, StoredProp& p);

extern const GuardWords kForwardPropWords;

void printRunTitle(const std::string& title);

template <class V>
void summaryLine(ZAM::TextWriter& text, const std::string& label, const V& value) {
  std::string field = label;
  if (field.size() < 36) field.resize(36, ' ');
  text << "  " << field << "= " << value << "\n";
}

void writeSummaryLattice(ZAM::TextWriter& text, const std::string& frwd_id);
void writeSummaryLimits(ZAM::TextWriter& text, int links_max, int mom2_max, bool canonical,
                        bool time_reverse);

void startSummary(MeasurementRun& run, ZAM::TextWriter& text, const std::string& file,
                  const std::function<void(ZAM::TextWriter&)>& header);

ZAM::multi1d<ZAM::LatticeColorMatrix> stateLinks(MeasurementRun& run, ZAM::TextWriter& text,
                                                 const std::string& gauge_id,
                                                 const GroupXML_t& cfs, bool print_cfs);

void writeBlockObservables(ZAM::XMLWriter& xml, ZAM::TextWriter& text,
                           const ZAM::multi1d<ZAM::LatticeColorMatrix>& U);

ZAM::multi2d<std::string> fileNameRow(const std::string& key, const std::string& pattern,
                                      const SftMom& canon);

int buildingBlocksFlavorCode(const std::string& tag);
int checkedFlavorCode(const std::string& key, const std::string& tag);

void writeStoredPropGroup(ZAM::XMLWriter& xml, const std::string& group,
                          const char* const names[4], const std::string& id, StoredProp& p,
                          const ZAM::multi1d<ZAM::Real>& norms);

void fetchBlockForwardProp(MeasurementRun& run, ZAM::TextWriter& text, const std::string& id,
                           StoredProp& F, VeltraProp_t& prop_header,
                           PropSourceConst_t& source_header);

}  // namespace Veltra

#endif

// What the QQQ and QQBAR measurements share: their parameter record, the
// fetch of their sink-smeared propagators with the headers, the norms of
// the propagators, the rotation into the Dirac basis and the record file
// of the flat block array.
//
// SpinBlockParams<Names>  frequency aside, the entry: Param (version 4
//     required, written 4; Dirac_basis, nrow: the lattice extents) and
//     NamedObject (gauge_id, prop_ids, and the file element Names::file).
//     Names::record names the record ("<record>: Caught Exception reading
//     XML: " and the text on a read error); another version prints "Input
//     parameter version N unsupported."; both end the job with code 1.
// writeBlockHead(run, gauge_id, out_version)  collective: fetches the gauge
//     field (the skeleton's map-call failure) and writes Input, ProgramInfo,
//     Input again, Config_info, Output_version and Observables.
// fetchBlockProps(run, ids, words, announce, q, headers)  collective: q[i]
//     a copy of the LatticePropagator stored under ids[i] and headers[i]
//     its PropSink, ForwardProp and PropSource read from the record XML
//     below /SinkSmear. With announce, "KEY: parse id = ID" before and
//     "KEY: object successfully parsed" after each. A failure is reported
//     with the key and the guard's words and ends the job (code 1).
// blockReference(key, id, header, bc)  j_decay, t0 and bc_spec of the
//     first propagator, checked: j_decay a direction, bc of 4 entries, t0 a
//     time slice along j_decay (referenceOf's messages, sink_prop_input.h).
// writeNormGroups(xml, q, phases)  per propagator i the group
//     SinkSmearedProp_correlator with correlator_num i and
//     sink_smeared_prop_corr, its time-slice norms.
// rotateToDirac(asked, flag, q)  when asked: flag becomes true and every
//     q[i] becomes adj(U) q[i] U, U = DiracToDRMat(), acting on spin only.
// writeBlockFile(key, file, file_root, record_root, header, gauge_xml,
//     flat)  collective: refuses a file the run has read (checkFileToWrite),
//     then writes the single-file lattice record file `file` with file XML
//     <file_root><id>0</id></file_root> and one record: XML <record_root>
//     holding what header writes into it, then Config_info (gauge_xml);
//     data flat. A file that is not opened or a record not written ends
//     the job: "KEY: error writing file FILE".
#ifndef VELTRA_SPIN_BLOCK_MEAS_H
#define VELTRA_SPIN_BLOCK_MEAS_H

#include <functional>
#include <string>
#include <vector>

#include "core/param_record.h"
#include "io/qprop_io.h"
#include "meas/inline/inline_measurement.h"
#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

template <class Names>
struct SpinBlockParams {
  struct Param_t {
    bool Dirac_basis = false;
    ZAM::multi1d<int> nrow;
    static const RecordLayout<Param_t>& layout() {
      using P = Param_t;
      static const RecordLayout<P> l =
          RecordLayout<P>(std::string(Names::record) + "::Param_t")
              .version(Versions{{4}, 4}.refusal("Input parameter version "))
              .member("Dirac_basis", &P::Dirac_basis)
              .member("nrow", &P::nrow)
              .check(checks::lattice());
      return l;
    }
  } param;

  struct NamedObject_t {
    std::string gauge_id;
    ZAM::multi1d<std::string> prop_ids;
    std::string file;
    static const RecordLayout<NamedObject_t>& layout() {
      using N = NamedObject_t;
      static const RecordLayout<N> l =
          RecordLayout<N>(std::string(Names::record) + "::NamedObject_t")
              .member("gauge_id", &N::gauge_id)
              .member("prop_ids", &N::prop_ids)
              .member(Names::file, &N::file);
      return l;
    }
  } named_obj;

  static const RecordLayout<SpinBlockParams>& layout() {
    static const RecordLayout<SpinBlockParams> l =
        measurementParamsLayout<SpinBlockParams>(Names::record);
    return l;
  }
};

template <class Names>
void read(ZAM::XMLReader& xml, const std::string& path, SpinBlockParams<Names>& r) {
  readRecord(xml, path, r);
}
template <class Names>
void write(ZAM::XMLWriter& xml, const std::string& name, const SpinBlockParams<Names>& r) {
  writeRecord(xml, name, r);
}

namespace spin_block_meas {

void writeBlockHead(MeasurementRun& run, const std::string& gauge_id, int out_version);

void fetchBlockProps(MeasurementRun& run, const ZAM::multi1d<std::string>& ids,
                     const GuardWords& words, bool announce, std::vector<ZAM::LatticePropagator>& q,
                     ZAM::multi1d<ForwardProp_t>& headers);

struct BlockReference {
  int j_decay;
  int t0;
  int bc_spec;
};
BlockReference blockReference(const std::string& key, const std::string& id,
                              const ForwardProp_t& header, const ZAM::multi1d<int>& bc);

void writeNormGroups(ZAM::XMLWriter& xml, const std::vector<ZAM::LatticePropagator>& q,
                     const SftMom& phases);

void rotateToDirac(bool asked, bool& flag, std::vector<ZAM::LatticePropagator>& q);

void writeBlockFile(const std::string& key, const std::string& file, const std::string& file_root,
                    const std::string& record_root,
                    const std::function<void(ZAM::XMLWriter&)>& header,
                    ZAM::XMLBufferWriter& gauge_xml, const ZAM::multi1d<ZAM::Complex>& flat);

}  // namespace spin_block_meas
}  // namespace Veltra

#endif

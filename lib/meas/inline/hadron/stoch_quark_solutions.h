// The quarks of the stochastic hadron measurements: for each quark a set of
// diluted Z(N) noise sources of one seed and the solutions of the fermion
// matrix on them, stored earlier as lattice record files (a fermion record
// whose record XML holds /Propagator with PropSource and ForwardProp).
//
//  QuarkSourceSolutions_t  j_decay, seed and noise order N of the quark and
//      its dilutions (source recomputed, soln read, the two headers).
//  readQuarkSolutions(files)  collective: quark i from the files files[i],
//      one per dilution, in order; prints "num_quarks= ", "quarks.size= ",
//      "Attempt to read solutions for source number=", "dilutions.size= "
//      and "reading file= " per file. A header that does not read ends the
//      job with "Error extracting headers: " and the text. Every file is
//      noted as read by the run.
//  checkSaturation(key, quarks, u)  collective: rebuilds every source from
//      its header (it must be "RAND_DILUTE_ZN_SOURCE": else "Expected
//      source_type = RAND_DILUTE_ZN_SOURCE"), requires one seed and one N
//      per quark ("quark source=i  dilution=j seed does not match" / " N
//      does not match"), one j_decay for all quarks ("... j_decay does
//      not match") and a t_source inside the lattice ("... t_source out of
//      range: " and the value), and the sum of the sources of a quark to equal
//      the undiluted noise of its seed exactly ("Noise not saturated by all
//      potential solutions: dcnt=" and the squared norm of the remainder).
//      A text exception ends the job with key, ": Caught Exception creating
//      source: " and the text. The run's generator is left as it was. Every
//      failure ends the job with code 1.
//  requireQuarkCount(quarks, n)  "expecting n quarks but have num quarks= "
//      and the count, unless there are n.
//  sameSeed(a, b)  whether the four words agree.
//  solutionFilesLayout<O>(record), operatorFilesLayout<P>(record),
//  quarkFilesLayout<N>(record)  the parameter groups of the quark files,
//      the same in every stochastic measurement, declared under the
//      record name given: O holds soln_files (at least one file), P
//      operator_file and the list op (tag operator), N gauge_id and prop
//      (tag Prop).
//  solutionFiles(ops)  the soln_files of each entry of a measurement's
//      operator list, in order: the argument of readQuarkSolutions.
//  printPhaseTime(what, w)  stops w, prints what, its seconds and " secs",
//      and starts it again from zero.
//  readCheckedQuarks(key, xml, u, files, n, w)  collective: the first steps
//      of every stochastic measurement, each followed by its phase time on
//      w: readQuarkSolutions(files), checkSaturation inside a group "Norms"
//      of xml, then requireQuarkCount(n).
//  writeOperatorFile(key, file, file_xml, name_a, a, name_b, b)  collective:
//      refuses a file the run may not write (checkFileToWrite), then writes
//      file (single-file volume format, replaced when it exists) with
//      file_xml and two records, each with the record XML write(xml, name,
//      op) and the data op.serialize(). A failed write ends the job with
//      the key and the file named.
#ifndef VELTRA_STOCH_QUARK_SOLUTIONS_H
#define VELTRA_STOCH_QUARK_SOLUTIONS_H

#include <string>
#include <vector>

#include "core/param_record.h"
#include "init/run_files.h"
#include "io/qprop_io.h"
#include "io/vorn_record_file.h"
#include "zam_multi.h"
#include "zam_timer.h"
#include "zam_types.h"

namespace Veltra {

struct QuarkSourceSolutions_t {
  struct QuarkSolution_t {
    ZAM::LatticeFermion source;
    ZAM::LatticeFermion soln;
    PropSourceConst_t source_header;
    VeltraProp_t prop_header;
  };
  int j_decay = -1;
  ZAM::Seed seed;
  int N = 0;
  ZAM::multi1d<QuarkSolution_t> dilutions;
};

std::vector<QuarkSourceSolutions_t> readQuarkSolutions(
    const std::vector<std::vector<std::string>>& files);

void checkSaturation(const std::string& key, std::vector<QuarkSourceSolutions_t>& quarks,
                     const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);

void requireQuarkCount(const std::vector<QuarkSourceSolutions_t>& quarks, int n);

bool sameSeed(const ZAM::Seed& a, const ZAM::Seed& b);

template <class O>
RecordLayout<O> solutionFilesLayout(const char* record) {
  return RecordLayout<O>(record)
      .member("soln_files", &O::soln_files)
      .check(checks::sizeAtLeast<std::string>(1));
}

template <class P>
RecordLayout<P> operatorFilesLayout(const char* record) {
  return RecordLayout<P>(record)
      .member("operator_file", &P::operator_file)
      .member("operator", &P::op);
}

template <class N>
RecordLayout<N> quarkFilesLayout(const char* record) {
  return RecordLayout<N>(record).member("gauge_id", &N::gauge_id).member("Prop", &N::prop);
}

template <class Operators>
std::vector<std::vector<std::string>> solutionFiles(const Operators& ops) {
  std::vector<std::vector<std::string>> files;
  for (int i = 0; i < ops.size(); ++i) {
    const auto& f = ops[i].soln_files;
    files.emplace_back(f.slice(), f.slice() + f.size());
  }
  return files;
}

void printPhaseTime(const char* what, ZAM::StopWatch& w);

std::vector<QuarkSourceSolutions_t> readCheckedQuarks(
    const std::string& key, ZAM::XMLWriter& xml, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
    const std::vector<std::vector<std::string>>& files, int n, ZAM::StopWatch& w);

template <class Op>
void writeOperatorFile(const std::string& key, const std::string& file,
                       ZAM::XMLBufferWriter& file_xml, const std::string& name_a, const Op& a,
                       const std::string& name_b, const Op& b) {
  checkFileToWrite(key, file);
  RecordFileWriter to(file_xml, file, ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL, std::string(),
                      RecordFileWriter::endsJob(key, file));
  ZAM::XMLBufferWriter rec_a, rec_b;
  write(rec_a, name_a, a);
  to.record(rec_a, a.serialize());
  write(rec_b, name_b, b);
  to.record(rec_b, b.serialize());
  to.close();
}

}  // namespace Veltra

#endif

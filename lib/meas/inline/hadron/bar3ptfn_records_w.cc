// The records of the BAR3PTFN binary file (see bar3ptfn_records_w.h).
#include "meas/inline/hadron/bar3ptfn_records_w.h"

#include <algorithm>

#include "util/ft/sftmom.h"

namespace Veltra {

// Declares how the parameters are read from the XML entry, and writes and parses the binary file
// that carries them with the form factors. Each record's write calls those of its parts, and the
// read functions take the same fields in the same order; the file has no field tags, so a change
// on one side needs the same change on the other. While reading, one bytes_left counter is passed
// by reference through every level and bounds each count.
const RecordLayout<Bar3ptfnParam_t>& Bar3ptfnParam_t::layout() {
  using P = Bar3ptfnParam_t;
  // since(7) belongs to j_decay, the member before it. For a version 6 entry the struct's own
  // initial value of 3 therefore stays in place.
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineBar3ptfnParams::Param_t")
          .version(Versions{{6, 7}, 7}.refusal("Input parameter version "))
          .member("mom2_max", &P::mom2_max)
          .check(mom2MaxInsideTheZone())
          // Version 6 runs along direction 3 whatever the entry holds.
          .member("j_decay", &P::j_decay)
          .check(checks::direction())
          .since(7);
  return l;
}

namespace {

void writeInts(ZAM::BinaryWriter& bin, const ZAM::multi1d<int>& v) {
  bin.write(static_cast<int>(v.size()));
  for (int i = 0; i < v.size(); ++i) bin.write(v[i]);
}

void readInts(ZAM::BinaryReader& bin, ZAM::multi1d<int>& v, size_t& bytes_left,
              const char* record, const char* what) {
  // The 4 is the least number of bytes an element takes: a count of 3 needs 12 more bytes in the
  // file. The test comes before the resize, so a damaged count cannot cause a huge allocation.
  const int n = readFormFacCount(bin, bytes_left, record, what, 4);
  v.resize(n);
  for (int i = 0; i < n; ++i) v[i] = readFormFacInt(bin, bytes_left);
}

// The characters up to the next line feed, which must lie inside the file
// (and within 64 KiB: a type key is a short word).
std::string readLine(ZAM::BinaryReader& bin, size_t& bytes_left, const char* record,
                     const char* what) {
  const size_t limit = std::min<size_t>(bytes_left, 1 << 16);
  std::string s;
  bin.read(s, limit + 1);
  // The +1 stands for the line feed, which is not part of s. With 10 bytes left, 9 characters and
  // a line feed pass, while 10 characters without one give 11 > 10 and are refused.
  if (bin.fail() || s.size() + 1 > bytes_left)
    ZAM::fatal("read(", record, "): ", what, " has no line end within the ", limit,
               " bytes read from the file");
  bytes_left -= s.size() + 1;
  return s;
}

}  // namespace

void write(ZAM::BinaryWriter& bin, const Output_version_t& r) { bin.write(r.out_version); }

void write(ZAM::BinaryWriter& bin, const Bar3ptfnParam_t& r) {
  bin.write(r.mom2_max);
  bin.write(r.j_decay);
  // The extents come from the running job, not from the record: a Bar3ptfn_t that was read and is
  // written again gets the current lattice, whatever its lattice_extents holds.
  writeInts(bin, ZAM::Layout::lattSize());
}

void write(ZAM::BinaryWriter& bin, const FormFac_sequential_source_t& r) {
  // The text must not contain a line feed, since readLine would stop there and take the remaining
  // characters for t_source.
  bin.write(r.seqsrc_type);
  bin.write(r.t_source);
  bin.write(r.t_sink);
  writeInts(bin, r.sink_mom);
  bin.write(r.gamma_insertion);
  write(bin, r.form_factors);
}

void write(ZAM::BinaryWriter& bin, const FormFac_Wilson_3Pt_fn_measurements_t& r) {
  bin.write(r.version);
  bin.write(static_cast<int>(r.sequential_sources.size()));
  for (int i = 0; i < r.sequential_sources.size(); ++i) write(bin, r.sequential_sources[i]);
}

void write(ZAM::BinaryWriter& bin, const Bar3ptfn_t& r) {
  write(bin, r.output_version);
  write(bin, r.param);
  write(bin, r.bar);
}

void read(ZAM::BinaryReader& bin, FormFac_sequential_source_t& r, size_t& bytes_left) {
  const char* const record = "FormFac_sequential_source_t";
  r.seqsrc_type = readLine(bin, bytes_left, record, "seqsrc_type");
  r.t_source = readFormFacInt(bin, bytes_left);
  r.t_sink = readFormFacInt(bin, bytes_left);
  readInts(bin, r.sink_mom, bytes_left, record, "n_sink_mom");
  r.gamma_insertion = readFormFacInt(bin, bytes_left);
  read(bin, r.form_factors, bytes_left);
}

void read(ZAM::BinaryReader& bin, FormFac_Wilson_3Pt_fn_measurements_t& r, size_t& bytes_left) {
  r.version = readFormFacInt(bin, bytes_left);
  // A source holds at least its line end, four ints and two counts.
  const int n = readFormFacCount(bin, bytes_left, "FormFac_Wilson_3Pt_fn_measurements_t",
                                 "sequential sources", 25);
  // The count has already been held against 25 bytes per source: with 100 bytes left, 4 sources
  // pass and 5 are refused.
  r.sequential_sources.resize(n);
  for (int i = 0; i < n; ++i) read(bin, r.sequential_sources[i], bytes_left);
}

void read(ZAM::BinaryReader& bin, Bar3ptfn_t& r, size_t& bytes_left) {
  r.output_version.out_version = readFormFacInt(bin, bytes_left);
  // The parameters are read field by field here because the extents written behind them have no
  // place in Bar3ptfnParam_t.
  r.param.mom2_max = readFormFacInt(bin, bytes_left);
  r.param.j_decay = readFormFacInt(bin, bytes_left);
  readInts(bin, r.lattice_extents, bytes_left, "Bar3ptfn_t", "n_dims");
  read(bin, r.bar, bytes_left);
}

void readBar3ptfnFile(const std::string& name, Bar3ptfn_t& r) {
  ZAM::BinaryReader bin(name);
  // The whole file size is the right start only because the reader still stands at the first byte.
  size_t bytes_left = formFacFileBytes(name);
  read(bin, r, bytes_left);
}

}  // namespace Veltra

// The records of the BAR3PTFN measurement's binary file: the head (output
// version, the measurement's parameters and the lattice extents) and one
// entry per sequential propagator with its form factors (meas/hadron/
// formfac_w.h). Big-endian, no padding, every array as its count followed by
// its elements; the file holds no checksum.
//
//   out_version (11), mom2_max, j_decay, the count 4 and the four extents,
//   version (4), the count of sequential sources, then per source: the
//   seqsrc_type characters and one line-feed byte, t_source, t_sink, the
//   count 3 and sink_mom, gamma_insertion, one FormFac_insertions_t.
//
// Bar3ptfnParam_t  the Param group of the entry (the declared record
//     "InlineBar3ptfnParams::Param_t"): version 6 (j_decay 3, not read) or
//     7 (j_decay read, a direction 0..3), mom2_max in 0 .. the Brillouin
//     zone's largest; another version prints "Input parameter version N
//     unsupported." and ends the job (code 1). Written back as version 7
//     with mom2_max and the j_decay in use.
// write(BinaryWriter&, record)  appends the record; collective as the
//     writer's writes, whose failures end the job naming the file. The
//     parameters are followed by the current lattice extents.
// read(BinaryReader&, record, bytes_left)  parses the record; bytes_left is
//     what the file holds from the reader's position on and is lowered by
//     what is read. A count that is negative or cannot fit in bytes_left,
//     and a seqsrc_type without its line end inside the file, end the job
//     (code 1) with "read(RECORD): ..." before anything is allocated. The
//     extents read go to Bar3ptfn_t::lattice_extents.
// readBar3ptfnFile(name, record)  collective: a whole file, bounded by its
//     size.
#ifndef VELTRA_BAR3PTFN_RECORDS_W_H
#define VELTRA_BAR3PTFN_RECORDS_W_H

#include <cstddef>
#include <string>

#include "core/param_record.h"
#include "meas/hadron/formfac_w.h"
#include "zam.h"

namespace Veltra {

const int kBar3ptfnOutVersion = 11;
const int kBar3ptfnMeasurementsVersion = 4;

struct Bar3ptfnParam_t {
  int mom2_max = 0;
  int j_decay = 3;
  static const RecordLayout<Bar3ptfnParam_t>& layout();
};
VELTRA_RECORD_IO(Bar3ptfnParam_t)

struct Output_version_t {
  int out_version = kBar3ptfnOutVersion;
};

struct FormFac_sequential_source_t {
  std::string seqsrc_type;
  int t_source = 0;
  int t_sink = 0;
  ZAM::multi1d<int> sink_mom;
  int gamma_insertion = 0;
  FormFac_insertions_t form_factors;
};

struct FormFac_Wilson_3Pt_fn_measurements_t {
  int version = kBar3ptfnMeasurementsVersion;
  ZAM::multi1d<FormFac_sequential_source_t> sequential_sources;
};

struct Bar3ptfn_t {
  Output_version_t output_version;
  Bar3ptfnParam_t param;
  ZAM::multi1d<int> lattice_extents;  // filled by the reader only
  FormFac_Wilson_3Pt_fn_measurements_t bar;
};

void write(ZAM::BinaryWriter& bin, const Output_version_t& r);
void write(ZAM::BinaryWriter& bin, const Bar3ptfnParam_t& r);
void write(ZAM::BinaryWriter& bin, const FormFac_sequential_source_t& r);
void write(ZAM::BinaryWriter& bin, const FormFac_Wilson_3Pt_fn_measurements_t& r);
void write(ZAM::BinaryWriter& bin, const Bar3ptfn_t& r);

void read(ZAM::BinaryReader& bin, FormFac_sequential_source_t& r, size_t& bytes_left);
void read(ZAM::BinaryReader& bin, FormFac_Wilson_3Pt_fn_measurements_t& r, size_t& bytes_left);
void read(ZAM::BinaryReader& bin, Bar3ptfn_t& r, size_t& bytes_left);

void readBar3ptfnFile(const std::string& name, Bar3ptfn_t& r);

}  // namespace Veltra

#endif

// YONT gauge files (the format of the predecessor program), read and
// written, whole, as a slab of time slices or replicated, with their header
// record.
//
// File layout, every number big-endian (i32 integers, f32 reals, a
// character one i32 holding its code 0..255): date_size, banner size, a
// spare word 0; the date and the banner, each with its NUL; cfg_version and
// the header fields of that version (the writers always write the list of
// version 7); nrow (4 x i32); the seed (4 x i32, lowest limb first); 820
// f32 statistics (zeros when written, skipped when read); then the links,
// for mu = 0..3, for the even-odd site order of checkerboardSites over
// nrow, each link transposed: 18 f32, column by column, real part first.
// A version-7 file holds 4 (857 + date_size + banner size) + 288 V bytes.
//
// YontGauge_t()   the defaults: nrow the lattice extents, Nd 4, Nc 3,
//                 spec_acc 1, the other numbers 0, the seed the generator's
//                 current state, cfg_version 7, banner "<program version>,
//                 <layer version>", date the local time as "%d %b %y %X
//                 %Z" ("YontGauge_t: cannot get the time." ends the job
//                 when there is no clock).
// write(xml, name, header)  the group with its 30 elements: cfg_version,
//                 date, banner, FermTypeP, Nd, Nc, BetaMC, BetaMD, KappaMC,
//                 KappaMD, MassMC, MassMD, dt, MesTrj, TotalCG, TotalTrj,
//                 spec_acc, NOver, TotalTry, TotalFail, Nf, Npf, RefMomTrj,
//                 RefFnoiseTrj, LamPl, LamMi, AlpLog, AlpExp, nrow, seed;
//                 date and banner as xmlSafeText gives them.
// read(xml, path, header)   the same elements, each required; nrow must
//                 hold 4 entries and the seed is read with its checks
//                 (exactly four limbs inside their widths, not all zero).
//                 Failures are std::string errors. Both from the record's
//                 declared layout (core/param_record.h).
//
// readYont(header, u, file)
//     collective: u resized to Nd and filled; header filled from the file
//     (fields a version does not carry keep their values; versions 1 to 4
//     set FermTypeP 1, versions 1 to 3 also BetaMD = BetaMC and KappaMD =
//     KappaMC). Ends the job (code 1) after a line beginning "readYont: "
//     for a date size outside 1..99, a banner size below 1 or beyond what
//     the file holds, a version outside 1..7, Nd other than 4, Nc other
//     than 3, an extent other than the lattice's (each line ending " (file
//     F)"), and a file shorter than
//     its header says ("readYont: file F holds n bytes, fewer than the m of
//     a YONT file of this lattice"); then the links are checked
//     (checkGaugeLinks, single precision).
// readYont(xml, u, file)
//     the same with a default header; xml opened on a document holding the
//     header as the group yont ("readYont: Error in readyont: " and the
//     text when that fails).
// writeYont(header, u, file)
//     collective: header and links; header.nrow must be the lattice
//     extents. writeYont(xml, u, file): the header from the group "/yont"
//     of the buffer, over the defaults.
// writeYontTrunc(header, u, j_decay, t_start, t_end, file)
//     the slices t_start..t_end along j_decay (wrapping past the last slice
//     when t_start > t_end), with nrow[j_decay] the slab's extent; prints
//     "writeYontTrunc: trunc lattice = " and the four extents. The caller's
//     header is not changed.
// writeYontReplica(header, u, j_decay, n_replica, file)
//     a lattice n_replica times as long along j_decay made of copies of u;
//     leaves header.nrow holding the lattice extents.
// The writers check their arguments before the file is touched, so a bad
// call leaves an existing file as it was: a date of more than 98
// characters ("Apparently wrong configuration file, date_size=n"), a
// header nrow that is not the lattice ("writeYont: header nrow ... is not
// the lattice"), a direction outside 0..3, a slice outside the lattice,
// t_start = t_end, a slab along direction 0 of odd extent, n_replica < 1 or
// a replicated lattice too large; each ends the job through ZAM::fatal.
#ifndef VELTRA_YONT_IO_H
#define VELTRA_YONT_IO_H

#include <string>

#include "core/param_record.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct YontGauge_t {
  YontGauge_t();

  ZAM::multi1d<int> nrow;
  int Nd;
  int Nc;
  int TotalTrj;
  int TotalCG;
  int FermTypeP;
  int spec_acc;
  int NOver;
  int TotalTry;
  int TotalFail;
  int Npf;
  int RefMomTrj;
  int RefFnoiseTrj;
  float MesTrj;
  float BetaMC;
  float BetaMD;
  float dt;
  float KappaMC;
  float KappaMD;
  float MassMC;
  float MassMD;
  float Nf;
  float LamPl;
  float LamMi;
  float AlpLog;
  float AlpExp;
  ZAM::Seed seed;
  int cfg_version;
  std::string banner;
  std::string date;
  static const RecordLayout<YontGauge_t>& layout();
};
VELTRA_RECORD_IO(YontGauge_t)

void readYont(YontGauge_t& header, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
              const std::string& file);
void readYont(ZAM::XMLReader& xml, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
              const std::string& file);

void writeYont(const YontGauge_t& header, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
               const std::string& file);
void writeYont(ZAM::XMLBufferWriter& xml, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
               const std::string& file);
void writeYontTrunc(const YontGauge_t& header, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                    int j_decay, int t_start, int t_end, const std::string& file);
void writeYontReplica(YontGauge_t& header, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                      int j_decay, int n_replica, const std::string& file);

}  // namespace Veltra

#endif

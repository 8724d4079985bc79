// The parameters of the group-theoretical baryon operators ("GROUP_BARYON")
// and the records they carry: dilution schemes, the quark solution files,
// the gauge configuration, the quark orderings with their dilution
// extents, and the table record of one operator.
//
//  GroupBaryonOperatorEnv::name  "GROUP_BARYON".
//  Params  the operator's record (members below). Params(xml, path) reads,
//      below path: Param/Name and Param/version (prints the name,
//      " Version " and the version; a version other than 2 ends the job
//      with the name, ": parameter version ", the number and
//      " unsupported."), Param/LattSize, Param/Baryon_type,
//      Param/SourceSmearing, Param/SinkSmearing, Param/LinkSmearing (key
//      LinkSmearingType), Param/InputFileName (printed), then Cfg; it sets
//      j_decay 3, four allocated gauge fields and three dilution schemes
//      of N 4 and j_decay 3 with empty masks. So that an operator made from
//      XML alone can be evaluated, it also reads, when present,
//      Param/SourceQuarkSmearing and Param/SinkQuarkSmearing (key
//      wvf_kind; absent: NONE) and Param/Quarks, three elem of Spin (1..4)
//      and DispCode (-3..3), with Param/DispLength (absent: 0), into
//      quark_selections. Reader errors are text errors that pass to the
//      caller; a value out of range ends the job naming it.
//  p.writeXML(xml, path), write(xml, path, p)  the summary: version 1,
//      nrow, the link-smearing group as given, InputFileName, mom2_max,
//      j_decay.
//  Params::layout()  the declaration of the record (core/param_record.h)
//      that the constructor reads and writeXML writes.
//  read(xml, path, p)  Qprops (Quarks/elem/Soln_file_names/elem), Cfg and
//      DilutionScheme (elem of dilution_t) into p.
//  read(xml, path, d) for dilution_t: spatial_mask_size, spatial_mask,
//      spin_mask, color_mask (N, j_decay, t_source and ran_seed are not
//      read); for Qprop_t and Solutions_t as above.
//  QuarkSelection_t  the selection of one quark slot: disp_code, spin
//      (0..3), disp_dir, disp_len, disp_index. quarkSelection(spin, code,
//      L)  the selection of a spin 0..3 and a displacement code (0 none,
//      +k forward and -k backward along direction k-1) of length L:
//      disp_dir k-1, disp_len +L or -L, disp_index k or 3+k.
//  BaryonOperator_t  the table record of one operator: seeds, perms,
//      mom2_max, j_decay, marker and one table per quark ordering, each
//      entry a list of momentum x time tables (values). serialize()  the
//      flat form of stoch_baryon_operator.h ((n,0),(E2,E3),(E1,V),(M,T),
//      then every value); a count that differs from the header's ends the
//      job with ": size mismatch in BaryonOperator_t serialization " and
//      the count, header included.
#ifndef VELTRA_GROUP_BARYON_PARAMS_H
#define VELTRA_GROUP_BARYON_PARAMS_H

#include <string>

#include "core/param_record.h"
#include "core/xml_group_reader.h"
#include "io/cfg_io.h"
#include "io/qprop_io.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {
namespace GroupBaryonOperatorEnv {

extern const std::string name;

struct QuarkSelection_t {
  int disp_code = 0;
  int spin = 0;
  int disp_dir = 0;
  int disp_len = 0;
  int disp_index = 0;
};

QuarkSelection_t quarkSelection(int spin, int code, int length);

struct Params {
  struct dilution_t {
    int N = 0;
    ZAM::multi1d<int> spatial_mask_size;
    ZAM::multi1d<ZAM::multi1d<int>> spatial_mask;
    ZAM::multi1d<int> color_mask;
    ZAM::multi1d<int> spin_mask;
    int j_decay = 0;
    int t_source = 0;
    ZAM::Seed ran_seed;
  };
  struct Qprop_t {
    struct Solutions_t {
      ZAM::multi1d<std::string> Soln_file_names;
      ZAM::Seed seed;
    };
    ZAM::multi1d<Solutions_t> solns;
    std::string label;
  };
  struct gaugestuff_t {
    Cfg_t cfg;
    ZAM::multi1d<ZAM::LatticeColorMatrix> u;
  };

  Params() = default;
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;
  static const RecordLayout<Params>& layout();

  GroupXML_t source_quark_smearing;
  GroupXML_t sink_quark_smearing;
  GroupXML_t link_smearing;
  PropSourceSmear_t source_smearing;
  PropSinkSmear_t sink_smearing;
  std::string baryon_type;
  std::string name;
  std::string input_file_name;
  ZAM::multi1d<std::string> operator_names;
  ZAM::multi1d<int> latt_size;
  int mom2_max = 0;
  int j_decay = 0;
  int num_mom = 0;
  int num_operators = 0;
  int num_elementals = 0;
  int num_conj_orderings = 0;
  int num_orderings = 0;
  ZAM::multi1d<ZAM::multi1d<int>> conj_orderings;
  ZAM::multi1d<ZAM::multi1d<int>> orderings;
  ZAM::multi1d<ZAM::multi1d<int>> dilution_extents;
  Qprop_t qprops;
  gaugestuff_t gauge;
  ZAM::multi1d<dilution_t> dilutions;
  // The quark selections of a term made from XML alone (Param/Quarks).
  ZAM::multi1d<QuarkSelection_t> quark_selections;
};

void write(ZAM::XMLWriter& xml, const std::string& path, const Params& p);
void read(ZAM::XMLReader& xml, const std::string& path, Params& p);
void read(ZAM::XMLReader& xml, const std::string& path, Params::dilution_t& d);
void read(ZAM::XMLReader& xml, const std::string& path, Params::Qprop_t& q);
void read(ZAM::XMLReader& xml, const std::string& path, Params::Qprop_t::Solutions_t& s);

struct BaryonOperator_t {
  struct BaryonOperatorInsertion_t {
    struct BaryonOperatorIndex_t {
      ZAM::multi1d<ZAM::multi2d<ZAM::Complex>> values;
    };
    ZAM::multi3d<BaryonOperatorIndex_t> op;
  };
  ZAM::Seed seed_l;
  ZAM::Seed seed_m;
  ZAM::Seed seed_r;
  ZAM::multi1d<ZAM::multi1d<int>> perms;
  int mom2_max = 0;
  int j_decay = 0;
  int marker = 0;
  ZAM::multi1d<BaryonOperatorInsertion_t> orderings;

  ZAM::multi1d<ZAM::Complex> serialize() const;
};

}  // namespace GroupBaryonOperatorEnv
}  // namespace Veltra

#endif

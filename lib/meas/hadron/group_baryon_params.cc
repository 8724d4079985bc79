// The parameters of the group baryon operators (see group_baryon_params.h).
#include "meas/hadron/group_baryon_params.h"

#include <vector>

#include "core/param_record.h"
#include "meas/hadron/stoch_baryon_operator.h"
#include "meas/smear/no_quark_smearing.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {
namespace GroupBaryonOperatorEnv {

const std::string name = "GROUP_BARYON";

QuarkSelection_t quarkSelection(int spin, int code, int length) {
  QuarkSelection_t q;
  q.spin = spin;
  q.disp_code = code;
  if (code > 0) {
    q.disp_dir = code - 1;
    q.disp_len = length;
    q.disp_index = code;
  } else if (code < 0) {
    q.disp_dir = -code - 1;
    q.disp_len = -length;
    q.disp_index = 3 - code;
  }
  return q;
}

namespace {

// A quark-smearing group of the parameters; NONE when the element is absent.
GroupXML_t quarkSmearingGroup(ZAM::XMLReader& param, const std::string& tag) {
  if (param.count(tag) > 0) return readXMLGroup(param, tag, "wvf_kind");
  GroupXML_t g;
  g.id = NoQuarkSmearingEnv::name;
  g.xml = "<" + tag + "><wvf_kind>" + g.id + "</wvf_kind></" + tag + ">\n";
  g.path = "/" + tag;
  return g;
}

// Param/Quarks: three selections, each a spin 1..4 and a code -3..3, with
// the one length Param/DispLength.
ZAM::multi1d<QuarkSelection_t> readSelections(ZAM::XMLReader& param) {
  ZAM::multi1d<QuarkSelection_t> q;
  if (param.count("Quarks") == 0) return q;
  const int n = param.count("Quarks/elem");
  if (n != 3) ZAM::fatal(name, ": Quarks needs 3 elem but has ", n);
  int length = 0;
  if (param.count("DispLength") > 0) ZAM::read(param, "DispLength", length);
  q.resize(3);
  for (int i = 0; i < 3; ++i) {
    const std::string at = "Quarks/elem[" + std::to_string(i + 1) + "]/";
    int spin = 0, code = 0;
    ZAM::read(param, at + "Spin", spin);
    ZAM::read(param, at + "DispCode", code);
    checks::enforce(checks::inRange(1, 4)(name, "Quarks/elem/Spin", spin));
    checks::enforce(checks::inRange(-3, 3)(name, "Quarks/elem/DispCode", code));
    q[i] = quarkSelection(spin - 1, code, length);
  }
  return q;
}

}  // namespace

Params::Params(ZAM::XMLReader& xml_in, const std::string& path) {
  ZAM::XMLReader top(xml_in, path);
  j_decay = 3;
  latt_size.resize(ZAM::Nd);
  int version = 0;
  ZAM::read(top, "Param/Name", name);
  ZAM::read(top, "Param/version", version);
  ZARIR::cout << name << " Version " << version << std::endl;
  if (version != 2) ZAM::fatal(name, ": parameter version ", version, " unsupported.");
  ZAM::read(top, "Param/LattSize", latt_size);
  ZAM::read(top, "Param/Baryon_type", baryon_type);
  read(top, "Param/SourceSmearing", source_smearing);
  read(top, "Param/SinkSmearing", sink_smearing);
  link_smearing = readXMLGroup(top, "Param/LinkSmearing", "LinkSmearingType");
  ZAM::read(top, "Param/InputFileName", input_file_name);
  ZARIR::cout << input_file_name << std::endl;

  ZAM::XMLReader param(top, "Param");
  source_quark_smearing = quarkSmearingGroup(param, "SourceQuarkSmearing");
  sink_quark_smearing = quarkSmearingGroup(param, "SinkQuarkSmearing");
  quark_selections = readSelections(param);

  gauge.u.resize(ZAM::Nd);
  read(top, "Cfg", gauge.cfg);
  dilutions.resize(3);
  for (int i = 0; i < dilutions.size(); ++i) {
    dilutions[i].N = 4;
    dilutions[i].j_decay = 3;
  }
}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", 1);
  ZAM::write(xml, "nrow", latt_size);
  xml.writeXML(link_smearing.xml);
  ZAM::write(xml, "InputFileName", input_file_name);
  ZAM::write(xml, "mom2_max", mom2_max);
  ZAM::write(xml, "j_decay", j_decay);
  ZAM::pop(xml);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const Params& p) { p.writeXML(xml, path); }

void read(ZAM::XMLReader& xml, const std::string& path, Params::Qprop_t::Solutions_t& s) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "Soln_file_names", s.Soln_file_names);
}

void read(ZAM::XMLReader& xml, const std::string& path, Params::Qprop_t& q) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "Quarks", q.solns);
}

void read(ZAM::XMLReader& xml, const std::string& path, Params::dilution_t& d) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "spatial_mask_size", d.spatial_mask_size);
  ZAM::read(top, "spatial_mask", d.spatial_mask);
  ZAM::read(top, "spin_mask", d.spin_mask);
  ZAM::read(top, "color_mask", d.color_mask);
}

void read(ZAM::XMLReader& xml, const std::string& path, Params& p) {
  ZAM::XMLReader top(xml, path);
  read(top, "Qprops", p.qprops);
  read(top, "Cfg", p.gauge.cfg);
  ZAM::read(top, "DilutionScheme", p.dilutions);
}

ZAM::multi1d<ZAM::Complex> BaryonOperator_t::serialize() const {
  return flattenTables(
      orderings,
      [](const BaryonOperatorInsertion_t& ins, int j, int k, int l) {
        std::vector<const ZAM::multi2d<ZAM::Complex>*> t;
        const auto& values = ins.op(j, k, l).values;
        for (int m = 0; m < values.size(); ++m) t.push_back(&values[m]);
        return t;
      },
      true,
      [](size_t count) {
        ZAM::fatal(": size mismatch in BaryonOperator_t serialization ", count);
      });
}

}  // namespace GroupBaryonOperatorEnv
}  // namespace Veltra

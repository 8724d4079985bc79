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

// The NONE group that stands for an absent quark smearing `tag`.
GroupXML_t noQuarkSmearing(const std::string& tag) {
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

// Param/version, read after Param/Name: printed ("NAME Version V"), then
// refused unless it is `accepted`, in the words of the record's own name;
// the summary writes version `written`.
RecordStep<Params> versionAfterName(int accepted, int written) {
  return {[accepted](ZAM::XMLReader& xml, Params& p, int) {
            int version = 0;
            ZAM::read(xml, "Param/version", version);
            ZARIR::cout << p.name << " Version " << version << std::endl;
            if (version != accepted)
              ZAM::fatal(p.name, ": parameter version ", version, " unsupported.");
          },
          [written](ZAM::XMLWriter& xml, const Params&) { ZAM::write(xml, "version", written); }};
}

// A member in the summary only, as `tag` (the input has it under another
// name, or not at all).
template <class M>
RecordStep<Params> inSummary(const char* tag, M Params::*m) {
  return {nullptr, [tag, m](ZAM::XMLWriter& xml, const Params& p) { ZAM::write(xml, tag, p.*m); }};
}

}  // namespace

// The input is read from Param (and Cfg); the summary has names and members
// of its own, so that most entries are read-only and the summary's are
// write-only, each where its place in either order puts it.
const RecordLayout<Params>& Params::layout() {
  using P = Params;
  static const RecordLayout<P> l =
      RecordLayout<P>(GroupBaryonOperatorEnv::name)
          .member("Param/Name", &P::name)
          .readOnly()
          .step(versionAfterName(2, 1))
          .member("Param/LattSize", &P::latt_size)
          .readOnly()
          .step(inSummary("nrow", &P::latt_size))
          .member("Param/Baryon_type", &P::baryon_type)
          .readOnly()
          .member("Param/SourceSmearing", &P::source_smearing)
          .readOnly()
          .member("Param/SinkSmearing", &P::sink_smearing)
          .readOnly()
          .group("Param/LinkSmearing", &P::link_smearing, "LinkSmearingType")
          .readOnly()
          // The group's text as it was read, a line of its own.
          .step(nullptr, [](ZAM::XMLWriter& xml, const P& p) { xml.writeXML(p.link_smearing.xml); })
          .member("Param/InputFileName", &P::input_file_name)
          .readOnly()
          .step([](ZAM::XMLReader&, P& p, int) { ZARIR::cout << p.input_file_name << std::endl; },
                nullptr)
          .step(inSummary("InputFileName", &P::input_file_name))
          // So that an operator made from XML alone can be evaluated.
          .optionalGroup("SourceQuarkSmearing", &P::source_quark_smearing, "wvf_kind",
                         [] { return noQuarkSmearing("SourceQuarkSmearing"); })
          .inside("Param")
          .readOnly()
          .optionalGroup("SinkQuarkSmearing", &P::sink_quark_smearing, "wvf_kind",
                         [] { return noQuarkSmearing("SinkQuarkSmearing"); })
          .inside("Param")
          .readOnly()
          .step(
              [](ZAM::XMLReader& xml, P& p, int) {
                ZAM::XMLReader param(xml, "Param");
                p.quark_selections = readSelections(param);
              },
              nullptr)
          .step([](ZAM::XMLReader& xml, P& p, int) { read(xml, "Cfg", p.gauge.cfg); }, nullptr)
          .step(inSummary("mom2_max", &P::mom2_max))
          .step(inSummary("j_decay", &P::j_decay))
          .finally([](P& p) {
            p.j_decay = 3;
            p.gauge.u.resize(ZAM::Nd);
            p.dilutions.resize(3);
            for (int i = 0; i < p.dilutions.size(); ++i) {
              p.dilutions[i].N = 4;
              p.dilutions[i].j_decay = 3;
            }
          });
  return l;
}

Params::Params(ZAM::XMLReader& xml, const std::string& path) { readRecord(xml, path, *this); }

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  writeRecord(xml, path, *this);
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

// Fatal paths of the record header readers, one case per run:
//   header_probe CASE
// Each case reads a header group that must end the job with code 1 after
// its message; "survived" on the standard output means it did not.
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "io/qprop_io.h"
#include "io/seqprop_io.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace Veltra;

namespace {

// Turns a header text into a deferred read of the group at /h. The text makers below wrap small
// variations in otherwise fixed XML, cases() pairs each text with the header type that should
// refuse it, and main runs the one pair named on the command line. Header cannot be deduced from
// the text, so each entry names it explicitly. The closure copies the text and parses it only when
// called, so the other entries are never parsed.
template <class Header>
std::function<void()> reads(const std::string& text) {
  return [text] {
    std::istringstream is(text);
    ZAM::XMLReader xml(is);
    Header h;
    read(xml, "/h", h);
  };
}

// Short action and solver groups shared by the propagator texts, so that those cases differ from
// one another in the part under test.
const std::string kAct = "<FermionAction><FermAct>WILSON</FermAct></FermionAction>";
const std::string kInv = "<InvertParam><invType>CG_INVERTER</invType></InvertParam>";

// The version 5 layout is flat, with type, wave state and coordinates directly under h. The
// strings go in unchecked, so a case can pass an unknown type or too few coordinates:
// v5-wall-short gives "0 5" while j_decay stays 3, which leaves no entry at index 3. `extra` lands
// just before the closing tag, for groups such as ShellSource.
std::string v5Source(const std::string& type, const std::string& wave, const std::string& coords,
                     const std::string& extra = "") {
  return "<h><version>5</version><source_type>" + type + "</source_type><wave_state>" + wave +
         "</wave_state><j_decay>3</j_decay><t_source>" + coords + "</t_source>" + extra + "</h>";
}

// Version 6 nests everything in a Source group. Both j_decay and t_srce come from `inner`, so a
// case can leave one out, as t_srce-none does, or give a direction outside 0 to 3.
std::string v6Source(const std::string& inner) {
  return "<h><version>6</version><Source><SourceType>POINT_SOURCE</SourceType>" + inner +
         "</Source></h>";
}

// Repeats one complete element n times, each with its sink, propagator and source headers, so the
// number of elements is what a case varies. The table asks for 1 and 3 with QQbarMescomp_t and for
// 2 with QQQBarcomp_t.
std::string forwardProps(int n) {
  const std::string one =
      "<elem><PropSink><version>5</version><Sink><SinkType>POINT_SINK</SinkType><j_decay>3"
      "</j_decay></Sink></PropSink><ForwardProp><version>9</version><quarkSpinType>FULL"
      "</quarkSpinType><obsvP>true</obsvP>" + kAct + kInv + "</ForwardProp><PropSource><version>6"
      "</version><Source><SourceType>POINT_SOURCE</SourceType><j_decay>3</j_decay><t_srce>0 0 0 1"
      "</t_srce></Source></PropSource></elem>";
  std::string s = "<ForwardProps>";
  for (int i = 0; i < n; ++i) s += one;
  return s + "</ForwardProps>";
}

const std::map<std::string, std::function<void()>>& cases() {
  // Built on the first call; it holds texts and closures, and no XML is read yet. The version
  // cases carry nothing but the version number, so a reader that accepted it would find none of
  // the other groups. The misplaced-boundary cases put the boundary directly under h, outside the
  // FermionAction group.
  static const std::map<std::string, std::function<void()>> c = {
      {"source-version-7", reads<PropSourceConst_t>("<h><version>7</version></h>")},
      {"source-smear-version-5", reads<PropSourceSmear_t>("<h><version>5</version></h>")},
      {"sink-version-6", reads<PropSinkSmear_t>("<h><version>6</version></h>")},
      {"prop-version-3", reads<VeltraProp_t>("<h><version>3</version></h>")},
      {"prop-version-11", reads<VeltraProp_t>("<h><version>11</version></h>")},
      {"multiprop-version-4", reads<VeltraMultiProp_t>("<h><version>4</version></h>")},
      {"seqsource-version-3", reads<SeqSource_t>("<h><version>3</version></h>")},
      {"seqprop-version-5", reads<VeltraSeqProp_t>("<h><version>5</version></h>")},
      {"qqq-version-3", reads<QQQBarcomp_t>("<h><version>3</version></h>")},
      {"t_srce-three", reads<PropSourceConst_t>(v6Source("<j_decay>3</j_decay><t_srce>0 0 7</t_srce>"))},
      {"t_srce-none", reads<PropSourceConst_t>(v6Source("<j_decay>3</j_decay>"))},
      {"t_srce-bad-j_decay", reads<PropSourceConst_t>(v6Source("<j_decay>4</j_decay><t_srce>0 0 0 7</t_srce>"))},
      {"t_srce-negative-j_decay", reads<PropSourceConst_t>(v6Source("<j_decay>-1</j_decay><t_srce>0 0 0 7</t_srce>"))},
      {"v5-p-wave", reads<PropSourceConst_t>(v5Source("POINT_SOURCE", "P_WAVE", "0 0 0 1"))},
      {"v5-laplace", reads<PropSourceConst_t>(v5Source(
          "SHELL_SOURCE", "S_WAVE", "0 0 0 1",
          "<ShellSource><SourceSmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>2"
          "</wvf_param><wvfIntPar>5</wvfIntPar></SourceSmearingParam><laplace_power>1"
          "</laplace_power></ShellSource>"))},
      {"v5-unknown-type", reads<PropSourceConst_t>(v5Source("MOMENTUM_SOURCE", "S_WAVE", "0 0 0 1"))},
      {"v5-wall-short", reads<PropSourceConst_t>(v5Source("WALL_SOURCE", "S_WAVE", "0 5"))},
      {"v4-unknown-sink", reads<PropSinkSmear_t>(
          "<h><version>4</version><sink_type>NOSUCH_SINK</sink_type><wave_state>S_WAVE</wave_state>"
          "<j_decay>3</j_decay></h>")},
      {"v4-d-wave", reads<PropSinkSmear_t>(
          "<h><version>4</version><sink_type>POINT_SINK</sink_type><wave_state>D_WAVE</wave_state>"
          "<j_decay>3</j_decay></h>")},
      {"prop-misplaced-boundary", reads<VeltraProp_t>(
          "<h><version>9</version>" + kAct + "<quarkSpinType>FULL</quarkSpinType>" + kInv +
          "<obsvP>true</obsvP><boundary>1 1 1 -1</boundary></h>")},
      {"multiprop-misplaced-boundary", reads<VeltraMultiProp_t>(
          "<h><version>7</version><MultiMasses>0.1</MultiMasses>" + kAct + kInv +
          "<nonRelProp>false</nonRelProp><boundary>1 1 1 -1</boundary></h>")},
      {"qqbar-three", reads<QQbarMescomp_t>("<h><Dirac_basis>true</Dirac_basis>" + forwardProps(3) + "</h>")},
      {"qqbar-one", reads<QQbarMescomp_t>("<h><Dirac_basis>true</Dirac_basis>" + forwardProps(1) + "</h>")},
      {"qqq-two", reads<QQQBarcomp_t>("<h><version>2</version><Dirac_basis>true</Dirac_basis>" +
                                      forwardProps(2) + "</h>")},
  };
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  // No lattice is set up after this, so a case here must not depend on lattice extents or create
  // fields.
  ZAM::ZAM_initialize(&argc, &argv);
  const std::string name = argc > 1 ? argv[1] : "";
  const auto it = cases().find(name);
  if (it == cases().end()) {
    ZARIR::cerr << "header_probe: unknown case " << name << std::endl;
    // Code 2 tells a mistyped case name from the code 1 of a refused header. The call below
    // dereferences `it`, so it relies on the abort not returning.
    ZAM::ZAM_abort(2);
  }
  // The document is parsed and read inside this call; a refused header ends the job here, and the
  // lines below are not reached.
  it->second();
  ZARIR::cout << "survived" << std::endl;
  ZAM::ZAM_finalize();
  return 0;
}

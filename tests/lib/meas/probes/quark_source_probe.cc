// Fatal paths of the quark sources, sinks, smearings and displacements, one
// per mode, on a 4^3 x 8 lattice; each mode that must end the job prints
// its message and aborts, so "probe done" on the standard output means it
// did not. The --list-* modes ask a factory for an unknown key, so that it
// prints its listing of the registered keys on the error stream; the probe
// then prints the text it threw and "probe done".
//   quark_source_probe --MODE
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "actions/boson/operator/klein_gord.h"
#include "meas/sinks/sink_smear2.h"
#include "meas/sinks/sink_smearing_aggregate.h"
#include "meas/smear/quark_displacement.h"
#include "meas/smear/quark_displacement_aggregate.h"
#include "meas/smear/quark_smearing.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "meas/smear/quark_source_sink.h"
#include "meas/smear/smearing_groups.h"
#include "meas/sources/source_const_aggregate.h"
#include "meas/sources/source_construction.h"
#include "meas/sources/source_fillers.h"
#include "meas/sources/source_smearing_aggregate.h"
#include "probe_test_util.h"
#include "util/gauge/reunit.h"
#include "zam.h"

namespace {

using namespace Veltra;
// One matrix field per direction, ZAM::Nd in all; this is the form in which the sources, smearings
// and displacements here take their links.
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;

// Assigning 1.0 sets each link to the unit matrix. The modes using these links test how arguments
// are refused, so a trivial field is enough.
Gauge unitLinks() {
  Gauge u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = 1.0;
  return u;
}

// The tag has to be the root of the text, since the path is just a slash and the tag. The key
// argument is the tag name under which the group holds its factory key, such as DisplacementType
// or wvf_kind.
GroupXML_t groupOf(const std::string& text, const std::string& tag, const std::string& key) {
  std::istringstream is(text);
  ZAM::XMLReader top(is);
  return readXMLGroup(top, "/" + tag, key);
}

template <class T>
Handle<QuarkDisplacement<T>> displacementOf(const std::string& text) {
  // This makes the displacement without applying it, which is enough where the parameters
  // themselves are refused. A mode that needs the sign check must call the result with a field,
  // links and a sign.
  return createFromGroup<TheQuarkDisplacementFactory<T>>(
      groupOf(text, "Displacement", "DisplacementType"), "/Displacement");
}
template <class T>
Handle<QuarkSmearing<T>> smearingOf(const std::string& text) {
  // Like displacementOf, this stops after construction, and no links are needed. The type T
  // selects which factory is asked, so a key must be registered for that field type.
  return createFromGroup<TheQuarkSmearingFactory<T>>(groupOf(text, "SmearingParam", "wvf_kind"),
                                                     "/SmearingParam");
}

// On the 4^3 x 8 lattice the valid ranges are 0..3 for x, y and z and 0..7 for t. Nothing is
// checked here, so a mode can pass a site outside them.
ZAM::multi1d<int> site(int x, int y, int z, int t) {
  ZAM::multi1d<int> c(4);
  c[0] = x;
  c[1] = y;
  c[2] = z;
  c[3] = t;
  return c;
}

// A diluted Z(N) source group with the given masks, N, j_decay and version.
std::string dilute(const std::string& size, const std::string& mask, const std::string& colors,
                   const std::string& spins, int N = 2, int j_decay = 3, int version = 1) {
  // The last three arguments default to accepted values, so a mode can spoil one of them at a
  // time. For example, dilute(..., 2, 3, 2) keeps N = 2 and j_decay = 3 and changes only the
  // version. The mask is given as ready elem tags, the size, colours and spins as lists separated
  // by spaces.
  return "<Source><version>" + std::to_string(version) +
         "</version><SourceType>RAND_DILUTE_ZN_SOURCE</SourceType><ran_seed><Seed><elem>1</elem>"
         "<elem>0</elem><elem>0</elem><elem>0</elem></Seed></ran_seed><N>" +
         std::to_string(N) + "</N><j_decay>" + std::to_string(j_decay) +
         "</j_decay><t_source>0</t_source><spatial_mask_size>" + size +
         "</spatial_mask_size><spatial_mask>" + mask + "</spatial_mask><color_mask>" + colors +
         "</color_mask><spin_mask>" + spins + "</spin_mask></Source>";
}
// The source is made and dropped without being run, so the dilute modes have to be refused during
// construction. propSource goes further and also builds the source on links.
void fermionSource(const std::string& text) {
  createFromGroup<TheFermSourceConstructionFactory>(groupOf(text, "Source", "SourceType"),
                                                    "/Source");
}

// A propagator source made from its Source group and built on unit links.
void propSource(const std::string& text) {
  (*createFromGroup<ThePropSourceConstructionFactory>(groupOf(text, "Source", "SourceType"),
                                                      "/Source"))(unitLinks());
}
// The body goes in unchanged after the type, so a mode can leave out a required tag simply by not
// passing it.
std::string source(const std::string& key, int version, const std::string& body) {
  return "<Source><version>" + std::to_string(version) + "</version><SourceType>" + key +
         "</SourceType>" + body + "</Source>";
}
// The group is well formed and only its key is unregistered, so the failure comes from the factory
// lookup and not from the XML.
const std::string kNoSuchDisplacement =
    "<Displacement><DisplacementType>NO_SUCH_KEY</DisplacementType></Displacement>";
// The fermion point source smearing applied to a zero fermion.
void pointSmearing(int version, const std::string& body) {
  // The field is zero because its values do not matter here. A smearing gets its links when it is
  // made, unlike a source construction, which gets them when it is run.
  ZAM::LatticeFermion psi = ZAM::zero;
  (*createFromGroup<TheFermSourceSinkFactory>(
      groupOf(source("POINT_SOURCE", version, "<j_decay>3</j_decay>" + body), "Source",
              "SourceType"),
      "/Source", unitLinks()))(psi);
}

// A propagator sink smearing made from its Sink group and applied.
void propSink(const std::string& key, int version, const std::string& body) {
  // The sink is found by SinkType in a Sink group, not by SourceType, and it works on an existing
  // propagator in place.
  const std::string text = "<Sink><version>" + std::to_string(version) + "</version><SinkType>" +
                           key + "</SinkType>" + body + "</Sink>";
  ZAM::LatticePropagator q = ZAM::zero;
  (*createFromGroup<ThePropSourceSinkFactory>(groupOf(text, "Sink", "SinkType"), "/Sink",
                                              unitLinks()))(q);
}

// A propagator displacement made from its group and applied to a zero
// propagator with the sign given.
void propDisplacement(const std::string& body, PlusMinus isign = PLUS) {
  // The sign is a separate argument because it is not part of the XML group; --deriv-isign uses it
  // to pass a value other than PLUS.
  ZAM::LatticePropagator q = ZAM::zero;
  (*displacementOf<ZAM::LatticePropagator>("<Displacement>" + body + "</Displacement>"))(
      q, unitLinks(), isign);
}
// The dir argument is a whole tag, not a number, so it can be empty for a key that is tested
// without a direction, as --deriv-sum-version does.
std::string deriv(const std::string& key, int version, const std::string& dir) {
  return "<version>" + std::to_string(version) + "</version><DisplacementType>" + key +
         "</DisplacementType>" + dir + "<deriv_length>1</deriv_length>";
}
// The limit for t depends on j_decay: along direction 3 the last slice is 7, along direction 2 it
// is 3.
std::string wall(const std::string& key, int j_decay, int t) {
  return source(key, 1,
                "<j_decay>" + std::to_string(j_decay) + "</j_decay><t_source>" + std::to_string(t) +
                    "</t_source>");
}
// The first fixed direction stays 0 at coordinate 1, and the arguments give the second. partial(0,
// 3) therefore fixes direction 0 at two different coordinates, while partial(0, 1) repeats the
// first entry exactly.
std::string partial(int dir, int coord) {
  return source("PARTIAL_WALL_SOURCE", 1,
                "<FixedDirs><elem><dir>0</dir><coord>1</coord></elem><elem><dir>" +
                    std::to_string(dir) + "</dir><coord>" + std::to_string(coord) +
                    "</coord></elem></FixedDirs>");
}
// The fermion shell source smearing applied to a zero fermion.
void shellSmearing(const std::string& body) {
  // The version is fixed at 2 and the body is free, so a mode can leave out either the smearing
  // group or j_decay.
  ZAM::LatticeFermion psi = ZAM::zero;
  (*createFromGroup<TheFermSourceSinkFactory>(
      groupOf(source("SHELL_SOURCE", 2, body), "Source", "SourceType"), "/Source", unitLinks()))(
      psi);
}

// Writes, in lexicographic site order, what the sources, smearings and
// displacements make from one gauge field: bytes that must not depend on
// the number of processes. The links are random SU(3) from the run's
// generator (layout-independent), reunitarised.
void writeResults(const std::string& file) {
  // The order of the calls below is part of the result: it sets the order of the fields in the
  // file and the order in which random numbers are drawn. Files can be compared only when they
  // were written by the same sequence.
  Gauge u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    // Gaussian matrices are not unitary, so each one is brought back to SU(3) before any field is
    // built from the links.
    ZAM::gaussian(u[mu]);
    reunit(u[mu]);
  }
  ZAM::BinaryWriter bin(file);
  // The three groups defined here are used by the shell source and again by the shell sink, so
  // both ends are tested with the same link smearing, quark smearing and displacement. Direction 3
  // is left out of both smearings, matching the j_decay of the source.
  const std::string stout =
      "<LinkSmearing><LinkSmearingType>STOUT_SMEAR</LinkSmearingType><version>2</version>"
      "<link_smear_num>1</link_smear_num><link_smear_fact>0.1</link_smear_fact>"
      "<no_smear_dir>3</no_smear_dir></LinkSmearing>";
  const std::string gauss =
      "<SmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>2</wvf_param>"
      "<wvfIntPar>3</wvfIntPar><no_smear_dir>3</no_smear_dir></SmearingParam>";
  const std::string disp =
      "<Displacement><DisplacementType>SIMPLE_DISPLACEMENT</DisplacementType>"
      "<disp_length>2</disp_length><disp_dir>1</disp_dir></Displacement>";
  // Unlike propSource, this uses the random links and returns the field, so transport between
  // sites really affects the bytes written.
  auto prop = [&](const std::string& text) {
    return (*createFromGroup<ThePropSourceConstructionFactory>(
        groupOf(text, "Source", "SourceType"), "/Source"))(u);
  };
  // This propagator is the input of the later stages. The sink smearing and then the displacement
  // change it in place, and it is written after each step, so the first file that differs by stage
  // shows where a dependence on the process count enters. Its source point 1 2 3 1 lies away from
  // the origin in every direction.
  ZAM::LatticePropagator shell = prop(source(
      "SHELL_SOURCE", 2, gauss + disp + stout + "<t_srce>1 2 3 1</t_srce><j_decay>3</j_decay>"));
  write(bin, shell);
  write(bin, prop(source("RAND_Z2_WALL_SOURCE", 1, "<j_decay>3</j_decay><t_source>2</t_source>")));
  write(bin, prop(source("MOMENTUM_VOLUME_SOURCE", 1, "<t_dir>3</t_dir><mom>1 2 0 1</mom>")));
  // The mask entry 1 0 1 stays below the mask size 2 1 2 in each component, and only colours 0 and
  // 2 and spins 1 and 3 are named. N = 3 replaces the default 2.
  write(bin,
        (*createFromGroup<TheFermSourceConstructionFactory>(
            groupOf(dilute("2 1 2", "<elem>1 0 1</elem>", "0 2", "1 3", 3), "Source", "SourceType"),
            "/Source"))(u));
  (*createFromGroup<ThePropSourceSinkFactory>(
      groupOf("<Sink><version>2</version><SinkType>SHELL_SINK</SinkType>" + gauss + disp + stout +
                  "</Sink>",
              "Sink", "SinkType"),
      "/Sink", u))(shell);
  // Second state of the shell propagator, now smeared at the sink; it must be written before the
  // displacement below overwrites it.
  write(bin, shell);
  (*displacementOf<ZAM::LatticePropagator>(
      "<Displacement><version>1</version><DisplacementType>A1xD_T2-DERIV</DisplacementType>"
      "<deriv_dir>1</deriv_dir><deriv_length>1</deriv_length></Displacement>"))(shell, u, MINUS);
  // Third state, after a derivative displacement with MINUS, the sign that the modes do not use by
  // default.
  write(bin, shell);
  ZAM::LatticePropagator kg;
  // The last argument, 4, is one past the directions 0..3 and has to be accepted here, while
  // --klein-gord-j-decay passes -1 to have it refused. The shell propagator is the input, and the
  // result goes to a separate field.
  klein_gord(u, shell, kg, ZAM::Real(0.25), 4);
  write(bin, kg);
  // The file is closed before the line is printed, so the message comes only after all fields have
  // been handed over.
  bin.close();
  ZARIR::cout << "fields written" << std::endl;
}

// The table is built at the first call and kept, so the reference stays valid. A new mode should
// spoil one thing and keep the rest acceptable; otherwise an earlier check may end the job with
// another message than the one the mode is named for.
const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--klein-gord-j-decay",
       [] {
         ZAM::LatticeFermion psi = ZAM::zero, chi;
         klein_gord(unitLinks(), psi, chi, ZAM::Real(0.0), -1);
       }},
      {"--gaussian-no-smear-dir",
       [] {
         // Construction alone has to refuse the direction -1, since the smearing is never applied
         // here.
         smearingOf<ZAM::LatticeFermion>(
             "<SmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>2</wvf_param>"
             "<wvfIntPar>3</wvfIntPar><no_smear_dir>-1</no_smear_dir></SmearingParam>");
       }},
      {"--simple-disp-dir",
       [] {
         // Directions run from 0 to 3, so 4 is the first one too large; the length 1 is
         // acceptable.
         displacementOf<ZAM::LatticeFermion>(
             "<Displacement><DisplacementType>SIMPLE_DISPLACEMENT</DisplacementType>"
             "<disp_length>1</disp_length><disp_dir>4</disp_dir></Displacement>");
       }},
      {"--simple-isign",
       [] {
         // The group is valid, so the displacement has to be applied before the sign is looked at.
         // The cast hands over the bare number 0 in place of PLUS or MINUS.
         ZAM::LatticeColorVector v = ZAM::zero;
         (*displacementOf<ZAM::LatticeColorVector>(
             "<Displacement><DisplacementType>SIMPLE_DISPLACEMENT</DisplacementType>"
             "<disp_length>1</disp_length><disp_dir>0</disp_dir></Displacement>"))(
             v, unitLinks(), static_cast<PlusMinus>(0));
       }},
      {"--srcfil-color",
       [] {
         ZAM::LatticeColorVector v = ZAM::zero;
         // Colours are 0..2, so 3 is the first one outside; the site at the origin is valid.
         srcfil(v, site(0, 0, 0, 0), 3);
       }},
      {"--srcfil-spin",
       [] {
         ZAM::LatticeFermion f = ZAM::zero;
         // Spin is the last argument. The colour 0 before it is valid, so only the -1 can be
         // refused.
         srcfil(f, site(0, 0, 0, 0), 0, -1);
       }},
      {"--srcfil-site",
       [] {
         ZAM::LatticeFermion f = ZAM::zero;
         // The time extent is 8, so t = 8 is one past the last slice. Colour and spin are both
         // valid.
         srcfil(f, site(0, 0, 0, 8), 0, 0);
       }},
      {"--walfil-color",
       [] {
         ZAM::LatticeFermion f;
         // The third argument is the direction, valid here, and the fourth is the colour, -1.
         walfil(f, 0, 3, -1, 0);
       }},
      {"--walfil-dir",
       [] {
         ZAM::LatticeFermion f;
         // The same call with a valid colour and the direction 4, one past the last.
         walfil(f, 0, 4, 0, 0);
       }},
      {"--dilute-version",
       [] { fermionSource(dilute("1 1 1", "<elem>0 0 0</elem>", "0", "0", 2, 3, 2)); }},
      {"--dilute-size", [] { fermionSource(dilute("1 1", "<elem>0 0 0</elem>", "0", "0")); }},
      {"--dilute-empty", [] { fermionSource(dilute("1 1 1", "", "0", "0")); }},
      {"--dilute-entry",
       [] { fermionSource(dilute("1 1 1", "<elem>0 0 0</elem><elem>0 0</elem>", "0", "0")); }},
      {"--dilute-color", [] { fermionSource(dilute("1 1 1", "<elem>0 0 0</elem>", "0 3", "0")); }},
      {"--dilute-spin", [] { fermionSource(dilute("1 1 1", "<elem>0 0 0</elem>", "0", "4")); }},
      {"--dilute-period", [] { fermionSource(dilute("2 0 1", "<elem>0 0 0</elem>", "0", "0")); }},
      {"--dilute-n", [] { fermionSource(dilute("1 1 1", "<elem>0 0 0</elem>", "0", "0", 0)); }},
      {"--dilute-j-decay",
       [] { fermionSource(dilute("1 1 1", "<elem>0 0 0</elem>", "0", "0", 2, 4)); }},
      {"--point-version",
       [] {
         // Versions 1 and 2 are used by the other point source modes, so 3 is the nearest number
         // above them; the position is valid.
         propSource(source("POINT_SOURCE", 3, "<j_decay>3</j_decay><t_srce>0 0 0 0</t_srce>"));
       }},
      {"--point-t-srce-size",
       [] { propSource(source("POINT_SOURCE", 2, "<j_decay>3</j_decay><t_srce>1 2 3</t_srce>")); }},
      {"--point-t-srce-outside",
       [] {
         // Only the last coordinate is outside: the extents 4 4 4 8 allow 1 2 3 but end at 7 in
         // time.
         propSource(source("POINT_SOURCE", 2, "<j_decay>3</j_decay><t_srce>1 2 3 8</t_srce>"));
       }},
      {"--point-disp-dir",
       [] {
         // Version 1 takes the displacement as plain disp_length and disp_dir tags in the source,
         // where version 2 is given a Displacement group. That is why this mode uses the older
         // number.
         propSource(source("POINT_SOURCE", 1,
                           "<disp_length>1</disp_length><disp_dir>5</disp_dir><j_decay>3</j_decay>"
                           "<t_srce>0 0 0 0</t_srce>"));
       }},
      {"--point-unknown-displacement",
       [] {
         // Version 2 is needed for the displacement group to be read with its own factory key.
         propSource(source("POINT_SOURCE", 2,
                           kNoSuchDisplacement + "<j_decay>3</j_decay><t_srce>0 0 0 0</t_srce>"));
       }},
      {"--shell-version",
       [] {
         // Smearing, j_decay and position are all given, which leaves the version 4 as the reason
         // to stop.
         propSource(source("SHELL_SOURCE", 4,
                           "<SmearingParam><wvf_kind>NONE</wvf_kind></SmearingParam>"
                           "<j_decay>3</j_decay><t_srce>0 0 0 0</t_srce>"));
       }},
      {"--shell-no-smearing",
       [] {
         // The same source with version 2 but without a SmearingParam group, so the missing group
         // is what ends the job.
         propSource(source("SHELL_SOURCE", 2, "<j_decay>3</j_decay><t_srce>0 0 0 0</t_srce>"));
       }},
      {"--shell-unknown-smearing",
       [] {
         // Here the smearing group is present but its key is not registered, a different failure
         // from leaving the group out.
         propSource(source("SHELL_SOURCE", 2,
                           "<SmearingParam><wvf_kind>NO_SUCH_KEY</wvf_kind></SmearingParam>"
                           "<j_decay>3</j_decay><t_srce>0 0 0 0</t_srce>"));
       }},
      {"--mom-version",
       [] {
         // The other momentum modes use version 1, with the same kind of t_dir and mom tags.
         propSource(source("MOMENTUM_VOLUME_SOURCE", 2, "<t_dir>3</t_dir><mom>0 0 0 0</mom>"));
       }},
      {"--mom-t-dir",
       [] {
         propSource(source("MOMENTUM_VOLUME_SOURCE", 1, "<t_dir>4</t_dir><mom>0 0 0 0</mom>"));
       }},
      {"--mom-size",
       [] { propSource(source("MOMENTUM_VOLUME_SOURCE", 1, "<t_dir>3</t_dir><mom>1 0 0</mom>")); }},
      {"--point-smearing-version", [] { pointSmearing(3, ""); }},
      {"--point-smearing-unknown-displacement", [] { pointSmearing(2, kNoSuchDisplacement); }},
      {"--point-smearing-unknown-link",
       [] {
         // The link smearing has a factory of its own, so its unknown key is tested apart from
         // that of the displacement.
         pointSmearing(2,
                       "<LinkSmearing><LinkSmearingType>NO_SUCH_KEY</LinkSmearingType>"
                       "</LinkSmearing>");
       }},
      {"--point-sink-version", [] { propSink("POINT_SINK", 3, ""); }},
      {"--point-sink-unknown-displacement", [] { propSink("POINT_SINK", 2, kNoSuchDisplacement); }},
      {"--shell-sink-version",
       [] {
         // The counterpart of --shell-version at the sink, which needs no j_decay or position in
         // its group.
         propSink("SHELL_SINK", 4, "<SmearingParam><wvf_kind>NONE</wvf_kind></SmearingParam>");
       }},
      {"--shell-sink-no-smearing", [] { propSink("SHELL_SINK", 2, ""); }},
      {"--shell-sink-unknown-smearing",
       [] {
         propSink("SHELL_SINK", 2,
                  "<SmearingParam><wvf_kind>NO_SUCH_KEY</wvf_kind></SmearingParam>");
       }},
      {"--shell-sink-no-first",
       [] {
         // The group is the one from --shell-sink-version with the number 3 in place of 4, so what
         // ends this mode is something the group lacks for version 3 and not the number itself.
         propSink("SHELL_SINK", 3, "<SmearingParam><wvf_kind>NONE</wvf_kind></SmearingParam>");
       }},
      {"--sink-smear2-kind",
       [] {
         ZAM::LatticePropagator q = ZAM::zero;
         // The smearing kind is what this function has to refuse; the width, the count of 1 and
         // the direction 3 are ordinary values.
         sink_smear2(unitLinks(), q, WVF_KIND_WUPPERTAL, ZAM::Real(1.0), 1, 3);
       }},
      {"--wall-t-source", [] { propSource(wall("WALL_SOURCE", 3, 8)); }},
      {"--wall-j-decay", [] { propSource(wall("WALL_SOURCE", 4, 0)); }},
      {"--z2-wall-t-source", [] { propSource(wall("RAND_Z2_WALL_SOURCE", 2, -1)); }},
      {"--z2-wall-version",
       [] {
         // The text is spelled out because wall() fixes the version at 1.
         propSource(source("RAND_Z2_WALL_SOURCE", 2, "<j_decay>3</j_decay><t_source>0</t_source>"));
       }},
      {"--partial-dir", [] { propSource(partial(4, 0)); }},
      {"--partial-dir-twice", [] { propSource(partial(0, 3)); }},
      {"--partial-dir-repeated", [] { propSource(partial(0, 1)); }},
      {"--mom-beyond-zone",
       [] { propSource(source("MOMENTUM_VOLUME_SOURCE", 1, "<t_dir>3</t_dir><mom>100 0 0 0</mom>")); }},
      {"--mom-beyond-zone-negative",
       [] { propSource(source("MOMENTUM_VOLUME_SOURCE", 1, "<t_dir>3</t_dir><mom>0 0 -3 0</mom>")); }},
      {"--gaussian-wide",
       [] {
         // 1e300 still fits a double but its square, 1e600, does not, as doubles end near 1.8e308.
         // The value is positive and well formed, so a check of the sign or of the XML alone would
         // let it through.
         smearingOf<ZAM::LatticeFermion>(
             "<SmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>1e300</wvf_param>"
             "<wvfIntPar>3</wvfIntPar><no_smear_dir>3</no_smear_dir></SmearingParam>");
       }},
      {"--partial-dir-negative", [] { propSource(partial(-1, 0)); }},
      {"--partial-coord", [] { propSource(partial(3, 8)); }},
      {"--partial-coord-negative", [] { propSource(partial(1, -1)); }},
      {"--shell-smearing-unknown",
       [] {
         // j_decay is given, so the unknown key is the only fault; the next mode does the reverse,
         // with a known key and no j_decay.
         shellSmearing(
             "<SmearingParam><wvf_kind>NO_SUCH_KEY</wvf_kind></SmearingParam><j_decay>3</j_decay>");
       }},
      {"--shell-smearing-no-j-decay",
       [] { shellSmearing("<SmearingParam><wvf_kind>NONE</wvf_kind></SmearingParam>"); }},
      {"--gamma-index",
       [] {
         // Products of the four gamma matrices are numbered 0..15, so 16 is the first index
         // outside.
         propDisplacement("<DisplacementType>GAMMA_INSERTION</DisplacementType><gamma>16</gamma>");
       }},
      {"--deriv-version",
       [] { propDisplacement(deriv("NABLA-DERIV", 2, "<deriv_dir>0</deriv_dir>")); }},
      {"--deriv-sum-version", [] { propDisplacement(deriv("A1xB_A1-DERIV", 3, "")); }},
      {"--deriv-nabla-dir",
       [] { propDisplacement(deriv("NABLA-DERIV", 1, "<deriv_dir>4</deriv_dir>")); }},
      {"--deriv-b-dir", [] { propDisplacement(deriv("B-DERIV", 1, "<deriv_dir>3</deriv_dir>")); }},
      {"--deriv-d-dir",
       [] { propDisplacement(deriv("RHOxD_T1-DERIV", 1, "<deriv_dir>3</deriv_dir>")); }},
      {"--deriv-e-dir",
       [] { propDisplacement(deriv("A1xNABLA_E-DERIV", 1, "<deriv_dir>2</deriv_dir>")); }},
      {"--deriv-isign",
       [] {
         // The direction is valid and the displacement gets made, so the number 2 in place of a
         // sign has to be refused when it is applied.
         propDisplacement(deriv("D-DERIV", 1, "<deriv_dir>0</deriv_dir>"),
                          static_cast<PlusMinus>(2));
       }},
      {"--list-prop-displacement",
       [] {
         // Propagator displacements have their own factory, so the listing shows the keys
         // registered for that type and changes whenever one is added or removed.
         displacementOf<ZAM::LatticePropagator>(
             "<Displacement><DisplacementType>NO_SUCH_KEY</DisplacementType></Displacement>");
       }},
      {"--list-colorvec-smearing",
       [] {
         // The same question put to the colour vector smearings, whose list is separate from those
         // of fermions and propagators.
         smearingOf<ZAM::LatticeColorVector>(
             "<SmearingParam><wvf_kind>NO_SUCH_KEY</wvf_kind></SmearingParam>");
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  // --write-results FILE: the bytes of the results, for comparing process
  // counts.
  if (argc > 2 && std::string(argv[1]) == "--write-results") {
    // The name is copied into a string that the lambda then captures by value. The test argc > 2
    // makes sure argv[2] exists; without a file name the program goes on to the ordinary modes,
    // which do not include this one.
    const std::string file = argv[2];
    return probetest::runProbeModes(argc, argv, {4, 4, 4, 8},
                                    [] {
                                      // These two calls must also bring in the quark smearing,
                                      // link smearing and displacement keys, because writeResults
                                      // asks for them and nothing else is registered on this path.
                                      QuarkSourceConstructionEnv::registerAll();
                                      QuarkSinkSmearingEnv::registerAll();
                                    },
                                    {{"--write-results", [file] { writeResults(file); }}});
  }
  // The bounds tested by the modes hang on this lattice size: t = 8 is outside only because the
  // time extent is 8. A change of the extents means going through those values again.
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 8},
      [] {
        // Registration has to come before the mode runs. Without it every key would be unknown,
        // and modes meant to test a version or a range would end in the factory lookup instead.
        QuarkDisplacementEnv::registerAll();
        QuarkSmearingEnv::registerAll();
        QuarkSourceConstructionEnv::registerAll();
        QuarkSourceSmearingEnv::registerAll();
        QuarkSinkSmearingEnv::registerAll();
      },
      modes());
}

// Fatal paths of the group baryon operators, one per mode, on 4^3 x 8 with
// a unit gauge field: parameters, evaluation, the noise of a scheme, the
// flat tables, DilSwap, and the text description (each text mode writes
// its file in a folder of its own). "probe done" on the standard output
// means the mode did not end the job.
//   group_baryon_probe --MODE
#include <fstream>
#include <sstream>
#include <string>

#include "core/handle.h"
#include "group_baryon_test_util.h"
#include "meas/hadron/baryon_operator_aggregate_w.h"
#include "meas/hadron/group_baryon_text_input.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "probe_test_util.h"
#include "zam.h"

namespace {

using namespace groupbaryontest;
using namespace Veltra::GroupBaryonOperatorEnv;
using ZAM::LatticeFermion;
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;

// Every link is the unit matrix, so the gauge field adds nothing of its own to a displaced or
// smeared quark.
Gauge unitGauge() {
  Gauge u(4);
  for (int mu = 0; mu < 4; ++mu) u[mu] = ZAM::Real(1);
  return u;
}

// Modes such as --version-1 and --spin-5 stop at this call, so their error has to be raised while
// the record is being read. The later modes need it to succeed first.
Params params(const std::string& text) {
  std::istringstream is(text);
  ZAM::XMLReader xml(is);
  return Params(xml, "/GroupBaryon");
}

// Each pair is a spin and a displacement code. --spin-5 and --code-4 change one number of this
// set, so nothing else in their record can be the cause.
const Selection kPlain[3] = {{1, 0}, {2, 0}, {3, 0}};

void evaluate(const std::string& quarks, int isign) {
  // Zero quarks are enough, because the result is dropped and only the checks on the selections
  // and on isign matter.
  const LatticeFermion q = ZAM::zero;
  const GroupBaryonQQQ term(params(groupBaryonXML(quarks)), unitGauge());
  term(q, q, q, isign);
}

// ReadTextInput on a file of the text given.
void readText(const std::string& text) {
  // One node writes, so processes do not overwrite each other. The stream is a temporary that
  // closes at the end of this statement, so the text is on disk before this node opens the file
  // below.
  if (ZAM::Layout::primaryNode()) std::ofstream("ops.txt") << text;
  Params p = params(groupBaryonXML("", 2, "", "ops.txt"));
  ZAM::multi1d<GroupBaryonOp> ops, conj_ops;
  ZAM::multi1d<GroupBaryonQQQ> qqq, conj_qqq;
  ReadTextInput(p, ops, conj_ops, qqq, conj_qqq);
}

// A good file: one conjugate ordering, one ordering, one dilution a quark,
// one operator, one term (spins 1 2 3, no displacement) into operator 0.
const std::string kHead = "4 4 4 8 1 0 1 2 1 0 1 2 1 1 1 1 0 op 1 ";
// The second 0 after the spins is the code that --text-code-4 sets to 4. The integer just before
// 1.0 is the operator index: with one operator only 0 is in range, and --text-index-1 puts 1
// there.
const std::string kTerm = "0 1 2 3 0 0 0 0 1 0 1.0 0.0 ";
const std::string kFiles = "a b c";

probetest::Modes modes() {
  // The table only stores the lambdas, so no field is made before the lattice exists. In
  // --text-ordering-3 the first eight numbers of kHead fill sixteen characters, so substr(16)
  // resumes after the first ordering, which turns from 0 1 2 into 0 3 2.
  return {
      {"--version-1", [] { params(groupBaryonXML("", 1)); }},
      {"--version-3", [] { params(groupBaryonXML("", 3)); }},
      {"--spin-5",
       [] {
         const Selection s[3] = {{1, 0}, {5, 0}, {3, 0}};
         params(groupBaryonXML(quarksXML(s, 0)));
       }},
      {"--quarks-2",
       [] {
         std::string q = quarksXML(kPlain, 0);
         // Cuts the first elem with its closing tag, whose length is the 7, and so leaves one
         // selection too few.
         q.erase(q.find("<elem>"), q.find("</elem>") + 7 - q.find("<elem>"));
         params(groupBaryonXML(q));
       }},
      {"--code-4",
       [] {
         const Selection s[3] = {{1, 0}, {2, 0}, {3, 4}};
         params(groupBaryonXML(quarksXML(s, 1)));
       }},
      {"--no-link-smearing",
       [] {
         std::string text = groupBaryonXML();
         const size_t at = text.find("<LinkSmearing>");
         // The 15 is the length of the closing tag, so the whole group goes and the XML stays well
         // formed.
         text.erase(at, text.find("</LinkSmearing>") + 15 - at);
         params(text);
       }},
      {"--no-selections", [] { evaluate("", 1); }},
      {"--isign-0", [] { evaluate(quarksXML(kPlain, 0), 0); }},
      {"--operator-link-smearing",
       [] {
         std::string text = groupBaryonXML(quarksXML(kPlain, 0));
         // The 22 covers the 18 characters of the tag and the 4 of NONE, so only the smearing name
         // changes.
         text.replace(text.find("<LinkSmearingType>NONE"), 22, "<LinkSmearingType>NOPE");
         GroupBaryonOp op(params(text), unitGauge());
       }},
      {"--period-0",
       [] {
         const GroupBaryonQQQ term(params(groupBaryonXML()), unitGauge());
         term(scheme(0, 1, 0, 0));
       }},
      {"--t-source-8",
       [] {
         const GroupBaryonQQQ term(params(groupBaryonXML()), unitGauge());
         // The time extent is 8, so slices run from 0 to 7 and 8 is the first one outside.
         term(scheme(1, 8, 0, 0));
       }},
      {"--uneven-operator",
       [] {
         GroupBaryonOp op;
         op.terms.resize(2);
         op.terms[0].op.resize(1, 1, 1);
         // The last extent is 2 here against 1 in the first term. Every entry is then given the
         // same 1 x 8 shape, so this extent is the only mismatch serialize can meet.
         op.terms[1].op.resize(1, 1, 2);
         for (int n = 0; n < 2; ++n)
           for (int l = 0; l < op.terms[n].op.size1(); ++l) op.terms[n].op(0, 0, l).resize(1, 8);
         op.serialize();
       }},
      {"--uneven-table",
       [] {
         BaryonOperator_t b;
         b.orderings.resize(1);
         b.orderings[0].op.resize(2, 1, 1);
         for (int j = 0; j < 2; ++j) {
           // Entry 0 gets one row and entry 1 gets two, all of length 8, so only the row counts
           // differ.
           b.orderings[0].op(j, 0, 0).values.resize(1 + j);
           for (int m = 0; m <= j; ++m) b.orderings[0].op(j, 0, 0).values[m].resize(1, 8);
         }
         b.serialize();
       }},
      {"--dilswap-6", [] { DilSwap(6, 10, 20, 30, 0); }},
      {"--text-good", [] { readText(kHead + kTerm + kFiles); }},
      {"--text-ordering-3", [] { readText("4 4 4 8 1 0 3 2 " + kHead.substr(16)); }},
      {"--text-spin-5", [] { readText(kHead + "0 1 5 3 0 0 0 0 1 0 1.0 0.0 " + kFiles); }},
      {"--text-code-4", [] { readText(kHead + "0 1 2 3 0 4 0 0 1 0 1.0 0.0 " + kFiles); }},
      {"--text-index-1", [] { readText(kHead + "0 1 2 3 0 0 0 0 1 1 1.0 0.0 " + kFiles); }},
      {"--text-no-conj", [] { readText("4 4 4 8 0 1 0 1 2 1 1 1 0 0 a b c"); }},
      {"--text-word", [] { readText(kHead + "0 1 2 x 0 0 0 0 1 0 1.0 0.0 " + kFiles); }},
      {"--text-short", [] { readText(kHead + kTerm + "a b"); }},
  };
}

// The modes name their smearings by key in the XML, so the factories have to be filled before a
// mode runs.
void setUp() {
  Veltra::QuarkSmearingEnv::registerAll();
  Veltra::LinkSmearingEnv::registerAll();
  Veltra::BaryonOperatorEnv::registerAll();
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the modes run, since readText writes ops.txt relative to the current
  // directory.
  if (!probetest::enterModeDirectory(argc, argv)) return 2;
  return probetest::runProbeModes(argc, argv, {4, 4, 4, 8}, setUp, modes());
}

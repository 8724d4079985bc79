// Fatal paths of the eigenvector files, the overlap state records and
// states and the Gram-Schmidt projection, one per mode, on a 2^4 lattice;
// each mode must print its message and end the job, so "probe done" on
// the standard output means it did not. Files are made in the working
// directory.
//   eigen_probe MODE
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "actions/ferm/fermbcs/periodic_fermbc.h"
#include "actions/ferm/fermstates/overlap_state.h"
#include "core/indexed_name.h"
#include "init/veltra_init.h"
#include "io/eigen_io.h"
#include "io/overlap_state_info.h"
#include "probe_test_util.h"
#include "util/ferm/gramschm.h"
#include "zam.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::LatticeFermion;
using ZAM::multi1d;

namespace {

// Parses a text held in memory, so a mode needs no input file for its XML. The reader lives on the
// heap and belongs to the returned pointer; in a call such as read(*doc(...), ...) that temporary
// lasts until the whole statement ends, which is long enough for the read.
std::unique_ptr<ZAM::XMLReader> doc(const std::string& text) {
  std::istringstream is(text);
  return std::unique_ptr<ZAM::XMLReader>(new ZAM::XMLReader(is));
}

// Supplies the enclosing StateInfo tags, so a mode spells out just the fields it wants wrong. The
// read happens in here: a mode about malformed input has to stop inside this call, while one that
// goes on to call a getter on the result needs the text to be accepted first.
OverlapStateInfo stateInfo(const std::string& inner) {
  OverlapStateInfo info;
  read(*doc("<StateInfo>" + inner + "</StateInfo>"), "/StateInfo", info);
  return info;
}

// A whole Eig group with its tags, ready to be appended to other fields or, as in
// stateinfo-two-eig, given twice.
const std::string kEig =
    "<Eig><eigen_file_stem>probe_ev</eigen_file_stem><eigen_volfmt>SINGLEFILE</eigen_volfmt>"
    "</Eig>";
// Unlike kEig this has no enclosing tag: each user wraps it in Ritz itself. It carries no Neig,
// which the RitzParams group of header() does have.
const std::string kRitzFields =
    "<RsdR>1e-6</RsdR><RsdA>1e-4</RsdA><RsdZero>1e-8</RsdZero><ProjApsiP>false</ProjApsiP>"
    "<Ndummy>1</Ndummy><GammaFactor>0.1</GammaFactor><MaxKS>10</MaxKS><MaxCG>10</MaxCG>"
    "<MinKSIter>1</MinKSIter><MaxKSIter>5</MaxKSIter><Nrenorm>2</Nrenorm>";

// Both arguments go into the text unchecked, so a caller can ask for a header with a bad count or
// a seed of the wrong length while the other fields stay the same. The nrow here has to agree with
// the lattice main() asks for.
std::string header(const std::string& neig, const std::string& seed) {
  return "<H><Param><version>1</version><FermionAction><FermAct>WILSON</FermAct></FermionAction>"
         "<nrow>2 2 2 2</nrow><rng><Seed>" +
         seed +
         "</Seed></rng></Param><RitzParams><Neig>" + neig +
         "</Neig>"
         "<RsdR>1</RsdR><RsdA>1</RsdA><RsdZero>1</RsdZero><ProjApsiP>false</ProjApsiP>"
         "<Ndummy>0</Ndummy><GammaFactor>1</GammaFactor><MaxKS>1</MaxKS><MaxCG>1</MaxCG>"
         "<MinKSIter>1</MinKSIter><MaxKSIter>1</MaxKSIter><Nrenorm>1</Nrenorm></RitzParams>"
         "<Cfg><cfg_type>UNIT</cfg_type><cfg_file>x</cfg_file></Cfg>"
         "<Eigen><eigen_file_stem>probe_set</eigen_file_stem>"
         "<eigen_volfmt>SINGLEFILE</eigen_volfmt></Eigen></H>";
}
const std::string kSeed4 = "<elem>1</elem><elem>2</elem><elem>3</elem><elem>4</elem>";

// The seed is always the four-element one, so neig is the one thing that varies; ritz-neig-0
// passes 0 to make this read the step under test.
VeltraWilsonRitz_t goodHeader(int neig) {
  VeltraWilsonRitz_t h;
  read(*doc(header(std::to_string(neig), kSeed4)), "/H", h);
  return h;
}

// A set of n pairs with random vectors.
void writeSet(int n) {
  // Both arrays get the length n that also goes into the header as Neig, so the three agree. For n
  // = 3 the values are 0.5, 1.5 and 2.5.
  multi1d<ZAM::Real> vals(n);
  multi1d<LatticeFermion> vecs(n);
  for (int i = 0; i < n; ++i) {
    vals[i] = 0.5 + i;
    ZAM::gaussian(vecs[i]);
  }
  writeEigen(goodHeader(n), vals, vecs, ZAM::Real(4.0), ZAM::ZAM_SERIAL);
}

// Replaces pair `file` by one whose records carry the numbers given.
void writePair(const std::string& file, int eval_num, int evec_num) {
  // The two numbers are separate arguments so that they can contradict each other, or agree with
  // each other and contradict the file's place in a set.
  ZAM::XMLBufferWriter file_xml, eval_xml, evec_xml;
  ZAM::push(file_xml, "WilsonRitzEigen");
  write(file_xml, "InputParams", goodHeader(3));
  ZAM::write(file_xml, "lambda_hi", 4.0);
  ZAM::write(file_xml, "Neig_file", 1);
  ZAM::pop(file_xml);
  ZAM::push(eval_xml, "record_eval");
  ZAM::write(eval_xml, "eval_num", eval_num);
  ZAM::pop(eval_xml);
  ZAM::push(evec_xml, "record_evec");
  ZAM::write(evec_xml, "evec_num", evec_num);
  ZAM::pop(evec_xml);
  // The file document must be finished before this point, because the writer takes it on
  // construction. Truncating lets the new pair replace a file that writeSet() has already made
  // under the same name.
  ZAM::ZAMFileWriter w(file_xml, file, ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL, ZAM::ZAM_TRUNCATE);
  multi1d<ZAM::Real> v(1);
  v[0] = 1.0;
  LatticeFermion psi = ZAM::zero;
  // The eigenvalue record goes first, as an array of one element, and the vector record second,
  // each with its own document.
  ZAM::write(w, eval_xml, v);
  ZAM::write(w, evec_xml, psi);
  ZAM::close(w);
}

Handle<WilsonTypeFermBC> periodic() {
  return Handle<WilsonTypeFermBC>(new PeriodicFermBC<LatticeFermion>());
}

// A minimal operator for the state modes: it ignores the sign argument and returns its input on
// all sites, so every vector is an eigenvector with eigenvalue 1.
class Identity : public LinearOperator<LatticeFermion> {
 public:
  void operator()(LatticeFermion& chi, const LatticeFermion& psi, PlusMinus) const override {
    chi = psi;
  }
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
};

const probetest::Modes& modes() {
  // Built once, on the first call. Filling the table only stores the functions, so no fatal path
  // is entered until a mode's function is called.
  static const probetest::Modes m = {
      {"stateinfo-both", [] { stateInfo("<NWilsVec>2</NWilsVec>" + kEig + "<Ritz>" + kRitzFields + "</Ritz>"); }},
      {"stateinfo-two-eig", [] { stateInfo("<NWilsVec>2</NWilsVec>" + kEig + kEig); }},
      {"stateinfo-none", [] { stateInfo("<NWilsVec>3</NWilsVec>"); }},
      {"stateinfo-negative", [] { stateInfo("<NWilsVec>-1</NWilsVec>" + kEig); }},
      {"stateinfo-bad-nwilsvec", [] { stateInfo("<NWilsVec>two</NWilsVec>"); }},
      {"stateinfo-bad-approx", [] { stateInfo("<ApproxMin>0.1</ApproxMin><ApproxMax>big</ApproxMax>"); }},
      {"stateinfo-ritz-missing",
       [] { stateInfo("<NWilsVec>2</NWilsVec><Ritz><RsdR>1</RsdR></Ritz>"); }},
      {"stateinfo-not-inited", [] { OverlapStateInfo().getNWilsVec(); }},
      {"stateinfo-write-not-inited",
       [] {
         ZAM::XMLBufferWriter w;
         write(w, "StateInfo", OverlapStateInfo());
       }},
      {"stateinfo-no-eigio", [] { stateInfo("").getEigIO(); }},
      {"stateinfo-no-ritz", [] { stateInfo("<NWilsVec>2</NWilsVec>" + kEig).getRitzParams(); }},
      {"ritz-neig-0", [] { goodHeader(0); }},
      {"header-seed-3",
       [] {
         VeltraWilsonRitz_t h;
         read(*doc(header("2", "<elem>1</elem><elem>2</elem><elem>3</elem>")), "/H", h);
       }},
      {"eigio-bad-volfmt",
       [] {
         EigenIO_t io;
         read(*doc("<E><eigen_file_stem>a</eigen_file_stem></E>"), "/E", io);
       }},
      {"write-short",
       [] {
         // The header announces 3 pairs and there are 3 vectors, but only 2 values.
         multi1d<ZAM::Real> vals(2);
         multi1d<LatticeFermion> vecs(3);
         writeEigen(goodHeader(3), vals, vecs, ZAM::Real(1.0), ZAM::ZAM_SERIAL);
       }},
      {"write-yont",
       [] {
         // Count, values and vectors all agree at 1, leaving the file format as the odd one out.
         VeltraWilsonRitz_t h = goodHeader(1);
         h.eigen_io.eigen_filefmt = EVEC_TYPE_YONT;
         multi1d<ZAM::Real> vals(1);
         multi1d<LatticeFermion> vecs(1);
         writeEigen(h, vals, vecs, ZAM::Real(1.0), ZAM::ZAM_SERIAL);
       }},
      {"pair-numbers-differ",
       [] {
         writePair("probe_pair", 2, 3);
         ZAM::Real l;
         int n;
         LatticeFermion v;
         ZAM::XMLReader fx;
         readEigenPair(l, n, v, "probe_pair", ZAM::ZAM_SERIAL, fx);
       }},
      {"pair-index",
       [] {
         // The order matters: the complete set comes first, then one member is overwritten; the
         // other way round, writeSet() would put a good pair back. Both records say 3 in the file
         // indexed 2, so they agree with each other and only the index is wrong.
         writeSet(3);
         writePair(indexedName("probe_set", 2), 3, 3);
         VeltraWilsonRitz_t h;
         multi1d<ZAM::Real> l;
         multi1d<LatticeFermion> v;
         ZAM::Real hi;
         readEigen(h, l, v, hi, "probe_set", 3, ZAM::ZAM_SERIAL);
       }},
      {"yont-mismatch",
       [] {
         // The inner block closes the stream, and so flushes the file, before the read below opens
         // it. It lists two lambda_lo values, while the read is given 3.
         if (ZAM::Layout::primaryNode()) {
           std::ofstream f("probe_yont.xml");
           f << "<Eigenvalues><lambda_lo>1 2</lambda_lo><lambda_hi>3</lambda_hi></Eigenvalues>";
         }
         multi1d<ZAM::Real> l;
         multi1d<LatticeFermion> v;
         ZAM::Real hi;
         readEigenYont(l, v, hi, 3, "probe_yont");
       }},
      {"state-yont",
       [] {
         OverlapConnectState(periodic(), ZAM::multi1d<ZAM::LatticeColorMatrix>(4),
                             stateInfo("<NWilsVec>2</NWilsVec><Eig><eigen_filefmt>YONT</eigen_filefmt>"
                                       "<eigen_file_stem>x</eigen_file_stem>"
                                       "<eigen_volfmt>SINGLEFILE</eigen_volfmt></Eig>"),
                             Identity());
       }},
      {"state-compute",
       [] {
         OverlapConnectState(periodic(), ZAM::multi1d<ZAM::LatticeColorMatrix>(4),
                             stateInfo("<NWilsVec>2</NWilsVec><Ritz>" + kRitzFields + "</Ritz>"),
                             Identity());
       }},
      {"state-not-inited",
       [] {
         OverlapConnectState(periodic(), ZAM::multi1d<ZAM::LatticeColorMatrix>(4),
                             OverlapStateInfo(), Identity());
       }},
      {"gramschm-count",
       [] {
         // Asks for 3 vectors from an array that holds 2.
         LatticeFermion psi = ZAM::zero;
         multi1d<LatticeFermion> v(2);
         GramSchm(psi, v, 3, ZAM::all);
       }},
      {"gramschm-slices",
       [] {
         // Psi has 3 slices, which neither extent of the 1 by 2 array matches.
         multi1d<LatticeFermion> psi(3);
         ZAM::multi2d<LatticeFermion> v(1, 2);
         GramSchmArray(psi, v, ZAM::all);
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  // The extents are the 2 2 2 2 that header() writes as nrow; change both together.
  return probetest::runProbeModes(argc, argv, {2, 2, 2, 2}, [] {}, modes());
}

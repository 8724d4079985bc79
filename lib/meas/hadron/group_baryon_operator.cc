// The group baryon term and operator (see group_baryon_operator.h).
#include "meas/hadron/group_baryon_operator.h"

#include <iostream>
#include <sstream>
#include <vector>

#include "core/caught_error.h"
#include "meas/hadron/stoch_baryon_operator.h"
#include "meas/sinks/sink_smearing_aggregate.h"
#include "meas/smear/displacement.h"
#include "meas/smear/link_smearing.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/sources/dilutezN_source_const.h"
#include "meas/sources/source_smearing_aggregate.h"
#include "util/ferm/diractodr.h"
#include "zam.h"
#include "zam_stdio.h"

namespace Veltra {
namespace GroupBaryonOperatorEnv {

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;
typedef ZAM::multi1d<QuarkSelection_t> Selections;

bool registered = false;

// Gives an object links of its own. GroupBaryonOp smears its copy in place, which must not reach
// the caller's field.
Gauge copyOf(const Gauge& u) {
  Gauge c(u.size());
  for (int mu = 0; mu < u.size(); ++mu) c[mu] = u[mu];
  return c;
}

void checkSign(const std::string& who, int isign) {
  if (isign != 1 && isign != -1) ZAM::fatal(who, ": illegal isign");
}

// The helpers below index selections 0 to 2 without a check, so this has to run before them. A
// default-constructed object, whose selections are empty, is stopped here.
void checkSelections(const std::string& who, const Selections& quarks) {
  if (quarks.size() != 3)
    ZAM::fatal(who, ": a term needs 3 quark selections but has ", quarks.size());
}

// The three quarks in the DeGrand-Rossi basis; the caller's fields untouched.
ZAM::multi1d<ZAM::LatticeFermion> toDR(const ZAM::SpinMatrix& U, const ZAM::LatticeFermion& q1,
                                       const ZAM::LatticeFermion& q2,
                                       const ZAM::LatticeFermion& q3) {
  ZAM::multi1d<ZAM::LatticeFermion> q(3);
  q[0] = U * q1;
  q[1] = U * q2;
  q[2] = U * q3;
  return q;
}

// Map i gets q[i] displaced by the selection of slot i, and with every_code
// by the selection of every slot, so that each contraction of the six
// assignments finds the field made for it. An entry already there (one
// code shared by two selections) is kept.
DisplacementCache displaceQuarks(const Selections& quarks, const Gauge& u,
                                 const ZAM::multi1d<ZAM::LatticeFermion>& q, int isign,
                                 bool every_code) {
  DisplacementCache disp(3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Without every_code only the diagonal is made, one field per slot. With it a slot gets one
      // field per distinct code, at most nine fields in all.
      if (j != i && !every_code) continue;
      const QuarkSelection_t& s = quarks[j];
      // The code alone is the key, so selections that share a code must also share direction and
      // length; otherwise the first one met decides the field for both.
      if (disp[i].count(s.disp_code) > 0) continue;
      // displacement works in place, so each entry starts from a fresh copy of the undisplaced
      // quark.
      ZAM::LatticeFermion psi = q[i];
      // MINUS runs the same path backwards: a disp_len of 2 is passed as -2.
      displacement(u, psi, isign == 1 ? s.disp_len : -s.disp_len, s.disp_dir);
      disp[i].emplace(s.disp_code, psi);
    }
  return disp;
}

// Looks a field up without ever creating one, so a key missing from the slot's map ends the job
// instead of yielding an empty field. The reference points into disp and is good only as long as
// that cache lives.
const ZAM::LatticeFermion& cached(const std::string& who, const DisplacementCache& disp, int slot,
                                  int code) {
  const auto at = disp[slot].find(code);
  if (at == disp[slot].end())
    ZAM::fatal(who, ": no quark of slot ", slot, " displaced by code ", code);
  return at->second;
}

// T(a, b, c): colour slot n takes map n with the key and spin of selection
// perm[n].
ZAM::LatticeComplex contract(const std::string& who, const Selections& quarks,
                             const DisplacementCache& disp, int a, int b, int c) {
  // The slot picks the quark, perm picks the selection. For T(1, 2, 0), quark 0 is read with the
  // code and spin of selection 1, quark 1 with those of selection 2 and quark 2 with those of
  // selection 0.
  const int perm[3] = {a, b, c};
  ZAM::LatticeColorVector v[3];
  for (int n = 0; n < 3; ++n)
    v[n] = ZAM::peekSpin(cached(who, disp, n, quarks[perm[n]].disp_code), quarks[perm[n]].spin);
  ZAM::LatticeComplex t = ZAM::colorContract(v[0], v[1], v[2]);
  return t;
}

// A smearing object of a group, made from the group's own text and path.
template <class Factory>
auto makeFromGroup(const GroupXML_t& g, const Gauge& u) {
  // The group carries its XML as text, so it is parsed afresh here; g.id chooses the creator and
  // g.path tells it where in that text its parameters stand.
  std::istringstream is(g.xml);
  ZAM::XMLReader top(is);
  return Factory::Instance().createObject(g.id, top, g.path, u);
}

}  // namespace

bool registerKey() {
  // The flag keeps a repeated call from registering the same keys a second time.
  if (registered) return true;
  bool success = LinkSmearingEnv::registerAll();
  // &= does not short-circuit, so the remaining registrations still run after one has failed, and
  // the result is the AND of all four.
  success &= QuarkSourceSmearingEnv::registerAll();
  success &= QuarkSinkSmearingEnv::registerAll();
  success &= TheBaryonOperatorFactory::Instance().registerObject(name, groupBaryon);
  registered = true;
  return success;
}

bool registerAll() {
  const bool success = registerKey();
  std::cout << "registered everything" << std::endl;
  return success;
}

BaryonOperator<ZAM::LatticeFermion>* groupBaryon(ZAM::XMLReader& xml, const std::string& path,
                                                 const Gauge& u) {
  return new GroupBaryonQQQ(Params(xml, path), u);
}

// ---- GroupBaryonQQQ ----------------------------------------------------------------------------

GroupBaryonQQQ::GroupBaryonQQQ() : dirac_to_dr(DiracToDRMat()) {}

// The check runs in the body because it reads the members params and u, which must be set by then.
GroupBaryonQQQ::GroupBaryonQQQ(const Params& p, const Gauge& u_)
    : quarks(p.quark_selections), params(p), u(copyOf(u_)), dirac_to_dr(DiracToDRMat()) {
  checkSmearings("Source quark smearing type = ", "Sink quark smearing type = ");
}

// Sets up a term that already sits in a list. It does not fill quarks, so the three selections
// must be put there separately before the term is evaluated.
void GroupBaryonQQQ::init(const Params& p, const Gauge& u_) {
  params = p;
  u = copyOf(u_);
  dirac_to_dr = DiracToDRMat();
  checkSmearings("Source = ", "Sink = ");
}

// The source and sink smearings are made to check their groups; a term
// never smears, so they are dropped at once.
void GroupBaryonQQQ::checkSmearings(const char* source_line, const char* sink_line) const {
  try {
    const GroupXML_t& source = params.source_smearing.source;
    // The key is printed before the object is made, so when the creation fails the output already
    // names the smearing concerned.
    ZARIR::cout << source_line << source.id << std::endl;
    // The handle owns the object and frees it at the end of the try block; only the success of the
    // creation matters.
    const Handle<QuarkSourceSink<ZAM::LatticeFermion>> source_obj(
        makeFromGroup<TheFermSourceSinkFactory>(source, u));
    const GroupXML_t& sink = params.sink_smearing.sink;
    ZARIR::cout << sink_line << sink.id << std::endl;
    const Handle<QuarkSourceSink<ZAM::LatticeFermion>> sink_obj(
        makeFromGroup<TheFermSourceSinkFactory>(sink, u));
  } catch (const std::string& e) {
    fatalCaught(name, ": Caught Exception smearing: ", e);
  }
}

ZAM::multi1d<ZAM::LatticeComplex> GroupBaryonQQQ::operator()(const ZAM::LatticeFermion& q1,
                                                             const ZAM::LatticeFermion& q2,
                                                             const ZAM::LatticeFermion& q3,
                                                             int isign) const {
  checkSign(name, isign);
  checkSelections(name, quarks);
  // The contraction below is the identity assignment, in which slot i needs just the code of
  // selection i, so the diagonal cache is enough.
  const DisplacementCache disp =
      displaceQuarks(quarks, u, toDR(dirac_to_dr, q1, q2, q3), isign, false);
  ZAM::multi1d<ZAM::LatticeComplex> d(1);
  d[0] = contract(name, quarks, disp, 0, 1, 2);
  return d;
}

// Copies the scheme field by field into the parameters of the diluted source construction, so the
// noise comes from that code and not from a second version of it here.
ZAM::LatticeFermion GroupBaryonQQQ::operator()(Params::dilution_t d) const {
  DiluteZNQuarkSourceConstEnv::Params p;
  p.ran_seed = d.ran_seed;
  p.N = d.N;
  p.j_decay = d.j_decay;
  p.t_source = d.t_source;
  p.spatial_mask_size = d.spatial_mask_size;
  p.spatial_mask = d.spatial_mask;
  p.color_mask = d.color_mask;
  p.spin_mask = d.spin_mask;
  ZAM::LatticeFermion eta = DiluteZNQuarkSourceConstEnv::dilutedNoise(p, name);
  // A slice outside the lattice names no sites of the scheme.
  const int Lt = ZAM::Layout::lattSize()[p.j_decay];
  if (p.t_source < 0 || p.t_source >= Lt)
    ZAM::fatal(name, ": t_source out of range: ", p.t_source, " is not a slice 0..", Lt - 1);
  return eta;
}

// ---- GroupBaryonOp -----------------------------------------------------------------------------

GroupBaryonOp::GroupBaryonOp() : dirac_to_dr(DiracToDRMat()) {}

GroupBaryonOp::GroupBaryonOp(const Params& p, const Gauge& u_)
    : quarks(p.quark_selections), params(p), u(copyOf(u_)), dirac_to_dr(DiracToDRMat()) {
  try {
    // Smears the member u in place. The evaluation later uses these links both for the quark
    // smearing and for the displacement, never the caller's unsmeared ones.
    smearLinksOfGroup(params.link_smearing, "/LinkSmearing", u);
    // Both sides are built by the same steps; the address of the group then decides which handle
    // receives the object.
    for (auto* side : {&params.source_quark_smearing, &params.sink_quark_smearing}) {
      std::istringstream text(side->xml);
      ZAM::XMLReader group(text);
      Handle<QuarkSmearing<ZAM::LatticeFermion>> smear(
          TheFermSmearingFactory::Instance().createObject(side->id, group, side->path));
      (side == &params.source_quark_smearing ? source_quark_smearing_obj
                                             : sink_quark_smearing_obj) = smear;
    }
  } catch (const std::string& e) {
    fatalCaught(name, ": Caught Exception smearing: ", e);
  }
}

// Smearing and displacement do not commute in general, so their order is part of the definition of
// each sign. PLUS ends in one contraction, MINUS in six, and callers must expect a result of
// length 1 or 6 accordingly.
ZAM::multi1d<ZAM::LatticeComplex> GroupBaryonOp::operator()(const ZAM::LatticeFermion& q1,
                                                            const ZAM::LatticeFermion& q2,
                                                            const ZAM::LatticeFermion& q3,
                                                            int isign) const {
  checkSign(name, isign);
  checkSelections(name, quarks);
  // The default constructor leaves both handles unset. Both are required for either sign, although
  // each sign uses just one of them.
  if (source_quark_smearing_obj.operator->() == nullptr ||
      sink_quark_smearing_obj.operator->() == nullptr)
    ZAM::fatal(name, ": an operator without quark smearings cannot be evaluated");
  ZAM::multi1d<ZAM::LatticeFermion> q = toDR(dirac_to_dr, q1, q2, q3);
  if (isign == 1) {
    // Smeared, then displaced.
    for (int i = 0; i < 3; ++i) (*sink_quark_smearing_obj)(q[i], u);
    // The quarks in q are smeared by now, and each slot needs only its own displacement for T(0,
    // 1, 2).
    const DisplacementCache disp = displaceQuarks(quarks, u, q, isign, false);
    ZAM::multi1d<ZAM::LatticeComplex> d(1);
    d[0] = contract(name, quarks, disp, 0, 1, 2);
    return d;
  }
  // Displaced, then smeared: every cached field, in increasing key order.
  DisplacementCache disp = displaceQuarks(quarks, u, q, isign, true);
  // The smearing overwrites the field and leaves its key alone, so the lookups in contract still
  // work. A code shared by several selections is smeared once per slot.
  for (int i = 0; i < 3; ++i)
    for (auto& entry : disp[i]) (*source_quark_smearing_obj)(entry.second, u);
  // The assignments with their weights; the position in this table is the index in the result.
  // Entry 3, for example, puts -2 T(2, 1, 0) into d[3], so reordering the rows would change what
  // callers read.
  const struct {
    int a, b, c;
    double factor;
  } entries[6] = {{0, 1, 2, 2.0},  {1, 0, 2, 1.0},  {0, 2, 1, 1.0},
                  {2, 1, 0, -2.0}, {1, 2, 0, -1.0}, {2, 0, 1, -1.0}};
  ZAM::multi1d<ZAM::LatticeComplex> d(6);
  for (int n = 0; n < 6; ++n) {
    const ZAM::LatticeComplex t =
        contract(name, quarks, disp, entries[n].a, entries[n].b, entries[n].c);
    d[n] = ZAM::Real(entries[n].factor) * t;
  }
  return d;
}

// Evaluates each term once and spreads its field over the operators it contributes to. All terms
// get the same quarks and sign.
ZAM::multi1d<ZAM::LatticeComplex> operatorFields(const ZAM::multi1d<GroupBaryonQQQ>& qqq,
                                                 int num_operators, const ZAM::LatticeFermion& q1,
                                                 const ZAM::LatticeFermion& q2,
                                                 const ZAM::LatticeFermion& q3, int isign) {
  ZAM::multi1d<ZAM::LatticeComplex> ops(num_operators);
  // The sums below need a zero start, and an operator that no term names is returned as zero.
  for (int k = 0; k < num_operators; ++k) ops[k] = ZAM::zero;
  for (int l = 0; l < qqq.size(); ++l) {
    const GroupBaryonQQQ& t = qqq[l];
    // num_ops bounds the loop over both arrays, so both must have exactly that length before
    // either is indexed.
    if (t.coeffs.size() != t.num_ops || t.op_index.size() != t.num_ops)
      ZAM::fatal(t.name, ": term ", l, " has ", t.num_ops, " contributions but ", t.coeffs.size(),
                 " coefficients");
    // A term returns an array of one field. It is taken before the inner loop because the
    // contraction is costly and the same for every contribution.
    const ZAM::LatticeComplex field = t(q1, q2, q3, isign)[0];
    for (int s = 0; s < t.num_ops; ++s) {
      const int k = t.op_index[s];
      if (k < 0 || k >= num_operators)
        ZAM::fatal(t.name, ": term ", l, " names operator ", k, " of ", num_operators);
      // Contributions add up, also when a term names the same operator twice: coefficients 2 and 3
      // for one k give 5 times the field.
      ops[k] += t.coeffs[s] * field;
    }
  }
  return ops;
}

ZAM::multi1d<ZAM::Complex> GroupBaryonOp::serialize() const {
  // flattenTables does the layout; the first function tells it which tables belong to position (j,
  // k, l) of a term, the last is what it calls on a size mismatch.
  return flattenTables(
      terms,
      [](const termInCorr_t& term, int j, int k, int l) {
        // One table per position, handed over by address into terms, so no table is copied for the
        // call.
        return std::vector<const ZAM::multi2d<ZAM::Complex>*>{&term.op(j, k, l)};
      },
      false, [](size_t) { ZAM::fatal(": size mismatch in serialization"); });
}

}  // namespace GroupBaryonOperatorEnv
}  // namespace Veltra

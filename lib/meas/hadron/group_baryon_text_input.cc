// The text description of group baryon operators (see
// group_baryon_text_input.h).
#include "meas/hadron/group_baryon_text_input.h"

#include <string>

#include "zam.h"
#include "zam_stdio.h"
#include "zam_textio.h"

namespace Veltra {
namespace GroupBaryonOperatorEnv {

namespace {

// Besides bounding every count, this limits the displacement length and, with either sign, the
// running numbers that are read and discarded.
const int kMaxCount = 1000000;

// The tokens of the file, each checked where it is read: a failure names
// the file and the item.
class Tokens {
 public:
  explicit Tokens(const std::string& file) : file_(file), in_(file) {}

  // Both bounds are inclusive. When lo exceeds hi no value passes, which the operator index below
  // relies on when there are no operators.
  int integer(const std::string& item, int lo, int hi) {
    int v = 0;
    in_.read(v);
    // This must come before the range test: v starts at 0, which lies inside many of the ranges,
    // so a failed read could otherwise pass as a valid entry.
    if (in_.fail()) fail(item, "could not be read as an integer");
    if (v < lo || v > hi)
      fail(item, "= " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
                     std::to_string(hi));
    return v;
  }
  int count(const std::string& item, int least) { return integer(item, least, kMaxCount); }
  double real(const std::string& item) {
    double v = 0;
    in_.read(v);
    if (in_.fail()) fail(item, "could not be read as a number");
    return v;
  }
  std::string word(const std::string& item) {
    std::string s;
    in_.read(s);
    if (in_.fail() || s.empty()) fail(item, "could not be read");
    return s;
  }
  void close() { in_.close(); }

 private:
  [[noreturn]] void fail(const std::string& item, const std::string& what) {
    ZAM::fatal("ReadTextInput: ", file_, ": ", item, " ", what);
  }
  std::string file_;
  ZAM::TextReader in_;
};

// Builds the item name for error messages; the overload with two indices nests this one, so
// at("orderings", 1, 2) gives orderings[1][2].
std::string at(const std::string& name, int i) { return name + "[" + std::to_string(i) + "]"; }
std::string at(const std::string& name, int i, int j) { return at(at(name, i), j); }

// n orderings of three quark positions each.
ZAM::multi1d<ZAM::multi1d<int>> readOrderings(Tokens& in, const std::string& name, int n) {
  ZAM::multi1d<ZAM::multi1d<int>> o(n);
  for (int k = 0; k < n; ++k) {
    o[k].resize(3);
    // The range matters beyond the message: the conjugate orderings are later used as indices into
    // the three dilution counts.
    for (int m = 0; m < 3; ++m) o[k][m] = in.integer(at(name, k, m), 0, 2);
  }
  return o;
}

// The operators of one list: tables of zeros over the orderings.
void makeOperators(ZAM::multi1d<GroupBaryonOp>& ops, const Params& p,
                   const ZAM::multi1d<ZAM::multi1d<int>>& perms) {
  const int Lt = p.latt_size[3];
  // Row 0 holds the counts of quarks 0, 1, 2 as read. It sizes the table of every ordering, so
  // tables are indexed by unpermuted quark number.
  const auto& e = p.dilution_extents[0];
  ops.resize(p.num_operators);
  for (int m = 0; m < ops.size(); ++m) {
    BaryonOperator_t& b = ops[m].bar_op;
    b.orderings.resize(perms.size());
    for (int o = 0; o < perms.size(); ++o) {
      auto& table = b.orderings[o].op;
      table.resize(e[0], e[1], e[2]);
      for (int j = 0; j < e[0]; ++j)
        for (int k = 0; k < e[1]; ++k)
          for (int l = 0; l < e[2]; ++l) {
            auto& values = table(j, k, l).values;
            // An operator entry holds a list of matrices, here with a single one of num_mom rows
            // and Lt columns.
            values.resize(1);
            values[0].resize(p.num_mom, Lt);
            values[0] = ZAM::zero;
          }
    }
    b.marker = 1;
    b.mom2_max = p.mom2_max;
    b.j_decay = p.j_decay;
    b.perms = perms;
  }
}

// The terms of one list: set up with p and its gauge field, tables of
// num_mom x Lt over the given number of orderings.
void makeTerms(ZAM::multi1d<GroupBaryonQQQ>& qqq, const Params& p, int orderings) {
  const int Lt = p.latt_size[3];
  const auto& e = p.dilution_extents[0];
  qqq.resize(p.num_elementals);
  // At this point p has its counts, orderings, extents and operator names, but the solution file
  // names are still unread. Quarks, coefficients and pointers are filled in by the caller.
  for (int l = 0; l < qqq.size(); ++l) qqq[l].init(p, p.gauge.u);
  for (int l = 0; l < qqq.size(); ++l) {
    GroupBaryonQQQ& t = qqq[l];
    t.quarks.resize(3);
    t.orderings.resize(orderings);
    for (int o = 0; o < orderings; ++o) {
      t.orderings[o].op.resize(e[0], e[1], e[2]);
      for (int j = 0; j < e[0]; ++j)
        for (int k = 0; k < e[1]; ++k)
          for (int m = 0; m < e[2]; ++m) t.orderings[o].op(j, k, m).values.resize(p.num_mom, Lt);
    }
  }
}

}  // namespace

// The order of the steps follows the token order of the file and the dependencies between sizes:
// extents and counts come first, then the four lists are allocated, then the terms are filled and
// linked to the operators. The conjugate terms are derived from the finished ones and consume no
// tokens.
void ReadTextInput(Params& p, ZAM::multi1d<GroupBaryonOp>& ops,
                   ZAM::multi1d<GroupBaryonOp>& conj_ops, ZAM::multi1d<GroupBaryonQQQ>& qqq,
                   ZAM::multi1d<GroupBaryonQQQ>& conj_qqq) {
  ZARIR::cout << "Reading input from text file : " << p.input_file_name << std::endl;
  // The loop below overwrites entries without resizing, and the table builders read entry 3 as the
  // time extent, so the array must already have Nd entries.
  if (p.latt_size.size() != ZAM::Nd)
    ZAM::fatal("ReadTextInput: latt_size has ", p.latt_size.size(), " entries, not ", ZAM::Nd);
  Tokens in(p.input_file_name);

  for (int mu = 0; mu < ZAM::Nd; ++mu) p.latt_size[mu] = in.count(at("latt_size", mu), 1);
  // One momentum with squared limit 0; num_mom has to be set before the tables are made, since it
  // is their row count.
  p.num_mom = 1;
  p.mom2_max = 0;

  // At least one is required because row 0 of dilution_extents is filled unconditionally below.
  // The plain orderings may number 0, which leaves their tables empty.
  p.num_conj_orderings = in.count("num_conj_orderings", 1);
  p.conj_orderings = readOrderings(in, "conj_orderings", p.num_conj_orderings);
  p.num_orderings = in.count("num_orderings", 0);
  p.orderings = readOrderings(in, "orderings", p.num_orderings);

  p.dilution_extents.resize(p.num_conj_orderings);
  p.dilution_extents[0].resize(3);
  for (int m = 0; m < 3; ++m) p.dilution_extents[0][m] = in.count(at("dilution_extents", 0, m), 1);
  // Row k is row 0 permuted by conjugate ordering k: counts (4, 8, 2) with ordering (2, 1, 0) give
  // (2, 8, 4). Row 0 stays as read, whatever conjugate ordering 0 is.
  for (int k = 1; k < p.num_conj_orderings; ++k) {
    p.dilution_extents[k].resize(3);
    for (int m = 0; m < 3; ++m)
      p.dilution_extents[k][m] = p.dilution_extents[0][p.conj_orderings[k][m]];
  }

  p.num_operators = in.count("num_operators", 0);
  p.operator_names.resize(p.num_operators);
  for (int k = 0; k < p.num_operators; ++k) {
    // Read only to step past it; an operator is identified by its position k in the list, not by
    // this number.
    in.integer(at("operator", k) + " number", -kMaxCount, kMaxCount);
    p.operator_names[k] = in.word(at("operator_names", k));
  }

  p.num_elementals = in.count("num_elementals", 0);
  makeTerms(qqq, p, p.num_orderings);
  makeTerms(conj_qqq, p, p.num_conj_orderings);
  // Both operator lists get their final size before the loops below take addresses of their
  // elements for op_ptrs.
  makeOperators(ops, p, p.orderings);
  makeOperators(conj_ops, p, p.conj_orderings);

  for (int m = 0; m < p.num_elementals; ++m) {
    GroupBaryonQQQ& t = qqq[m];
    const std::string e = at("elemental", m);
    in.integer(e + " number", -kMaxCount, kMaxCount);
    int spin[3], code[3];
    for (int q = 0; q < 3; ++q) spin[q] = in.integer(e + " " + at("spin", q), 1, 4);
    for (int q = 0; q < 3; ++q) code[q] = in.integer(e + " " + at("disp_code", q), -3, 3);
    const int length = in.integer(e + " disp_len", 0, kMaxCount);
    // The file counts spins from 1, the selection from 0, and the one length serves all three
    // quarks. For example spin 3, code -2 and length 3 give spin 2, disp_dir 1, disp_len -3 and
    // disp_index 5. With code 0 the length is ignored and disp_len stays 0.
    for (int q = 0; q < 3; ++q) t.quarks[q] = quarkSelection(spin[q] - 1, code[q], length);
    t.index = m;
    t.num_ops = in.count(e + " num_ops", 0);
    t.coeffs.resize(t.num_ops);
    t.op_index.resize(t.num_ops);
    t.op_ptrs.resize(t.num_ops);
    for (int s = 0; s < t.num_ops; ++s) {
      // With no operators the range is 0..-1, so a record can then only have num_ops 0.
      const int k = in.integer(e + " " + at("op_index", s), 0, p.num_operators - 1);
      const double re = in.real(e + " " + at("coeffs", s) + " real part");
      const double im = in.real(e + " " + at("coeffs", s) + " imaginary part");
      t.op_index[s] = k;
      t.coeffs[s] = ZAM::cmplx(ZAM::Real(re), ZAM::Real(im));
      t.op_ptrs[s] = &ops[k];
    }
  }

  // The conjugate terms: the same selections, coefficients conj(c), with
  // the sign of the number of quarks of spin 2 or 3.
  for (int m = 0; m < p.num_elementals; ++m) {
    const GroupBaryonQQQ& t = qqq[m];
    GroupBaryonQQQ& c = conj_qqq[m];
    c.index = m;
    c.quarks = t.quarks;
    c.num_ops = t.num_ops;
    c.coeffs.resize(c.num_ops);
    c.op_index.resize(c.num_ops);
    c.op_ptrs.resize(c.num_ops);
    int lower = 0;
    // Each comparison adds 0 or 1. Spins are zero-based here, so these are 3 and 4 in the file:
    // file spins (1, 3, 4) give lower 2 and sign +1, while (1, 1, 3) give lower 1 and sign -1.
    for (int q = 0; q < 3; ++q) lower += t.quarks[q].spin == 2 || t.quarks[q].spin == 3;
    const ZAM::Real sign(lower % 2 == 0 ? 1.0 : -1.0);
    for (int s = 0; s < c.num_ops; ++s) {
      c.op_index[s] = t.op_index[s];
      // With sign -1 a coefficient 2+3i becomes -2+3i: the real part flips and the imaginary part
      // is kept.
      c.coeffs[s] = sign * ZAM::conj(t.coeffs[s]);
      c.op_ptrs[s] = &conj_ops[t.op_index[s]];
    }
  }

  p.qprops.solns.resize(3);
  for (int m = 0; m < 3; ++m) {
    auto& names = p.qprops.solns[m].Soln_file_names;
    // One solution file per dilution index of quark m; the counts were required to be at least 1,
    // so no quark is left without a file.
    names.resize(p.dilution_extents[0][m]);
    for (int j = 0; j < names.size(); ++j) names[j] = in.word(at(at("Soln_file_names", m), j));
  }
  in.close();
  ZARIR::cout << "Reading input from text file DONE " << std::endl;
}

// Each row of kPerm lists which argument lands at each position. Ordering 4 is {1, 2, 0}, so (7,
// 8, 9) becomes (8, 9, 7) and index 2 returns 7.
int DilSwap(int ordering, int a, int b, int c, int index) {
  static const int kPerm[6][3] = {{0, 1, 2}, {2, 1, 0}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}};
  // Checked before the lookup, since both numbers index the fixed 6 by 3 table directly.
  if (ordering < 0 || ordering > 5 || index < 0 || index > 2)
    ZAM::fatalLocal("say what? ", ordering, " ", a, " ", b, " ", c, " ", index);
  const int t[3] = {a, b, c};
  return t[kPerm[ordering][index]];
}

}  // namespace GroupBaryonOperatorEnv
}  // namespace Veltra

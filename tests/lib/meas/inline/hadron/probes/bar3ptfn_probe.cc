// BAR3PTFN's fatal paths and the reading of its files, on a 4^3 x 8 lattice.
//   bar3ptfn_probe --MODE  a fatal path: the mode stores unit links, a
//       forward propagator with a Propagator record and a backward one with
//       a SequentialProp record (building_blocks_meas_test_util.h), makes
//       the measurement from its entry and runs it, or reads a file written
//       by hand. Each must print its message and end the job, so "probe
//       done" on the standard output means it did not.
//   bar3ptfn_probe --same A B TOL  reads the BAR3PTFN files A and B through
//       the records' readers, writes what it read from A again and compares
//       the bytes with A's (the records read back whole), and compares every
//       value of the two to TOL relative to the largest; prints the size of
//       A, its sources and "same", or the first difference.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bar3ptfn_meas_test_util.h"
#include "building_blocks_meas_test_util.h"
#include "hadron_test_util.h"
#include "init/run_files.h"
#include "meas/inline/hadron/bar3ptfn_records_w.h"
#include "probe_test_util.h"
#include "zam_stdio.h"

namespace {

using bar3pttest::Bar3ptEntry;

template <class F>
std::function<void()> with(F change, const std::string& t_srce = "0 0 0 1") {
  return [change, t_srce] {
    ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
    for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = 1.0;
    ZAM::LatticePropagator zero = ZAM::zero;
    bbmeastest::storeBuildingBlocksInputs(u, zero, zero, t_srce);
    ZAM::LatticeFermion f = ZAM::zero;
    inlinetest::storeSource("ferm", f, "<MakeSource/>");
    Bar3ptEntry e;
    e.file = "bar3pt_probe.bin";
    change(e);
    ZAM::XMLBufferWriter out;
    bar3pttest::runBar3pt(e, out);
  };
}

// A file of the words given (big-endian ints) with the line type after the
// first ten, then read as a BAR3PTFN file. The file is named after the
// mode: the modes run side by side in one directory.
std::function<void()> reading(const std::string& mode, const std::vector<int>& head,
                              const std::string& type) {
  return [mode, head, type] {
    const std::string name = "bar3pt_probe_words_" + mode + ".bin";
    {
      ZAM::BinaryWriter bin(name);
      for (int w : head) bin.write(w);
      bin.writeArray(type.data(), 1, type.size());
    }
    Veltra::Bar3ptfn_t r;
    Veltra::readBar3ptfnFile(name, r);
  };
}

const std::vector<int> kHead = {11, 0, 3, 4, 4, 4, 4, 8, 4};

std::vector<int> headWith(int n_seq) {
  std::vector<int> h = kHead;
  h.push_back(n_seq);
  return h;
}

const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--version-5", with([](Bar3ptEntry& e) { e.version = 5; })},
      {"--no-j-decay", with([](Bar3ptEntry& e) { e.j_decay = ""; })},
      {"--j-decay-4", with([](Bar3ptEntry& e) { e.j_decay = "4"; })},
      {"--mom2-max-huge", with([](Bar3ptEntry& e) { e.mom2_max = 100; })},
      {"--gamma-16", with([](Bar3ptEntry& e) { e.seqprops = {{"bkwd", 16}}; })},
      {"--gamma-negative", with([](Bar3ptEntry& e) { e.seqprops = {{"bkwd", -1}}; })},
      {"--unknown-gauge", with([](Bar3ptEntry& e) { e.gauge_id = "nope"; })},
      {"--unknown-prop", with([](Bar3ptEntry& e) { e.prop_id = "nope"; })},
      {"--fermion-prop", with([](Bar3ptEntry& e) { e.prop_id = "ferm"; })},
      {"--sequential-as-forward", with([](Bar3ptEntry& e) { e.prop_id = "bkwd"; })},
      {"--unknown-seqprop", with([](Bar3ptEntry& e) { e.seqprops = {{"bkwd", 8}, {"nope", 8}}; })},
      {"--forward-as-seqprop", with([](Bar3ptEntry& e) { e.seqprops = {{"fwd", 8}}; })},
      {"--fermion-seqprop", with([](Bar3ptEntry& e) { e.seqprops = {{"ferm", 8}}; })},
      {"--t-source-outside", with([](Bar3ptEntry& e) { e.j_decay = "0"; }, "0 0 0 5")},
      {"--file-read",
       with([](Bar3ptEntry& e) {
         Veltra::noteFileRead("bar3pt_probe_read.bin", "a file this run has read");
         e.file = "bar3pt_probe_read.bin";
       })},
      {"--file-unwritable", with([](Bar3ptEntry& e) { e.file = "no_such_dir/bar3pt.bin"; })},
      {"--file-full", with([](Bar3ptEntry& e) { e.file = "/dev/full"; })},
      {"--read-huge-count", reading("huge-count", headWith(1000000), "")},
      // 30 characters and no line end.
      {"--read-type-cut", reading("type-cut", headWith(1), "NUCL_U_UNPOL_NUCL_U_UNPOL_NUCL")},
  };
  return m;
}

// Every value of a and b: the largest difference over the largest value.
double relDiff(const Veltra::Bar3ptfn_t& a, const Veltra::Bar3ptfn_t& b) {
  double d = 0, m = 0;
  const auto& sa = a.bar.sequential_sources;
  const auto& sb = b.bar.sequential_sources;
  for (int s = 0; s < sa.size() && s < sb.size(); ++s)
    for (int g = 0; g < 16; ++g) {
      const auto& ra = sa[s].form_factors.insertions[g].momentum_records;
      const auto& rb = sb[s].form_factors.insertions[g].momentum_records;
      for (int k = 0; k < ra.size() && k < rb.size(); ++k)
        for (const auto& vv : {std::make_pair(&ra[k].local_values, &rb[k].local_values),
                               std::make_pair(&ra[k].split_values, &rb[k].split_values)})
          for (int t = 0; t < vv.first->size() && t < vv.second->size(); ++t) {
            d = std::max(d, std::abs(hadrontest::value((*vv.first)[t]) -
                                     hadrontest::value((*vv.second)[t])));
            m = std::max(m, std::abs(hadrontest::value((*vv.first)[t])));
          }
    }
  return m > 0 ? d / m : d;
}

// The layout of a and b, but for their values.
bool sameLayout(const Veltra::Bar3ptfn_t& a, const Veltra::Bar3ptfn_t& b) {
  const auto& sa = a.bar.sequential_sources;
  const auto& sb = b.bar.sequential_sources;
  if (sa.size() != sb.size()) return false;
  for (int s = 0; s < sa.size(); ++s) {
    if (sa[s].seqsrc_type != sb[s].seqsrc_type || sa[s].t_source != sb[s].t_source ||
        sa[s].t_sink != sb[s].t_sink || sa[s].gamma_insertion != sb[s].gamma_insertion ||
        sa[s].form_factors.insertions.size() != sb[s].form_factors.insertions.size())
      return false;
    for (int g = 0; g < sa[s].form_factors.insertions.size(); ++g) {
      const auto& ra = sa[s].form_factors.insertions[g].momentum_records;
      const auto& rb = sb[s].form_factors.insertions[g].momentum_records;
      if (ra.size() != rb.size()) return false;
      for (int k = 0; k < ra.size(); ++k)
        if (ra[k].local_values.size() != rb[k].local_values.size() ||
            ra[k].split_values.size() != rb[k].split_values.size())
          return false;
    }
  }
  return true;
}

void compareFiles(const std::string& a_name, const std::string& b_name, double tol) {
  Veltra::Bar3ptfn_t a, b;
  Veltra::readBar3ptfnFile(a_name, a);
  Veltra::readBar3ptfnFile(b_name, b);
  const std::string again = a_name + ".again";
  {
    ZAM::BinaryWriter bin(again);
    Veltra::write(bin, a);
  }
  if (!ZAM::Layout::primaryNode()) return;
  const std::vector<unsigned char> bytes = bbtest::bytesOf(a_name);
  ZARIR::cout << "bytes " << bytes.size() << std::endl;
  for (int s = 0; s < a.bar.sequential_sources.size(); ++s) {
    const Veltra::FormFac_sequential_source_t& src = a.bar.sequential_sources[s];
    ZARIR::cout << "source " << src.seqsrc_type << " t_source " << src.t_source << " t_sink "
                << src.t_sink << " gamma_insertion " << src.gamma_insertion << " insertions "
                << src.form_factors.insertions.size() << std::endl;
  }
  if (bbtest::bytesOf(again) != bytes)
    ZARIR::cout << "read back and written again, " << a_name << " differs" << std::endl;
  else if (!sameLayout(a, b))
    ZARIR::cout << "the records differ" << std::endl;
  else if (!(relDiff(a, b) <= tol))
    ZARIR::cout << "values differ by " << relDiff(a, b) << std::endl;
  else
    ZARIR::cout << "same" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  probetest::Modes m = modes();
  if (args.size() == 5)
    m["--same"] = [&] { compareFiles(args[2], args[3], std::atof(args[4].c_str())); };
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 8}, [] {}, m);
}

// The BAR3PTFN entries of the tests and the probe, and the words of its
// binary file read back independently of the library's readers.
//   Bar3ptEntry  the entry's values; text() the entry (j_decay left out
//       when empty).
//   runBar3pt(e, out)  makes the measurement as the main program does and
//       runs it into out (inside an elem) with update number 0.
//   Bar3ptHead / readBar3ptHead(bytes)  the head of a file and of each
//       sequential source up to its form factors, as big-endian words; each
//       source's form-factor record is given as its offset and the bytes
//       that follow up to the next source (or the end of the file).
#ifndef VELTRA_TESTS_BAR3PTFN_MEAS_TEST_UTIL_H
#define VELTRA_TESTS_BAR3PTFN_MEAS_TEST_UTIL_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "building_blocks_test_util.h"
#include "prop_meas_test_util.h"

namespace bar3pttest {

struct Bar3ptEntry {
  int version = 7;
  std::string j_decay = "3";
  int mom2_max = 0;
  std::string gauge_id = "gauge";
  std::string prop_id = "fwd";
  std::vector<std::pair<std::string, int>> seqprops = {{"bkwd", 8}};  // id, gamma_insertion
  std::string file = "bar3pt.bin";

  std::string text() const {
    std::string s = "<elem><Name>BAR3PTFN</Name><Param><version>" + std::to_string(version) +
                    "</version><mom2_max>" + std::to_string(mom2_max) + "</mom2_max>";
    if (!j_decay.empty()) s += "<j_decay>" + j_decay + "</j_decay>";
    s += "</Param><NamedObject><gauge_id>" + gauge_id + "</gauge_id><prop_id>" + prop_id +
         "</prop_id><seqprops>";
    for (const auto& sp : seqprops)
      s += "<elem><seqprop_id>" + sp.first + "</seqprop_id><gamma_insertion>" +
           std::to_string(sp.second) + "</gamma_insertion></elem>";
    return s + "</seqprops><bar3ptfn_file>" + file + "</bar3ptfn_file></NamedObject></elem>";
  }
};

inline void runBar3pt(const Bar3ptEntry& e, ZAM::XMLWriter& out) {
  propmeastest::runEntries(e.text(), out);
}

struct Bar3ptSource {
  std::string seqsrc_type;
  int t_source, t_sink, n_sink_mom, sink_mom[3], gamma_insertion;
  size_t formfac_offset;  // bytes before the form-factor record
};

struct Bar3ptHead {
  int out_version, mom2_max, j_decay, n_dims, extents[4], version, n_seq;
  std::vector<Bar3ptSource> sources;
};

inline int s32(bbtest::BigEndian& in) { return static_cast<int32_t>(in.u(4)); }

// A form-factor record of nmom momenta and L time slices, as written: its
// size in bytes (eight gammas with point-split values, eight without).
inline size_t formFacBytes(int nmom, int L) {
  const size_t local = 4 + 4 + 12 + 4 + 16 * size_t(L);  // magic, n_mom, mom, n_local, values
  return 8 + 16 * 8 + nmom * (8 * (local + 4 + 16 * size_t(L)) + 8 * (local + 4));
}

// The head, each source's words and their form-factor records of nmom
// momenta and L slices, which must fill the file exactly.
inline Bar3ptHead readBar3ptHead(const std::vector<unsigned char>& b, int nmom, int L) {
  bbtest::BigEndian in(b);
  Bar3ptHead h;
  h.out_version = s32(in);
  h.mom2_max = s32(in);
  h.j_decay = s32(in);
  h.n_dims = s32(in);
  if (h.n_dims != 4) throw std::string("n_dims is not 4");
  for (int& e : h.extents) e = s32(in);
  h.version = s32(in);
  h.n_seq = s32(in);
  for (int k = 0; k < h.n_seq; ++k) {
    Bar3ptSource s;
    for (char c = char(in.u(1)); c != '\n'; c = char(in.u(1))) s.seqsrc_type += c;
    s.t_source = s32(in);
    s.t_sink = s32(in);
    s.n_sink_mom = s32(in);
    if (s.n_sink_mom != 3) throw std::string("n_sink_mom is not 3");
    for (int& c : s.sink_mom) c = s32(in);
    s.gamma_insertion = s32(in);
    s.formfac_offset = in.pos();
    for (size_t n = formFacBytes(nmom, L); n > 0; --n) in.u(1);
    h.sources.push_back(s);
  }
  if (in.pos() != b.size()) throw std::string("bytes after the last source");
  return h;
}

}  // namespace bar3pttest

#endif

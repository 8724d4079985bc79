// Entries of the STOCH_MESON tests and probe: diluted Z(N) sources (all
// spins and colours of one slice along j_decay), their solutions by
// PROPAGATOR_FERM written to files, and the STOCH_MESON entry on the files.
// The file names begin with a stem ("stoch_meson" unless given), so that
// tests run side by side do not share files.
#ifndef VELTRA_TESTS_STOCH_MESON_TEST_UTIL_H
#define VELTRA_TESTS_STOCH_MESON_TEST_UTIL_H

#include <string>
#include <vector>

#include "prop_meas_test_util.h"
#include "zam.h"

namespace stochmesontest {

using namespace propmeastest;

inline std::string seedXML(int a) {
  return "<ran_seed><Seed><elem>" + std::to_string(a) +
         "</elem><elem>3</elem><elem>5</elem><elem>1</elem></Seed></ran_seed>";
}

inline std::string dilutedSource(int seed, int t, int j_decay = 3) {
  return "<Source><version>1</version><SourceType>RAND_DILUTE_ZN_SOURCE</SourceType>" +
         seedXML(seed) + "<N>4</N><j_decay>" + std::to_string(j_decay) + "</j_decay><t_source>" + std::to_string(t) +
         "</t_source><spatial_mask_size>1 1 1</spatial_mask_size><spatial_mask><elem>0 0 0"
         "</elem></spatial_mask><color_mask>0 1 2</color_mask><spin_mask>0 1 2 3</spin_mask>"
         "</Source>";
}

inline std::string solutionFile(int q, int t, const std::string& stem = "stoch_meson") {
  return stem + "_q" + std::to_string(q) + "_t" + std::to_string(t) + "_np" +
         std::to_string(ZAM::Layout::numNodes()) + ".lime";
}

// The diluted source of one site (x, y, z) of slice t, one spin and one
// colour, on a lattice of 2^3 sites a slice.
inline std::string oneComponentSource(int seed, int t, int x, int y, int z, int spin, int colour) {
  return "<Source><version>1</version><SourceType>RAND_DILUTE_ZN_SOURCE</SourceType>" +
         seedXML(seed) + "<N>4</N><j_decay>3</j_decay><t_source>" + std::to_string(t) +
         "</t_source><spatial_mask_size>2 2 2</spatial_mask_size><spatial_mask><elem>" +
         std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) +
         "</elem></spatial_mask><color_mask>" + std::to_string(colour) +
         "</color_mask><spin_mask>" + std::to_string(spin) + "</spin_mask></Source>";
}

// The source, its solution and the file of quark q on slice t.
inline std::string solveAndWrite(int q, int seed, int t, int j_decay = 3,
                                 const std::string& stem = "stoch_meson") {
  return makeSource("MAKE_SOURCE_FERM", dilutedSource(seed, t, j_decay), "gauge", "eta") +
         propagator("PROPAGATOR_FERM", propParam(wilsonAction()), "eta", "psi") +
         "<elem><Name>VORN_WRITE_NAMED_OBJECT</Name><NamedObject><object_id>psi</object_id>"
         "<object_type>LatticeFermion</object_type></NamedObject><File><file_name>" +
         solutionFile(q, t, stem) +
         "</file_name><file_volfmt>SINGLEFILE</file_volfmt></File></elem>"
         "<elem><Name>ERASE_NAMED_OBJECT</Name><NamedObject><object_id>eta</object_id>"
         "</NamedObject></elem><elem><Name>ERASE_NAMED_OBJECT</Name><NamedObject>"
         "<object_id>psi</object_id></NamedObject></elem>";
}

inline std::string stochMeson(const std::vector<std::vector<std::string>>& files,
                       const std::string& operator_file, int version = 1) {
  std::string ops;
  for (const auto& q : files) {
    ops += "<elem><soln_files>";
    for (const std::string& f : q) ops += "<elem>" + f + "</elem>";
    ops += "</soln_files></elem>";
  }
  return "<elem><Name>STOCH_MESON</Name><Param><version>" + std::to_string(version) + "</version><mom2_max>0</mom2_max>"
         "</Param><SourceSmearing><version>6</version><Source><version>2</version>"
         "<SourceType>POINT_SOURCE</SourceType><j_decay>3</j_decay></Source></SourceSmearing>"
         "<SinkSmearing><version>5</version><Sink><version>2</version><SinkType>POINT_SINK"
         "</SinkType><j_decay>3</j_decay></Sink></SinkSmearing><NamedObject><gauge_id>gauge"
         "</gauge_id><Prop><operator_file>" +
         operator_file + "</operator_file><operator>" + ops +
         "</operator></Prop></NamedObject></elem>";
}

// The files of quark q for slices 0..n-1 and their solutions' entries.
inline std::string solveSlices(int q, int seed, int n, std::vector<std::string>& files,
                               int j_decay = 3, const std::string& stem = "stoch_meson") {
  std::string entries;
  for (int t = 0; t < n; ++t) {
    entries += solveAndWrite(q, seed, t, j_decay, stem);
    files.push_back(solutionFile(q, t, stem));
  }
  return entries;
}

}  // namespace stochmesontest

#endif

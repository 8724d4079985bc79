// The parameter group of the group baryon tests and probe: an operator of
// a 4^3 x 8 lattice with point source and sink smearing, no link smearing,
// and (when given) the quark selections of Param/Quarks.
#ifndef VELTRA_TESTS_GROUP_BARYON_TEST_UTIL_H
#define VELTRA_TESTS_GROUP_BARYON_TEST_UTIL_H

#include <string>

#include "meas/hadron/group_baryon_params.h"

namespace groupbaryontest {

struct Selection {
  int spin;  // 1..4
  int code;  // -3..3
};

inline std::string groupBaryonXML(const std::string& quarks = "", int version = 2,
                                  const std::string& extra = "",
                                  const std::string& input_file = "group_baryon_ops.txt") {
  return "<GroupBaryon><Param><version>" + std::to_string(version) +
         "</version><Name>G</Name><LattSize>4 4 4 8</LattSize><Baryon_type>nucleon"
         "</Baryon_type><SourceSmearing><version>6</version><Source><version>2</version>"
         "<SourceType>POINT_SOURCE</SourceType><j_decay>3</j_decay></Source></SourceSmearing>"
         "<SinkSmearing><version>5</version><Sink><version>2</version><SinkType>POINT_SINK"
         "</SinkType><j_decay>3</j_decay></Sink></SinkSmearing><LinkSmearing>"
         "<LinkSmearingType>NONE</LinkSmearingType></LinkSmearing><InputFileName>" +
         input_file + "</InputFileName>" + quarks + extra +
         "</Param><Cfg><cfg_type>WEAK_FIELD</cfg_type><cfg_file>none</cfg_file></Cfg>"
         "</GroupBaryon>";
}

inline std::string quarksXML(const Selection (&s)[3], int length) {
  std::string q = "<Quarks>";
  for (const Selection& x : s)
    q += "<elem><Spin>" + std::to_string(x.spin) + "</Spin><DispCode>" + std::to_string(x.code) +
         "</DispCode></elem>";
  return q + "</Quarks><DispLength>" + std::to_string(length) + "</DispLength>";
}

// A scheme of one spin and one colour on the sites of even offsets
// (period given) of one slice, N 4, seed 11.
inline Veltra::GroupBaryonOperatorEnv::Params::dilution_t scheme(int period, int t_source, int spin,
                                                                 int colour) {
  Veltra::GroupBaryonOperatorEnv::Params::dilution_t d;
  d.N = 4;
  d.j_decay = 3;
  d.t_source = t_source;
  d.spatial_mask_size.resize(3);
  d.spatial_mask_size = period;
  d.spatial_mask.resize(1);
  d.spatial_mask[0].resize(3);
  d.spatial_mask[0] = 0;
  d.color_mask.resize(1);
  d.color_mask[0] = colour;
  d.spin_mask.resize(1);
  d.spin_mask[0] = spin;
  d.ran_seed = 11;
  return d;
}

}  // namespace groupbaryontest

#endif

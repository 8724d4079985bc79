// The quarks of the stochastic hadron measurements: for each quark a set of
// diluted Z(N) noise sources of one seed and the solutions of the fermion
// matrix on them, stored earlier as lattice record files (a fermion record
// whose record XML holds /Propagator with PropSource and ForwardProp).
//
//  QuarkSourceSolutions_t  j_decay, seed and noise order N of the quark and
//      its dilutions (source recomputed, soln read, the two headers).
//  readQuarkSolutions(files)  collective: quark i from the files files[i],
//      one per dilution, in order; prints "num_quarks= ", "quarks.size= ",
//      "Attempt to read solutions for source number=", "dilutions.size= "
//      and "reading file= " per file. A header that does not read ends the
//      job with "Error extracting headers: " and the text. Every file is
//      noted as read by the run.
//  checkSaturation(key, quarks, u)  collective: rebuilds every source from
//      its header (it must be "RAND_DILUTE_ZN_SOURCE": else "Expected
//      source_type = RAND_DILUTE_ZN_SOURCE"), requires one seed and one N
//      per quark ("quark source=i  dilution=j seed does not match" / " N
//      does not match"), one j_decay for all quarks ("... j_decay does
//      not match") and a t_source inside the lattice ("... t_source out of
//      range: " and the value), and the sum of the sources of a quark to equal the
//      undiluted noise of its seed exactly ("Noise not saturated by all
//      potential solutions: dcnt=" and the squared norm of the remainder).
//      A text exception ends the job with key, ": Caught Exception creating
//      source: " and the text. The run's generator is left as it was. Every
//      failure ends the job with code 1.
//  requireQuarkCount(quarks, n)  "expecting n quarks but have num quarks= "
//      and the count, unless there are n.
//  sameSeed(a, b)  whether the four words agree.
#ifndef VELTRA_STOCH_QUARK_SOLUTIONS_H
#define VELTRA_STOCH_QUARK_SOLUTIONS_H

#include <string>
#include <vector>

#include "io/qprop_io.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

struct QuarkSourceSolutions_t {
  struct QuarkSolution_t {
    ZAM::LatticeFermion source;
    ZAM::LatticeFermion soln;
    PropSourceConst_t source_header;
    VeltraProp_t prop_header;
  };
  int j_decay = -1;
  ZAM::Seed seed;
  int N = 0;
  ZAM::multi1d<QuarkSolution_t> dilutions;
};

std::vector<QuarkSourceSolutions_t> readQuarkSolutions(
    const std::vector<std::vector<std::string>>& files);

void checkSaturation(const std::string& key, std::vector<QuarkSourceSolutions_t>& quarks,
                     const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);

void requireQuarkCount(const std::vector<QuarkSourceSolutions_t>& quarks, int n);

bool sameSeed(const ZAM::Seed& a, const ZAM::Seed& b);

}  // namespace Veltra

#endif

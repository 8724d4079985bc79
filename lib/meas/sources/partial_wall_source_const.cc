// The partial wall source (see partial_wall_source_const.h).
#include "meas/sources/partial_wall_source_const.h"

#include <vector>

#include "meas/smear/smearing_groups.h"
#include "util/ferm/transf.h"
#include "zam.h"

namespace Veltra {

// Builds a propagator source that is one on the sites fixed by a list of direction and coordinate
// pairs. FixedDir_t::layout describes one pair and Params::layout the list, whose entries are
// validated after reading. makeSource turns the list into a site mask once and reuses it for every
// colour and spin column.
const RecordLayout<FixedDir_t>& FixedDir_t::layout() {
  static const RecordLayout<FixedDir_t> l = RecordLayout<FixedDir_t>("FixedDir_t")
                                                .member("dir", &FixedDir_t::dir)
                                                .member("coord", &FixedDir_t::coord);
  return l;
}

namespace PartialWallQuarkSourceConstEnv {

const std::string name = "PARTIAL_WALL_SOURCE";

bool registerAll() { return registerSourceConstruction<ZAM::LatticePropagator, Params>(name); }

namespace {

// dir is tested first because it indexes the lattice size on the next line. Along a direction of
// length 8 the accepted coordinates are 0..7.
void check(const FixedDir_t& d) {
  if (d.dir < 0 || d.dir >= ZAM::Nd) ZAM::fatal(name, ": invalid direction, dir=", d.dir);
  if (d.coord < 0 || d.coord >= ZAM::Layout::lattSize()[d.dir])
    ZAM::fatal(name, ": invalid coordinate, coord=", d.coord);
}

// A direction fixed twice leaves an empty source (two coordinates) or says
// nothing the first entry did not (one): either is a mistake of the input.
void checkDistinct(const ZAM::multi1d<FixedDir_t>& dirs) {
  // Compares each entry with those before it, so every pair is seen once; lists of zero or one
  // entry pass untouched.
  for (int k = 1; k < dirs.size(); ++k)
    for (int j = 0; j < k; ++j)
      if (dirs[j].dir == dirs[k].dir)
        ZAM::fatal(name, ": direction fixed twice, dir=", dirs[k].dir);
}

}  // namespace

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l = RecordLayout<Params>(name)
                                            .version(paramsVersions({1}, 1))
                                            .member("FixedDirs", &Params::FixedDirs)
                                            .finally([](Params& p) {
                                              // Range errors are reported before duplicates, since
                                              // each entry is checked ahead of the pairwise test.
                                              for (int k = 0; k < p.FixedDirs.size(); ++k)
                                                check(p.FixedDirs[k]);
                                              checkDistinct(p.FixedDirs);
                                            });
  return l;
}

ZAM::LatticePropagator makeSource(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>&) {
  ZARIR::cout << "Partial Wall source" << std::endl;
  const int V = ZAM::Layout::sitesOnNode();
  // Starting from all ones is what makes an empty list select the whole lattice.
  std::vector<char> mask(static_cast<size_t>(V), 1);
  int x[ZAM::Nd];
  for (int k = 0; k < p.FixedDirs.size(); ++k) {
    const FixedDir_t& d = p.FixedDirs[k];
    // Repeated here because a Params filled in by code has not passed through the layout, and
    // d.dir indexes x below.
    check(d);
    for (int i = 0; i < V; ++i) {
      ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, x);
      // Sites are only ever cleared, so the entries combine as a logical and, in any order:
      // direction 3 at 0 with direction 2 at 4 leaves the plane where both hold.
      if (x[d.dir] != d.coord) mask[static_cast<size_t>(i)] = 0;
    }
  }

  ZAM::LatticePropagator result = ZAM::zero;
  for (int c = 0; c < ZAM::Nc; ++c)
    for (int s = 0; s < ZAM::Ns; ++s) {
      // A fresh zero column per colour and spin keeps the previous unit entry from leaking into
      // the next column.
      ZAM::LatticeFermion column = ZAM::zero;
      for (int i = 0; i < V; ++i)
        if (mask[static_cast<size_t>(i)])
          column.elem(i).elem(s).elem(c) = ZAM::RComplex<double>(1.0, 0.0);
      FermToProp(column, result, c, s);
    }
  return result;
}

}  // namespace PartialWallQuarkSourceConstEnv

}  // namespace Veltra

// RAND_Z2_WALL_SOURCE: on every site of one slice (coordinate t_source along
// j_decay) one random number (+-1 +- i)/sqrt(2) times the unit spin-colour
// matrix, zero elsewhere; the numbers come from the run's generator as it
// stands.
//
//  Params  ran_seed (the generator's seed when the record was read, taken
//      with RNG::savern; written out, not used), j_decay, t_source. Read
//      from the Source group at path: version (1, else "Params: parameter
//      version N unsupported." and the end of the job, code 1), then the
//      seed is taken, then j_decay (a direction 0..3) and t_source (inside
//      the lattice along j_decay), each refused value printing
//      "RAND_Z2_WALL_SOURCE: Invalid ..." and ending the job through
//      ZAM::fatal; reader failures pass through. writeXML(xml, name): version
//      1, ran_seed (Seed with four elem), j_decay, t_source.
//  SourceConst::operator()(u)  prints "Rand Z2 Wall source", draws two
//      whole-lattice fields (real parts, then imaginary parts: +1/sqrt(2)
//      = 0.7071067811865476 where the number is above 0.5, minus that
//      elsewhere) and returns the source, printing "color = " c and then
//      "spin = " s for its columns; u is not used. Restoring the generator
//      to ran_seed and building again gives the same source.
//  createProp(xml, path), registerAll()  the creation function and the
//      first-time registration of "RAND_Z2_WALL_SOURCE" in the propagator
//      source-construction factory.
#ifndef VELTRA_RAND_Z2_WALL_SOURCE_CONST_H
#define VELTRA_RAND_Z2_WALL_SOURCE_CONST_H

#include <string>

#include "meas/sources/source_construction.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace RandZ2WallQuarkSourceConstEnv {

extern const std::string name;
bool registerAll();

struct Params {
  Params() {}
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;

  ZAM::Seed ran_seed;
  int j_decay = -1;
  int t_source = -1;
};

void read(ZAM::XMLReader& xml, const std::string& path, Params& param);
void write(ZAM::XMLWriter& xml, const std::string& path, const Params& param);

class SourceConst : public SourceConstOf<ZAM::LatticePropagator, Params> {
 public:
  using SourceConstOf::SourceConstOf;
  ZAM::LatticePropagator operator()(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const override;
};

QuarkSourceConstruction<ZAM::LatticePropagator>* createProp(ZAM::XMLReader& xml,
                                                            const std::string& path);

}  // namespace RandZ2WallQuarkSourceConstEnv

}  // namespace Veltra

#endif

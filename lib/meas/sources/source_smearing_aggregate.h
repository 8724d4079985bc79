// Registration of every fermion source smearing.
//
//  QuarkSourceSmearingEnv::registerAll()  the first call registers
//      POINT_SOURCE and SHELL_SOURCE, both even after a false result, in
//      the fermion source and sink smearing factory and returns the AND of
//      their results; later calls return true at once.
#ifndef VELTRA_SOURCE_SMEARING_AGGREGATE_H
#define VELTRA_SOURCE_SMEARING_AGGREGATE_H

namespace Veltra {

namespace QuarkSourceSmearingEnv {
bool registerAll();
}

}  // namespace Veltra

#endif

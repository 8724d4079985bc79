// Registration of every quark source construction.
//
//  QuarkSourceConstructionEnv::registerAll()  the first call registers, in
//      this order and every one even after a false result, POINT_SOURCE,
//      SHELL_SOURCE, RAND_Z2_WALL_SOURCE, WALL_SOURCE,
//      MOMENTUM_VOLUME_SOURCE and PARTIAL_WALL_SOURCE in the propagator
//      factory and RAND_DILUTE_ZN_SOURCE in the fermion factory, and returns
//      the AND of their results; later calls return true at once.
#ifndef VELTRA_SOURCE_CONST_AGGREGATE_H
#define VELTRA_SOURCE_CONST_AGGREGATE_H

namespace Veltra {

namespace QuarkSourceConstructionEnv {
bool registerAll();
}

}  // namespace Veltra

#endif

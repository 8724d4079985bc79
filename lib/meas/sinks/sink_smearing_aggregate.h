// Registration of every sink smearing.
//
//  QuarkSinkSmearingEnv::registerAll()  the first call registers POINT_SINK
//      and SHELL_SINK (each for propagators and fermions), both even after
//      a false result, and returns the AND of their results; later calls
//      return true at once.
#ifndef VELTRA_SINK_SMEARING_AGGREGATE_H
#define VELTRA_SINK_SMEARING_AGGREGATE_H

namespace Veltra {

namespace QuarkSinkSmearingEnv {
bool registerAll();
}

}  // namespace Veltra

#endif

// Registration of every kind of hadron sequential source.
//
// HadronSeqSourceEnv::registerAll()  the first call runs the registration
//     of each family of kinds in turn (simple mesons, baryons, derivative
//     mesons, photons; each whatever the others return), enters their keys
//     into TheHadronSeqSourceFactory and returns the AND of the results;
//     later calls return true at once.
#ifndef VELTRA_HADRON_SEQSOURCE_AGGREGATE_H
#define VELTRA_HADRON_SEQSOURCE_AGGREGATE_H

namespace Veltra {
namespace HadronSeqSourceEnv {
bool registerAll();
}  // namespace HadronSeqSourceEnv
}  // namespace Veltra

#endif

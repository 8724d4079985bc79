// The registration of the baryon-operator kinds.
//
// BaryonOperatorEnv::registerAll()  the first call registers every kind
//     built so far ("NUCLEON", "GROUP_BARYON") and returns whether all registrations
//     succeeded; later calls return true at once. The link and quark
//     smearings the operators create are registered by their own
//     aggregates, which must run before an operator is made.
#ifndef VELTRA_BARYON_OPERATOR_AGGREGATE_W_H
#define VELTRA_BARYON_OPERATOR_AGGREGATE_W_H

namespace Veltra {
namespace BaryonOperatorEnv {
bool registerAll();
}
}  // namespace Veltra

#endif

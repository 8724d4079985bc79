// Registration of every spin insertion.
//
// SpinInsertionEnv::registerAll()  the first call runs
//     NoSpinInsertionEnv::registerAll and SimpleSpinInsertionEnv::registerAll
//     (both, whatever the first returns) and returns the AND of the two;
//     later calls return true.
#ifndef VELTRA_SPIN_INSERTION_AGGREGATE_H
#define VELTRA_SPIN_INSERTION_AGGREGATE_H

namespace Veltra {
namespace SpinInsertionEnv {
bool registerAll();
}  // namespace SpinInsertionEnv
}  // namespace Veltra

#endif

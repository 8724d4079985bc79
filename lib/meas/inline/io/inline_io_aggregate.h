// The registration of the named-object measurements.
//
// InlineIOAggregateEnv::registerAll()  registers, once, each of them with
//     its function maps, in the order VORN_READ_NAMED_OBJECT,
//     VORN_WRITE_NAMED_OBJECT, VORN_WRITE_ERASE_NAMED_OBJECT,
//     ERASE_NAMED_OBJECT, LIST_NAMED_OBJECT, GAUSSIAN_INIT_NAMED_OBJECT,
//     YONT_READ_NAMED_OBJECT, YONT_WRITE_NAMED_OBJECT,
//     NERSC_READ_NAMED_OBJECT, NERSC_WRITE_NAMED_OBJECT,
//     XML_WRITE_NAMED_OBJECT (every one even when an earlier one failed);
//     returns the AND of their results, and true at once on later calls.
#ifndef VELTRA_INLINE_IO_AGGREGATE_H
#define VELTRA_INLINE_IO_AGGREGATE_H

namespace Veltra {

namespace InlineIOAggregateEnv {
bool registerAll();
}  // namespace InlineIOAggregateEnv

}  // namespace Veltra

#endif

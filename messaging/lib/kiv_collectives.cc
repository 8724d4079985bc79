// KIV collectives on KIV_COMM_WORLD. Every node calls them in the same
// order with the same sizes. Each returns 0 or a failure status (MPI's, or
// 4111 for a negative count, 4102 when no memory); on failure the values
// are left unchanged, so the caller decides (the layers above make it fatal).
//   KIV_barrier                 MPI_Barrier.
//   KIV_broadcast               exactly nbytes bytes from node 0.
//   KIV_sum_*/KIV_max_*/KIV_min_*  one value, all-reduced into a temporary
//                               and written back on success.
//   KIV_xor_ulong               exclusive-or of a whole unsigned long.
//   KIV_sum_float_array / KIV_sum_double_array  element-wise sums in place.
//   KIV_binary_reduction        a reduction of one opaque nbytes block with
//                               a caller's commutative combining function;
//                               the block travels as one derived element,
//                               so the function always sees whole values.
#include <cstdlib>
#include <cstring>

#include "kiv_internal.h"

namespace {

template <typename T>
int allreduce_one(T* value, MPI_Datatype type, MPI_Op op) {
  if (!value) return kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
  T result;
  int rc = MPI_Allreduce(value, &result, 1, type, op, KIV_COMM_WORLD);
  if (rc == MPI_SUCCESS) *value = result;
  return rc;
}

template <typename T>
int sum_array(T* values, int n, MPI_Datatype type, const char* name) {
  if (n < 0 || (n > 0 && !values)) return kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
  if (n == 0) return 0;
  T* totals = static_cast<T*>(std::malloc(sizeof(T) * static_cast<size_t>(n)));
  if (!totals) {
    KIV_error("cannot allocate receiving memory in %s.", name);
    return kiv_set_error(KIV_ERR_MALLOC);
  }
  int rc = MPI_Allreduce(values, totals, n, type, MPI_SUM, KIV_COMM_WORLD);
  if (rc == MPI_SUCCESS) std::memcpy(values, totals, sizeof(T) * static_cast<size_t>(n));
  std::free(totals);
  return rc;
}

// State of the one binary reduction that may run at a time.
KIV_binary_function current_combine = nullptr;
size_t current_nbytes = 0;
MPI_Op binary_op = MPI_OP_NULL;

// MPI calls this with inout = the accumulating values, in = the incoming
// ones; each element is one whole block of current_nbytes bytes.
void binary_op_function(void* in, void* inout, int* len, MPI_Datatype*) {
  char* acc = static_cast<char*>(inout);
  char* inc = static_cast<char*>(in);
  for (int i = 0; i < *len; ++i)
    current_combine(acc + static_cast<size_t>(i) * current_nbytes,
                    inc + static_cast<size_t>(i) * current_nbytes);
}

}  // namespace

int KIV_barrier() { return MPI_Barrier(KIV_COMM_WORLD); }

int KIV_broadcast(void* buffer, int nbytes) {
  if (nbytes < 0 || (nbytes > 0 && !buffer)) return kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
  return MPI_Bcast(buffer, nbytes, MPI_BYTE, 0, KIV_COMM_WORLD);
}

int KIV_sum_int(int* value) { return allreduce_one(value, MPI_INT, MPI_SUM); }
int KIV_sum_float(float* value) { return allreduce_one(value, MPI_FLOAT, MPI_SUM); }
int KIV_sum_double(double* value) { return allreduce_one(value, MPI_DOUBLE, MPI_SUM); }
int KIV_sum_double_extended(double* value) { return allreduce_one(value, MPI_DOUBLE, MPI_SUM); }
int KIV_max_float(float* value) { return allreduce_one(value, MPI_FLOAT, MPI_MAX); }
int KIV_min_float(float* value) { return allreduce_one(value, MPI_FLOAT, MPI_MIN); }
int KIV_max_double(double* value) { return allreduce_one(value, MPI_DOUBLE, MPI_MAX); }
int KIV_min_double(double* value) { return allreduce_one(value, MPI_DOUBLE, MPI_MIN); }
int KIV_xor_ulong(unsigned long* value) {
  return allreduce_one(value, MPI_UNSIGNED_LONG, MPI_BXOR);
}

int KIV_sum_float_array(float* values, int n) {
  return sum_array(values, n, MPI_FLOAT, "KIV_sum_float_array");
}

int KIV_sum_double_array(double* values, int n) {
  return sum_array(values, n, MPI_DOUBLE, "KIV_sum_double_array");
}

int KIV_binary_reduction(void* buffer, int nbytes, KIV_binary_function combine) {
  if (current_combine) KIV_INTERNAL_ERROR("Another binary reduction is in progress.");
  if (nbytes < 0 || !combine || (nbytes > 0 && !buffer))
    return kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
  if (nbytes == 0) return 0;
  void* scratch = std::malloc(static_cast<size_t>(nbytes));
  if (!scratch) {
    KIV_error("cannot allocate receiving memory in KIV_binary_reduction.");
    return kiv_set_error(KIV_ERR_MALLOC);
  }
  if (binary_op == MPI_OP_NULL &&
      MPI_Op_create(binary_op_function, 1, &binary_op) != MPI_SUCCESS) {
    binary_op = MPI_OP_NULL;
    KIV_error("Cannot create MPI operator for binary reduction.\n");
    std::free(scratch);
    return kiv_set_error(KIV_ERR_GENERAL);
  }
  MPI_Datatype block = MPI_DATATYPE_NULL;
  if (MPI_Type_contiguous(nbytes, MPI_BYTE, &block) != MPI_SUCCESS ||
      MPI_Type_commit(&block) != MPI_SUCCESS) {
    if (block != MPI_DATATYPE_NULL) MPI_Type_free(&block);
    KIV_error("Cannot create MPI datatype for binary reduction.");
    std::free(scratch);
    return kiv_set_error(KIV_ERR_GENERAL);
  }
  current_combine = combine;
  current_nbytes = static_cast<size_t>(nbytes);
  int rc = MPI_Allreduce(buffer, scratch, 1, block, binary_op, KIV_COMM_WORLD);
  current_combine = nullptr;
  current_nbytes = 0;
  if (rc == MPI_SUCCESS) std::memcpy(buffer, scratch, static_cast<size_t>(nbytes));
  MPI_Type_free(&block);
  std::free(scratch);
  return rc == MPI_SUCCESS ? 0 : kiv_set_error(rc);
}

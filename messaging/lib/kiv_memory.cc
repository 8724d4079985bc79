// KIV aligned memory and message-memory descriptions.
//   KIV_allocate_aligned_memory  nbytes + alignment bytes; the aligned
//       pointer is the first address at or after the raw start that is a
//       multiple of alignment (0: the raw start). Null on failure/overflow.
//   KIV_allocate_memory          the same with alignment 16.
//   KIV_get_memory_pointer, KIV_free_memory (null ignored).
//   KIV_declare_msgmem           contiguous bytes (kind 0).
//   KIV_declare_strided_msgmem   nblocks blocks of blocksize bytes, stride
//       apart: contiguous when blocksize == stride, else an MPI vector type.
//   KIV_declare_strided_array_msgmem  several strided runs at absolute
//       addresses: one MPI structure type of resized element types.
//   KIV_free_msgmem              frees the derived type and the record.
// The declare functions return null and set the last error number: 4111
// for negative sizes or missing arrays, 4102 when no memory, 4097 when MPI
// cannot make or commit the type (what was made is released).
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "kiv_internal.h"

KIV_mem_t* KIV_allocate_aligned_memory(size_t nbytes, size_t alignment, int flags) {
  (void)flags;
  if (nbytes > SIZE_MAX - alignment) return nullptr;
  KIV_mem_t* mem = static_cast<KIV_mem_t*>(std::malloc(sizeof(KIV_mem_t)));
  if (!mem) return nullptr;
  void* raw = std::malloc(nbytes + alignment > 0 ? nbytes + alignment : 1);
  if (!raw) {
    std::free(mem);
    return nullptr;
  }
  uintptr_t addr = reinterpret_cast<uintptr_t>(raw);
  if (alignment > 0) {
    uintptr_t rem = addr % alignment;
    if (rem != 0) addr += alignment - rem;
  }
  mem->raw = raw;
  mem->aligned = reinterpret_cast<void*>(addr);
  return mem;
}

KIV_mem_t* KIV_allocate_memory(size_t nbytes) { return KIV_allocate_aligned_memory(nbytes, 16, 6); }

void* KIV_get_memory_pointer(const KIV_mem_t* mem) { return mem ? mem->aligned : nullptr; }

void KIV_free_memory(KIV_mem_t* mem) {
  if (!mem) return;
  std::free(mem->raw);
  std::free(mem);
}

namespace {

KIV_msgmem_t* new_msgmem(int kind, void* base, int nbytes, MPI_Datatype type) {
  KIV_msgmem_t* m = static_cast<KIV_msgmem_t*>(std::malloc(sizeof(KIV_msgmem_t)));
  if (!m) {
    kiv_set_error(KIV_ERR_MALLOC);
    return nullptr;
  }
  m->kind = kind;
  m->base = base;
  m->nbytes = nbytes;
  m->datatype = type;
  return m;
}

KIV_msgmem_t* fail(int code) {
  kiv_set_error(code);
  return nullptr;
}

}  // namespace

KIV_msgmem_t* KIV_declare_msgmem(void* buffer, int nbytes) {
  if (nbytes < 0) return fail(KIV_ERR_INVALID_ARGUMENTS);
  return new_msgmem(KIV_MEM_CONTIGUOUS, buffer, nbytes, MPI_BYTE);
}

KIV_msgmem_t* KIV_declare_strided_msgmem(void* base, int blocksize, int nblocks, int stride) {
  if (blocksize < 0 || nblocks < 0) return fail(KIV_ERR_INVALID_ARGUMENTS);
  if (blocksize == stride) {
    if (nblocks != 0 && stride > INT_MAX / nblocks) return fail(KIV_ERR_INVALID_ARGUMENTS);
    return new_msgmem(KIV_MEM_CONTIGUOUS, base, nblocks * stride, MPI_BYTE);
  }
  MPI_Datatype type = MPI_DATATYPE_NULL;
  if (MPI_Type_vector(nblocks, blocksize, stride, MPI_BYTE, &type) != MPI_SUCCESS)
    return fail(KIV_ERR_GENERAL);
  if (MPI_Type_commit(&type) != MPI_SUCCESS) {
    MPI_Type_free(&type);
    return fail(KIV_ERR_GENERAL);
  }
  KIV_msgmem_t* m = new_msgmem(KIV_MEM_STRIDED, base, 0, type);
  if (!m) MPI_Type_free(&type);
  return m;
}

KIV_msgmem_t* KIV_declare_strided_array_msgmem(void** bases, int* blocksizes, int* nblocks,
                                               int* strides, int n) {
  if (n < 0 || (n > 0 && (!bases || !blocksizes || !nblocks || !strides)))
    return fail(KIV_ERR_INVALID_ARGUMENTS);
  for (int i = 0; i < n; ++i)
    if (blocksizes[i] < 0 || nblocks[i] < 0) return fail(KIV_ERR_INVALID_ARGUMENTS);
  std::vector<MPI_Datatype> elements;
  std::vector<MPI_Aint> displacements;
  try {
    elements.reserve(n);
    displacements.resize(n);
  } catch (const std::bad_alloc&) {
    return fail(KIV_ERR_MALLOC);
  }
  auto release = [&elements]() {
    for (MPI_Datatype& t : elements) MPI_Type_free(&t);
  };
  for (int i = 0; i < n; ++i) {
    // blocksizes[i] bytes whose extent is strides[i].
    MPI_Datatype bytes = MPI_DATATYPE_NULL, element = MPI_DATATYPE_NULL;
    if (MPI_Type_contiguous(blocksizes[i], MPI_BYTE, &bytes) != MPI_SUCCESS) {
      release();
      return fail(KIV_ERR_GENERAL);
    }
    int rc = MPI_Type_create_resized(bytes, 0, static_cast<MPI_Aint>(strides[i]), &element);
    MPI_Type_free(&bytes);
    if (rc != MPI_SUCCESS) {
      release();
      return fail(KIV_ERR_GENERAL);
    }
    elements.push_back(element);
    if (MPI_Get_address(bases[i], &displacements[i]) != MPI_SUCCESS) {
      release();
      return fail(KIV_ERR_GENERAL);
    }
  }
  MPI_Datatype type = MPI_DATATYPE_NULL;
  if (MPI_Type_create_struct(n, nblocks, displacements.data(), elements.data(), &type) !=
      MPI_SUCCESS) {
    release();
    return fail(KIV_ERR_GENERAL);
  }
  if (MPI_Type_commit(&type) != MPI_SUCCESS) {
    MPI_Type_free(&type);
    release();
    return fail(KIV_ERR_GENERAL);
  }
  release();
  KIV_msgmem_t* m = new_msgmem(KIV_MEM_STRIDED_ARRAY, nullptr, 0, type);
  if (!m) MPI_Type_free(&type);
  return m;
}

void KIV_free_msgmem(KIV_msgmem_t* mem) {
  if (!mem) return;
  if (mem->kind == KIV_MEM_STRIDED || mem->kind == KIV_MEM_STRIDED_ARRAY)
    MPI_Type_free(&mem->datatype);
  std::free(mem);
}

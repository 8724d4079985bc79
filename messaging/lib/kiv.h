// KIV: Veltra's message-passing layer, the only code of the system that
// calls MPI. Plain free functions with the prefix KIV_, run SPMD: one
// process per node, every node calling the collective functions in the same
// order with the same sizes. Single-threaded.
//
// Status values are ints: 0 success, 4097..4121 the layer's own errors
// (texts from KIV_error_string), 1..45 MPI's codes passed through.
// Failing calls that set an error number also store it as the machine's
// last error number (KIV_get_error_number(nullptr)).
//
// Families (each in its own source file):
//   start-up, shut-down and machine queries   kiv_startup.cc
//   logical topology and grid choice          kiv_topology.cc
//   error texts and prefixed diagnostic lines kiv_diagnostics.cc
//   aligned memory and message memory         kiv_memory.cc
//   persistent messages and groups            kiv_messages.cc
//   collectives                               kiv_collectives.cc
#ifndef VELTRA_KIV_H
#define VELTRA_KIV_H

#include <cstdarg>
#include <cstddef>
#include <cstdio>

// ---- Status codes ---------------------------------------------------------
enum {
  KIV_SUCCESS = 0,
  KIV_ERR_GENERAL = 4097,
  KIV_ERR_NOT_INITIALIZED = 4098,
  KIV_ERR_RUNTIME_SETUP = 4099,
  KIV_ERR_CPU_INFO = 4100,
  KIV_ERR_NODE_INFO = 4101,
  KIV_ERR_MALLOC = 4102,
  KIV_ERR_SEND_SIZE = 4103,
  KIV_ERR_HOSTNAME = 4104,
  KIV_ERR_SERVICE_INIT = 4105,
  KIV_ERR_TOPOLOGY_EXISTS = 4106,
  KIV_ERR_CONNECT_TIMEOUT = 4107,
  KIV_ERR_NOT_SUPPORTED = 4108,
  KIV_ERR_SERVICE_BUSY = 4109,
  KIV_ERR_INVALID_MESSAGE = 4110,
  KIV_ERR_INVALID_ARGUMENTS = 4111,
  KIV_ERR_INVALID_TOPOLOGY = 4112,
  KIV_ERR_NEIGHBOR_INFO = 4113,
  KIV_ERR_MEMORY_SIZE = 4114,
  KIV_ERR_INVALID_MEMORY = 4115,
  KIV_ERR_NO_PORTS = 4116,
  KIV_ERR_NODE_OUT_OF_RANGE = 4117,
  KIV_ERR_SELF_CHANNEL = 4118,
  KIV_ERR_MEMORY_IN_USE = 4119,
  KIV_ERR_WRONG_STATE = 4120,
  KIV_ERR_TIMEOUT = 4121,
  KIV_MAX_ERROR_CODE = 4121
};

// Opaque records (heap-allocated by the declare/allocate functions).
typedef struct KIV_mem_struct KIV_mem_t;            // aligned memory
typedef struct KIV_msgmem_struct KIV_msgmem_t;      // message memory
typedef struct KIV_msghandle_struct KIV_msghandle_t;  // message handle

// Combining function of KIV_binary_reduction: combines *incoming into
// *accumulated; both point at one value of the reduction's byte count.
typedef void (*KIV_binary_function)(void* accumulated, void* incoming);

// ---- Start and stop ------------------------------------------------------
// Starts message passing (MPI_Init, duplicate of the world communicator),
// reads the host name and takes "-kiv-geom e0 e1 ..." out of the argument
// list (argc lowered). Returns 0. The thread level asked for is ignored;
// *provided is set to 0. A second call (an internal error), or a -kiv-geom
// value that is not a whole number of at least 1 (KIV_abort_string with a
// KIV_error line naming it), ends the job with status 1.
int KIV_init_msg_passing(int* argc, char*** argv, int required, int* provided);
// MPI_Finalize; clears the initialised flag. Returns MPI's status.
int KIV_finalize_msg_passing();
// Ends all nodes with the status (MPI_Abort). Before start-up or after
// shut-down it ends this process with exit(status). The primitive of the
// layers below the data-parallel one: they end the job through it or
// KIV_abort_string, never with exit or abort of their own.
[[noreturn]] void KIV_abort(int status);
// Writes text and an end of line to stderr, then KIV_abort(status).
[[noreturn]] void KIV_abort_string(int status, const char* text);
int KIV_is_initialized();
// Store the flag and return the previous value.
int KIV_verbose(int flag);
int KIV_profcontrol(int flag);
// Wall-clock seconds (MPI_Wtime).
double KIV_time();
void KIV_reset_total_kiv_time();
double KIV_get_total_kiv_time();

// ---- Machine queries -----------------------------------------------------
int KIV_get_number_of_nodes();
int KIV_get_node_number();
int KIV_is_primary_node();
// 1 when "-kiv-geom" gave a machine geometry (a grid machine), else 0.
int KIV_get_msg_passing_type();
// The geometry given with -kiv-geom: dimension count (0 when none), extents
// and this node's coordinates (null when none). Before start-up each of
// these is an internal error that aborts with status 1.
int KIV_get_allocated_number_of_dimensions();
const int* KIV_get_allocated_dimensions();
const int* KIV_get_allocated_coordinates();
int KIV_io_node(int node);  // the node itself
int KIV_master_io_node();   // 0

// ---- Logical topology ----------------------------------------------------
// Declares a Cartesian grid of nodes (lexicographic numbering, dimension 0
// fastest, periodic neighbours). Returns 0, or 4111 after one KIV_error
// line when ndim < 0, an extent < 1, the product differs from the node
// count, or it disagrees with a -kiv-geom geometry; the previous topology
// then stays in place. A later declaration replaces an earlier one (the
// arrays returned for the earlier one stay readable).
int KIV_declare_logical_topology(const int* extents, int ndim);
int KIV_logical_topology_is_declared();
int KIV_get_logical_number_of_dimensions();
const int* KIV_get_logical_dimensions();   // stored array, not a copy
const int* KIV_get_logical_coordinates();  // stored array, not a copy
// A new malloc'ed array (the caller frees it with free()) holding the
// coordinates of node; null when the node is out of range or no memory.
int* KIV_get_logical_coordinates_from(int node);
// The node number of a coordinate tuple of the logical topology.
int KIV_get_node_number_from(const int* coordinates);
// Node number <-> coordinates on a grid of the given extents.
void crtesn_coord(int node, int* coordinates, const int* extents, int ndim);
int crtesn_pos(const int* coordinates, const int* extents, int ndim);
// Chooses and declares the machine grid for a grid of the given extents and
// records the sub-grid (extents / machine grid). Returns 0, or 4097/4111
// (or the declaration's status) after a KIV_error line.
int KIV_layout_grid(const int* extents, int ndim);
const int* KIV_get_subgrid_dimensions();
int KIV_get_number_of_subgrid_sites();

// ---- Errors and printing ---------------------------------------------------
// Text of a status code. 1..45 and "unknown error code %d" texts live in a
// static buffer reused by the next call.
const char* KIV_error_string(int code);
// The handle's own error number (always 0) when a handle is given, else the
// machine's last error number; and its text.
int KIV_get_error_number(const KIV_msghandle_t* handle);
const char* KIV_get_error_string(const KIV_msghandle_t* handle);
// Writes "KIV m<node>,n<count>@<host><tag>: <message>\n" (prefix cut at 128
// bytes, message at 1024). Returns the fprintf result.
int KIV_fprintf_tag(FILE* stream, const char* tag, const char* format, va_list args);
int KIV_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int KIV_fprintf(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
int KIV_info(const char* format, ...) __attribute__((format(printf, 1, 2)));
int KIV_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- Memory ----------------------------------------------------------------
// nbytes + alignment bytes whose aligned pointer is the first address at or
// after the raw start that is a multiple of alignment (0: the raw start).
// Flags are ignored. Null (no error number) when allocation fails or the
// size overflows.
KIV_mem_t* KIV_allocate_aligned_memory(size_t nbytes, size_t alignment, int flags);
KIV_mem_t* KIV_allocate_memory(size_t nbytes);  // alignment 16
void* KIV_get_memory_pointer(const KIV_mem_t* mem);
void KIV_free_memory(KIV_mem_t* mem);  // null ignored

// ---- Message memory ----------------------------------------------------------
// Contiguous nbytes at buffer. Null with 4102 (no memory) or 4111 (nbytes<0).
KIV_msgmem_t* KIV_declare_msgmem(void* buffer, int nbytes);
// nblocks blocks of blocksize bytes, stride bytes apart (contiguous when
// blocksize == stride). Null with 4097 (MPI type failure), 4102, or 4111.
KIV_msgmem_t* KIV_declare_strided_msgmem(void* base, int blocksize, int nblocks, int stride);
// For each i, nblocks[i] blocks of blocksizes[i] bytes, strides[i] apart,
// from bases[i]. Null with 4097, 4102 or 4111.
KIV_msgmem_t* KIV_declare_strided_array_msgmem(void** bases, int* blocksizes, int* nblocks,
                                               int* strides, int n);
void KIV_free_msgmem(KIV_msgmem_t* mem);  // null ignored

// ---- Messages -----------------------------------------------------------------
// Persistent send to / receive from a node (tag 11). The priority is
// ignored. Null when no memory (or mem null: 4111); an MPI failure is an
// internal error that aborts.
KIV_msghandle_t* KIV_declare_send_to(KIV_msgmem_t* mem, int node, int priority);
KIV_msghandle_t* KIV_declare_receive_from(KIV_msgmem_t* mem, int node, int priority);
// The same towards the neighbour of the logical topology: forward in that
// direction when sign > 0, else backward. Null with 4111 when no topology
// is declared or the direction is out of range.
KIV_msghandle_t* KIV_declare_send_relative(KIV_msgmem_t* mem, int direction, int sign,
                                           int priority);
KIV_msghandle_t* KIV_declare_receive_relative(KIV_msgmem_t* mem, int direction, int sign,
                                              int priority);
// Groups n handles into one; the handles (and multiples) given are owned
// by the new handle from then on. Null with 4102 when no memory.
KIV_msghandle_t* KIV_declare_multiple(KIV_msghandle_t** handles, int n);
// Starts a handle: 0, 4111 (null), 4120 (wrong kind) or MPI's status.
int KIV_start(KIV_msghandle_t* handle);
// Waits for a started handle (0 at once when not started); MPI failures abort.
int KIV_wait(KIV_msghandle_t* handle);
int KIV_wait_all(KIV_msghandle_t** handles, int n);
// True when a started handle has completed (and marks it not active).
int KIV_is_complete(KIV_msghandle_t* handle);
// Frees a handle (and for a multiple all its members); not the memory.
void KIV_free_msghandle(KIV_msghandle_t* handle);

// ---- Collectives (all nodes, same order, same sizes) --------------------------
// Each returns 0 or MPI's status (4111 for a negative count, 4102 when no
// memory); on failure the values are left unchanged.
int KIV_barrier();
int KIV_broadcast(void* buffer, int nbytes);  // exactly nbytes from node 0
int KIV_sum_int(int* value);
int KIV_sum_float(float* value);
int KIV_sum_double(double* value);
int KIV_sum_double_extended(double* value);
int KIV_max_float(float* value);
int KIV_min_float(float* value);
int KIV_max_double(double* value);
int KIV_min_double(double* value);
// Bitwise exclusive-or over all nodes of a whole unsigned long (8 bytes
// here). A 32-bit value held in an unsigned long keeps zero upper bits, so
// its low 32 bits are the exclusive-or of the nodes' 32-bit values. The
// pointer must address a real unsigned long, never a cast uint32_t.
int KIV_xor_ulong(unsigned long* value);
int KIV_sum_float_array(float* values, int n);
int KIV_sum_double_array(double* values, int n);
// Replaces the nbytes-byte value at buffer by the combination over all nodes
// with a commutative, associative combining function; every node receives
// it. Returns 0, 4102 (no scratch memory), 4097 (the MPI operation could
// not be made) or MPI's status; on failure the buffer is unchanged. A
// second reduction started inside a combining function aborts the job.
int KIV_binary_reduction(void* buffer, int nbytes, KIV_binary_function combine);

#endif

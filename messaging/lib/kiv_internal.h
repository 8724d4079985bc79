// Internal state of the KIV layer, shared by its source files (and read by
// its tests). Users include kiv.h only.
//   par_machine            the machine record (node count, number, host,
//                          -kiv-geom geometry, flags, last error number)
//   par_logical_topology   the declared Cartesian grid and neighbours
//   KIV_COMM_WORLD         duplicate of MPI's world communicator, with
//                          MPI_ERRORS_RETURN so that statuses come back
//   kiv_internal_error     two-line report then KIV_abort(1)
//   kiv_error_line         the text of a KIV_error line, for KIV_abort_string
//   kiv_choose_grid        the prime-factor grid choice of KIV_layout_grid
//   kiv_neighbor           neighbour node of the declared topology
#ifndef VELTRA_KIV_INTERNAL_H
#define VELTRA_KIV_INTERNAL_H

#include <mpi.h>

#include <string>
#include <vector>

#include "kiv.h"

struct par_machine {
  double total_time = 0.0;
  int msg_passing_type = 0;
  char host_name[256] = {0};
  int initialized = 0;
  int num_nodes = 0;
  int node_number = 0;
  // Geometry given with -kiv-geom.
  int geom_ndim = 0;
  std::vector<int> geom_dims;
  std::vector<int> geom_coords;
  int verbose = 0;
  int profcontrol = 0;
  int last_error = 0;
};

struct par_logical_topology {
  int ndim = 0;
  const int* dims = nullptr;       // ndim extents
  const int* coords = nullptr;     // this node's coordinates
  const int* neighbor[2] = {nullptr, nullptr};  // [0] backward, [1] forward
  int declared = 0;
};

// Aligned memory: the pointer handed out and the raw block it lies in.
struct KIV_mem_struct {
  void* aligned;
  void* raw;
};

// Message memory kinds.
enum { KIV_MEM_CONTIGUOUS = 0, KIV_MEM_STRIDED = 1, KIV_MEM_STRIDED_ARRAY = 2 };

struct KIV_msgmem_struct {
  int kind;
  void* base;
  int nbytes;             // kind 0
  MPI_Datatype datatype;  // MPI_BYTE for kind 0, committed derived type otherwise
};

// Message handle kinds: 3 send, 4 receive, 2 multiple; 0 and 1 are wrong states.
enum { KIV_MSG_MULTIPLE = 2, KIV_MSG_SEND = 3, KIV_MSG_RECEIVE = 4 };
enum { KIV_MESSAGE_TAG = 11 };

struct KIV_msghandle_struct {
  int kind;
  int active;
  int count;  // requests: 1 single, n multiple, 0 taken into a multiple
  KIV_msgmem_t* mem;
  int dest;
  int src;
  int tag;
  MPI_Request request;     // sends and receives
  MPI_Request* requests;   // multiples
  int error;
  KIV_msghandle_t* next;   // chain of a multiple's members
};

extern par_machine* KIV_global_m;
extern par_logical_topology* KIV_topo;
extern MPI_Comm KIV_COMM_WORLD;

// Stores code as the last error number and returns it.
int kiv_set_error(int code);

[[noreturn]] void kiv_internal_error(const char* file, const char* function, int line,
                                     const char* message);
#define KIV_INTERNAL_ERROR(message) kiv_internal_error(__FILE__, __func__, __LINE__, (message))

// The line KIV_error would write for this format, without its line end: a
// failure that ends the job hands it to KIV_abort_string, so the job ends
// where the message is made, with the bytes KIV_error would have written.
std::string kiv_error_line(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Grid choice for a node count without a declared topology: factors nodes
// over the prime table, largest prime first, splitting the sub-grid S
// (initially the extents) into the machine grid P. Returns 0, or 4097
// after "Not enough prime factors for KIV_layout_grid\n". P and S have ndim
// entries. The product of P may differ from nodes when nodes has a prime
// factor above 53; the declaration then rejects it.
int kiv_choose_grid(const int* extents, int ndim, int nodes, int* P, int* S);

// Node number of the neighbour of this node in the declared topology:
// forward (sign > 0) or backward. -1 when undeclared or direction invalid.
int kiv_neighbor(int direction, int sign);

#endif

// KIV start-up, shut-down, abort and machine queries.
//   KIV_init_msg_passing   MPI_Init, communicator duplicate, node count and
//                          number, host name, "-kiv-geom" (taken out of the
//                          argument list). A bad -kiv-geom value ends the
//                          job through KIV_abort_string with status 1 and a
//                          KIV_error line naming the value.
//   KIV_finalize_msg_passing  MPI_Finalize; returns its status.
//   KIV_abort, KIV_abort_string  end all nodes (or, without running MPI,
//                          this process) with the status: the primitives
//                          through which every failure of the layers
//                          below the data-parallel one ends the job.
//   machine queries        node count/number, primary node, -kiv-geom
//                          geometry, message-passing type, I/O nodes.
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "kiv_internal.h"

namespace {
par_machine machine;
}  // namespace

par_machine* KIV_global_m = &machine;
MPI_Comm KIV_COMM_WORLD = MPI_COMM_NULL;

int kiv_set_error(int code) {
  machine.last_error = code;
  return code;
}

namespace {

// Parses one -kiv-geom value: all decimal digits, value 1..INT_MAX.
bool parse_extent(const char* text, int* value) {
  if (text[0] == '\0') return false;
  for (const char* p = text; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < 1 || v > INT_MAX) return false;
  *value = static_cast<int>(v);
  return true;
}

bool starts_with_digit(const char* s) { return s && s[0] >= '0' && s[0] <= '9'; }

// Finds the last "-kiv-geom", stores its geometry and removes it and its
// values from the argument list.
void take_machine_geometry(int* argc, char*** argv) {
  if (!argc || !argv || !*argv) return;
  char** args = *argv;
  int n_args = *argc;
  int at = -1, count = 0;
  for (int i = 0; i < n_args; ++i) {
    if (args[i] && std::strcmp(args[i], "-kiv-geom") == 0) {
      int n = 0;
      while (i + 1 + n < n_args && starts_with_digit(args[i + 1 + n])) ++n;
      at = i;
      count = n;
    }
  }
  if (at < 0) return;
  if (count >= 1) {
    std::vector<int> dims(count);
    for (int k = 0; k < count; ++k) {
      if (!parse_extent(args[at + 1 + k], &dims[k])) {
        const std::string line = kiv_error_line(
            "invalid -kiv-geom extent \"%s\": a whole number of at least 1 is required",
            args[at + 1 + k]);
        KIV_abort_string(1, line.c_str());
      }
    }
    machine.msg_passing_type = 1;
    machine.geom_ndim = count;
    machine.geom_dims = dims;
    machine.geom_coords.assign(count, 0);
    int node = machine.node_number;
    for (int k = 0; k < count; ++k) {
      machine.geom_coords[k] = node % dims[k];
      node /= dims[k];
    }
  }
  // Remove the deciding occurrence and its values; later elements move up.
  int removed = count + 1;
  for (int i = at; i + removed < n_args; ++i) args[i] = args[i + removed];
  *argc = n_args - removed;
  args[*argc] = nullptr;  // argv[argc] stays a terminating null
}

}  // namespace

int KIV_init_msg_passing(int* argc, char*** argv, int required, int* provided) {
  (void)required;
  if (machine.initialized) {
    KIV_INTERNAL_ERROR("KIV_init_msg_passing called but KIV is already initialized!");
  }
  if (provided) *provided = 0;
  if (MPI_Init(argc, argv) != MPI_SUCCESS) KIV_abort_string(-1, "MPI_Init failed");
  // MPI failures come back as statuses (the duplicate inherits this), so
  // that collectives report them and the other paths abort with a text.
  MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN);
  MPI_Comm_set_errhandler(MPI_COMM_SELF, MPI_ERRORS_RETURN);
  if (MPI_Comm_dup(MPI_COMM_WORLD, &KIV_COMM_WORLD) != MPI_SUCCESS)
    KIV_abort_string(-1, "MPI_Comm_dup failed");
  int size = 0, rank = 0;
  if (MPI_Comm_size(KIV_COMM_WORLD, &size) != MPI_SUCCESS)
    KIV_abort_string(-1, "MPI_Comm_size failed");
  if (MPI_Comm_rank(KIV_COMM_WORLD, &rank) != MPI_SUCCESS)
    KIV_abort_string(-1, "MPI_Comm_rank failed");
  machine.num_nodes = size;
  machine.node_number = rank;
  machine.initialized = 1;
  machine.verbose = 0;
  machine.profcontrol = 0;
  machine.last_error = 0;
  machine.total_time = 0.0;
  KIV_topo->declared = 0;
  // On failure the buffer keeps its content (empty at load).
  if (gethostname(machine.host_name, sizeof machine.host_name) != 0) {
    // nothing: the prefix then shows an empty host name
  }
  machine.host_name[sizeof machine.host_name - 1] = '\0';
  take_machine_geometry(argc, argv);
  return machine.last_error;
}

int KIV_finalize_msg_passing() {
  int rc = MPI_Finalize();
  machine.initialized = 0;
  return rc;
}

void KIV_abort(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  int started = 0, finished = 0;
  MPI_Initialized(&started);
  MPI_Finalized(&finished);
  if (!started || finished) {
    // Before start-up (e.g. the usage path of the data-parallel layer) or
    // after shut-down there is no job to abort: end this process.
    machine.initialized = 0;
    std::exit(status);
  }
  // The launcher tears the job down as soon as one process aborts and may
  // drop output it has not yet forwarded; give it a moment to pass on the
  // lines this process (and the others) just wrote, so the fatal message
  // always reaches the user.
  timespec pause = {0, 300 * 1000 * 1000};
  nanosleep(&pause, nullptr);
  // MPICH ends only the calling process when asked to abort a duplicate
  // of the world communicator, leaving the others waiting: abort the
  // world itself so that the whole job ends.
  MPI_Abort(MPI_COMM_WORLD, status);
  machine.initialized = 0;
  std::exit(status);  // MPI_Abort does not return; this keeps [[noreturn]] true
}

void KIV_abort_string(int status, const char* text) {
  std::fprintf(stderr, "%s\n", text ? text : "");
  KIV_abort(status);
}

int KIV_is_initialized() { return machine.initialized; }

int KIV_verbose(int flag) {
  int old = machine.verbose;
  machine.verbose = flag;
  return old;
}

int KIV_profcontrol(int flag) {
  int old = machine.profcontrol;
  machine.profcontrol = flag;
  return old;
}

double KIV_time() { return MPI_Wtime(); }
void KIV_reset_total_kiv_time() { machine.total_time = 0.0; }
double KIV_get_total_kiv_time() { return machine.total_time; }

int KIV_get_number_of_nodes() { return machine.num_nodes; }
int KIV_get_node_number() { return machine.node_number; }
int KIV_is_primary_node() { return machine.node_number == 0; }
int KIV_get_msg_passing_type() { return machine.msg_passing_type; }

int KIV_get_allocated_number_of_dimensions() {
  if (!machine.initialized) KIV_INTERNAL_ERROR("KIV system is not initialized.");
  return machine.geom_ndim;
}

const int* KIV_get_allocated_dimensions() {
  if (!machine.initialized) KIV_INTERNAL_ERROR("KIV system is not initialized.");
  return machine.geom_ndim ? machine.geom_dims.data() : nullptr;
}

const int* KIV_get_allocated_coordinates() {
  if (!machine.initialized) KIV_INTERNAL_ERROR("KIV system is not initialized.");
  return machine.geom_ndim ? machine.geom_coords.data() : nullptr;
}

int KIV_io_node(int node) { return node; }
int KIV_master_io_node() { return 0; }

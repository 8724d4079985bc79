// KIV persistent point-to-point messages and groups of them.
//   KIV_declare_send_to / KIV_declare_receive_from  a handle with one
//       persistent MPI request (tag 11) over the message memory; null with
//       4111 for null memory; no handle memory: null. MPI failures abort.
//   KIV_declare_send_relative / KIV_declare_receive_relative  the same
//       towards the forward (sign > 0) or backward neighbour of the declared
//       topology; null with 4111 when none is declared or direction is bad.
//   KIV_declare_multiple  groups handles (expanding multiples in place) into
//       one handle that owns them; null with 4102 when no memory.
//   KIV_start      0; 4111 null handle; 4120 wrong kind, a handle that is
//                  still active or one owned by a multiple; MPI's status.
//   KIV_wait, KIV_wait_all  complete started handles (no-op when not
//                  started); MPI failures and wrong kinds abort.
//   KIV_is_complete  true once a started handle has completed.
//   KIV_free_msghandle  frees requests and records (not message memory);
//                  freeing a member of a multiple aborts.
// Internal errors are two KIV_error lines followed by KIV_abort(1).
#include <cstdlib>

#include "kiv_internal.h"

namespace {

KIV_msghandle_t* new_handle(int kind) {
  KIV_msghandle_t* h = static_cast<KIV_msghandle_t*>(std::malloc(sizeof(KIV_msghandle_t)));
  if (!h) return nullptr;
  h->kind = kind;
  h->active = 0;
  h->count = 0;
  h->mem = nullptr;
  h->dest = -1;
  h->src = -1;
  h->tag = 0;
  h->request = MPI_REQUEST_NULL;
  h->requests = nullptr;
  h->error = 0;
  h->next = nullptr;
  return h;
}

// The buffer, count and datatype MPI is given for a message memory.
void message_arguments(const KIV_msgmem_t* mem, void** buf, int* count, MPI_Datatype* type) {
  switch (mem->kind) {
    case KIV_MEM_CONTIGUOUS:
      *buf = mem->base;
      *count = mem->nbytes;
      *type = MPI_BYTE;
      return;
    case KIV_MEM_STRIDED:
      *buf = mem->base;
      *count = 1;
      *type = mem->datatype;
      return;
    case KIV_MEM_STRIDED_ARRAY:
      *buf = MPI_BOTTOM;
      *count = 1;
      *type = mem->datatype;
      return;
    default:
      KIV_INTERNAL_ERROR("internal error: unknown memory type");
  }
}

KIV_msghandle_t* declare_single(KIV_msgmem_t* mem, int node, bool send) {
  if (!mem) {
    kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
    return nullptr;
  }
  void* buf = nullptr;
  int count = 0;
  MPI_Datatype type = MPI_BYTE;
  message_arguments(mem, &buf, &count, &type);
  KIV_msghandle_t* h = new_handle(send ? KIV_MSG_SEND : KIV_MSG_RECEIVE);
  if (!h) return nullptr;
  h->count = 1;
  h->mem = mem;
  h->tag = KIV_MESSAGE_TAG;
  int me = KIV_global_m->node_number;
  h->dest = send ? node : me;
  h->src = send ? me : node;
  int rc = send ? MPI_Send_init(buf, count, type, node, KIV_MESSAGE_TAG, KIV_COMM_WORLD, &h->request)
                : MPI_Recv_init(buf, count, type, node, KIV_MESSAGE_TAG, KIV_COMM_WORLD, &h->request);
  if (rc != MPI_SUCCESS) {
    KIV_error("%s to node %d failed: %s", send ? "MPI_Send_init" : "MPI_Recv_init", node,
              KIV_error_string(rc));
    KIV_INTERNAL_ERROR("cannot set up a persistent message");
  }
  return h;
}

KIV_msghandle_t* declare_relative(KIV_msgmem_t* mem, int direction, int sign, bool send) {
  int node = kiv_neighbor(direction, sign);
  if (node < 0) {
    kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
    return nullptr;
  }
  return declare_single(mem, node, send);
}

// Completion of one handle, shared by KIV_wait and KIV_wait_all.
int complete(KIV_msghandle_t* h) {
  if (h->kind > KIV_MSG_RECEIVE) KIV_INTERNAL_ERROR("internal error: unknown message type");
  if (h->kind < KIV_MSG_MULTIPLE) return kiv_set_error(KIV_ERR_WRONG_STATE);
  if (!h->active) return 0;
  int rc;
  if (h->kind == KIV_MSG_MULTIPLE) {
    std::vector<MPI_Status> statuses(h->count);
    rc = MPI_Waitall(h->count, h->requests, statuses.data());
  } else {
    rc = MPI_Wait(&h->request, MPI_STATUS_IGNORE);
  }
  if (rc != MPI_SUCCESS) {
    KIV_fprintf(stderr, "Wait all Flag is %d\n", rc);
    KIV_INTERNAL_ERROR("test unexpectedly failed");
  }
  h->active = 0;
  return 0;
}

}  // namespace

KIV_msghandle_t* KIV_declare_send_to(KIV_msgmem_t* mem, int node, int priority) {
  (void)priority;
  return declare_single(mem, node, true);
}

KIV_msghandle_t* KIV_declare_receive_from(KIV_msgmem_t* mem, int node, int priority) {
  (void)priority;
  return declare_single(mem, node, false);
}

KIV_msghandle_t* KIV_declare_send_relative(KIV_msgmem_t* mem, int direction, int sign,
                                           int priority) {
  (void)priority;
  return declare_relative(mem, direction, sign, true);
}

KIV_msghandle_t* KIV_declare_receive_relative(KIV_msgmem_t* mem, int direction, int sign,
                                              int priority) {
  (void)priority;
  return declare_relative(mem, direction, sign, false);
}

KIV_msghandle_t* KIV_declare_multiple(KIV_msghandle_t** handles, int n) {
  if (n < 0 || (n > 0 && !handles)) {
    kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
    return nullptr;
  }
  KIV_msghandle_t* multi = new_handle(KIV_MSG_MULTIPLE);
  if (!multi) return nullptr;
  int total = 0;
  for (int i = 0; i < n; ++i) {
    KIV_msghandle_t* h = handles[i];
    if (!h) KIV_INTERNAL_ERROR("unexpectedly received a null message handle");
    if (h->kind == KIV_MSG_MULTIPLE) {
      total += h->count;
    } else {
      if (h->count != 1) KIV_INTERNAL_ERROR("error: attempt to reuse message handle used in multiple");
      total += 1;
    }
  }
  multi->requests =
      static_cast<MPI_Request*>(std::malloc(sizeof(MPI_Request) * (total > 0 ? total : 1)));
  if (!multi->requests) {
    std::free(multi);
    kiv_set_error(KIV_ERR_MALLOC);
    return nullptr;
  }
  int copied = 0;
  KIV_msghandle_t* tail = multi;
  for (int i = 0; i < n; ++i) {
    KIV_msghandle_t* h = handles[i];
    if (h->kind == KIV_MSG_MULTIPLE) {
      for (KIV_msghandle_t* m = h->next; m; m = m->next) {
        if (copied < total) multi->requests[copied] = m->request;
        ++copied;
        tail->next = m;
        tail = m;
      }
      std::free(h->requests);
      std::free(h);
    } else {
      // The same handle listed twice would close the chain on itself.
      if (h->count != 1) KIV_INTERNAL_ERROR("error: attempt to reuse message handle used in multiple");
      h->count = 0;
      h->next = nullptr;
      if (copied < total) multi->requests[copied] = h->request;
      ++copied;
      tail->next = h;
      tail = h;
    }
  }
  tail->next = nullptr;
  if (copied != total)
    KIV_INTERNAL_ERROR("unexpectedly got wrong count for number of message handles");
  multi->count = total;
  return multi;
}

int KIV_start(KIV_msghandle_t* handle) {
  if (!handle) return kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
  if (handle->kind > KIV_MSG_RECEIVE) KIV_INTERNAL_ERROR("internal error: unknown message type");
  if (handle->kind < KIV_MSG_MULTIPLE) return kiv_set_error(KIV_ERR_WRONG_STATE);
  // Restarting an active request, or one now owned by a multiple, is
  // erroneous in MPI and would corrupt the message.
  if (handle->active || (handle->count == 0 && handle->kind != KIV_MSG_MULTIPLE)) return kiv_set_error(KIV_ERR_WRONG_STATE);
  int rc = handle->kind == KIV_MSG_MULTIPLE ? MPI_Startall(handle->count, handle->requests)
                                            : MPI_Start(&handle->request);
  if (rc != MPI_SUCCESS) return kiv_set_error(rc);
  handle->active = 1;
  return 0;
}

int KIV_wait(KIV_msghandle_t* handle) {
  if (!handle) return kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
  if (complete(handle) != 0) KIV_INTERNAL_ERROR("some error in KIV_wait_send_receive");
  return 0;
}

int KIV_wait_all(KIV_msghandle_t** handles, int n) {
  for (int i = 0; i < n; ++i) KIV_wait(handles[i]);
  return 0;
}

int KIV_is_complete(KIV_msghandle_t* handle) {
  if (!handle) {
    kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
    return 0;
  }
  if (handle->kind > KIV_MSG_RECEIVE) KIV_INTERNAL_ERROR("internal error: unknown message type");
  if (handle->kind < KIV_MSG_MULTIPLE) {
    kiv_set_error(KIV_ERR_WRONG_STATE);
    return 0;
  }
  if (!handle->active) return 0;
  int flag = 0;
  if (handle->kind == KIV_MSG_MULTIPLE) {
    std::vector<MPI_Status> statuses(handle->count);
    int rc = MPI_Testall(handle->count, handle->requests, &flag, statuses.data());
    if (rc != MPI_SUCCESS) {
      KIV_fprintf(stderr, "Testall return value is %d\n", rc);
      KIV_INTERNAL_ERROR("test unexpectedly failed");
    }
  } else {
    int rc = MPI_Test(&handle->request, &flag, MPI_STATUS_IGNORE);
    if (rc != MPI_SUCCESS) {
      KIV_fprintf(stderr, "Test return value is %d\n", rc);
      KIV_INTERNAL_ERROR("test unexpectedly failed");
    }
  }
  if (!flag) return 0;
  handle->active = 0;
  return 1;
}

void KIV_free_msghandle(KIV_msghandle_t* handle) {
  if (!handle) return;
  if (handle->count == 0 && handle->kind != KIV_MSG_MULTIPLE)
    KIV_INTERNAL_ERROR("error: attempt to free one message handle of a multiple");
  switch (handle->kind) {
    case 0:
    case KIV_MSG_SEND:
    case KIV_MSG_RECEIVE:
      if (handle->request != MPI_REQUEST_NULL) MPI_Request_free(&handle->request);
      break;
    case KIV_MSG_MULTIPLE: {
      KIV_msghandle_t* m = handle->next;
      while (m) {
        KIV_msghandle_t* next = m->next;
        if (m->request != MPI_REQUEST_NULL) MPI_Request_free(&m->request);
        std::free(m);
        m = next;
      }
      std::free(handle->requests);
      break;
    }
    default:
      KIV_INTERNAL_ERROR("internal error: unknown message handle");
  }
  std::free(handle);
}

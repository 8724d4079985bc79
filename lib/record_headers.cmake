# Record headers: the source, sink, propagator, sequential and contraction
# header groups of stored objects, and the anisotropy parameters.
list(APPEND VELTRA_LIB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/io/qprop_io.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/seqprop_io.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/aniso_io.cc)

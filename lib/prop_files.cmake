# Propagator and fermion files: YONT propagator and fermion files, and
# single-record lattice record files of propagators and fermions.
list(APPEND VELTRA_LIB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/io/yont_qprop_io.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/vorn_qprop_io.cc)

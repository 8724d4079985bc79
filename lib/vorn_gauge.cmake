# Gauge fields in lattice record files (readGauge, writeGauge) and the
# string map of the data-parallel layer's volume format.
list(APPEND VELTRA_LIB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/io/vorn_gauge_io.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/enum_io/enum_volfmt_io.cc)

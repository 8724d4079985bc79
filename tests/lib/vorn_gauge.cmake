# Gauge fields in lattice record files: writeGauge and readGauge in every
# volume format, the ILDG file of another program at its known plaquette,
# the TRELVO and YONTVORN starts, and the volume-format string map.
veltra_add_gtest(test_vorn_gauge
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vorn_gauge.cc
  LIBS veltra_lib NPROCS 1 2 4 MAIN zam)
target_include_directories(test_vorn_gauge PRIVATE ${CMAKE_SOURCE_DIR}/tests/dataparallel)
target_compile_definitions(test_vorn_gauge PRIVATE
  VELTRA_SHARED_DATA_DIR="${VELTRA_SHARED_DATA_DIR}")

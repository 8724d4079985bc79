# Propagator and fermion files: YONT propagator and fermion files against
# images of their layout, single-record lattice record files of
# propagators and fermions, on 1, 2 and 4 processes (a 2^4 lattice). The
# short-file paths run with those of the gauge files (gauge_files.cmake).
veltra_add_gtest(test_prop_files
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_prop_files.cc
  LIBS veltra_lib NPROCS 1 2 4 MAIN zam)
target_include_directories(test_prop_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}
  ${CMAKE_SOURCE_DIR}/tests/dataparallel)

# Global reductions.
veltra_add_gtest(test_zam_reduction SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zam_reduction.cc
  LIBS zam NPROCS 1 2 4 16)

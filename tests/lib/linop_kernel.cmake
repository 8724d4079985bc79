# The use count, record and link packing of the hopping terms that run on
# the Wilson kernel.
veltra_add_gtest(test_vek_dslash_env
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/actions/ferm/linop/test_vek_dslash_env.cc
  LIBS veltra_lib NPROCS 1 2)

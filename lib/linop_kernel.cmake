# The use count, record and link packing shared by the hopping terms that
# run on the Wilson kernel.
list(APPEND VELTRA_LIB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/actions/ferm/linop/vek_dslash_env.cc)

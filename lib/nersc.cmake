# NERSC archive gauge files: reader, writer, header record.
list(APPEND VELTRA_LIB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/io/nersc_io.cc)

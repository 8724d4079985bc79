# Lattice record files of data-parallel objects: ZAMFileWriter and
# ZAMFileReader over the record layer.
list(APPEND ZAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/zam_vornio.cc)

# Byte order of binary files and the CRC-32.
list(APPEND ZAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/zam_byteorder.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_crc32.cc)

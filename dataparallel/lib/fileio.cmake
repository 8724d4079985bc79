# Binary and text file streams of the primary node.
list(APPEND ZAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/zam_binaryio_words.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_binaryio.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_textio.cc)

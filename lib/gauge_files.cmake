# Foreign gauge files: the site-order transfer they share, the text of
# their headers in XML, the MILC reader, the YONT reader and writers,
# the Kentucky reader and writer and the CP-PACS reader.
list(APPEND VELTRA_LIB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/io/site_order_io.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/xml_text.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/milc_io.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/yont_io.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/kyu_io.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/cppacs_io.cc)
# The link check every gauge-file reader makes.
list(APPEND VELTRA_LIB_SOURCES ${CMAKE_CURRENT_LIST_DIR}/io/gauge_check.cc)

# XML reader, writers, arrays in XML, lattice fields and one-value fields.
list(APPEND ZAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/zam_xml_writer.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_xml_reader.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_xml_array.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_xml_fields.cc)

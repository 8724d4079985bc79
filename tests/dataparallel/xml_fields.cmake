# Lattice fields and one-value fields in XML, seeds and complex lists, and
# one-value fields on the text streams. The field XML must be the same on
# every process count.
veltra_add_gtest(test_zam_xml_fields
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zam_xml_fields.cc
  LIBS zam NPROCS 1 2 4 MAIN zam)

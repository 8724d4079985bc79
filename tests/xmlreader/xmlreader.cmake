# Serial tests of the XPath document reader and the simple XML writer.
veltra_add_gtest(xmlreader_simplewriter_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/simplewriter_test.cc
  LIBS xmlreader MAIN plain)
veltra_add_gtest(xmlreader_xpath_reader_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/xpath_reader_test.cc
  LIBS xmlreader MAIN plain)
# The whitespace defaults change after the first parse of a process, so
# this test needs a process of its own.
veltra_add_gtest(xmlreader_first_parse_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/first_parse_test.cc
  LIBS xmlreader MAIN plain)

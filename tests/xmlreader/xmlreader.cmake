# Serial tests of the XPath document reader and the simple XML writer.
veltra_add_gtest(test_simplewriter
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_simplewriter.cc
  LIBS xmlreader MAIN plain)
veltra_add_gtest(test_xpath_reader
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_xpath_reader.cc
  LIBS xmlreader MAIN plain)
# The whitespace defaults change after the first parse of a process, so
# this test needs a process of its own.
veltra_add_gtest(test_first_parse
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_first_parse.cc
  LIBS xmlreader MAIN plain)

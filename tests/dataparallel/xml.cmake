# Primary-node text streams, XML readers and writers, arrays in XML.
veltra_add_gtest(test_zam_stdio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zam_stdio.cc
  LIBS zam NPROCS 1 4)

veltra_add_gtest(test_zam_xml
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zam_xml_writer.cc
          ${CMAKE_CURRENT_LIST_DIR}/test_zam_xml_reader.cc
          ${CMAKE_CURRENT_LIST_DIR}/test_zam_xml_arrays.cc
  LIBS zam NPROCS 1 4)

add_executable(xml_probe ${CMAKE_CURRENT_LIST_DIR}/probes/xml_probe.cc)
target_link_libraries(xml_probe PRIVATE zam)
set(XP $<TARGET_FILE:xml_probe>)

foreach(np 1 4)
  veltra_add_run_test(xml_read_missing_np${np}
    COMMAND ${XP} read-missing /nonexistent/veltra/in.xml NPROCS ${np} EXIT 1
    STDERR "Error opening read file = /nonexistent/veltra/in.xml\n"
    NOT_STDOUT "probe finished")
  veltra_add_run_test(xml_write_missing_np${np}
    COMMAND ${XP} write-missing /nonexistent/veltra/out.xml NPROCS ${np} EXIT 1
    STDERR "Error opening write file = /nonexistent/veltra/out.xml\n"
    NOT_STDOUT "probe finished")
  veltra_add_run_test(xml_write_full_np${np}
    COMMAND ${XP} write-full NPROCS ${np} EXIT 1
    STDERR "fatal error: +Error writing file = /dev/full"
    NOT_STDOUT "probe finished")
  veltra_add_run_test(xml_array_count_np${np}
    COMMAND ${XP} array-count NPROCS ${np} EXIT 1
    STDERR "fatal error: +XMLArrayWriter: failed to write all the 2 required elements: instead = 1"
    NOT_STDOUT "probe finished")
endforeach()

veltra_add_run_test(xml_array_inside COMMAND ${XP} array-inside NPROCS 2 EXIT 1
  STDERR "fatal error: +XMLArrayWriter: context stack not empty" NOT_STDOUT "probe finished")
veltra_add_run_test(xml_array_pop_first COMMAND ${XP} array-pop-first NPROCS 2 EXIT 1
  STDERR "fatal error: +XMLArrayWriter: calling closeStruct but not initialized"
  NOT_STDOUT "probe finished")
veltra_add_run_test(xml_view_read COMMAND ${XP} view-read NPROCS 2 EXIT 1
  STDERR "invalid resize in 1d" NOT_STDOUT "probe finished")
veltra_add_run_test(xml_agree_np4 COMMAND ${XP} agree NPROCS 4
  STDOUT "node 0 caught: XPath Query: /b did not return unique node"
         "node 1 caught: XPath Query: /b did not return unique node"
         "node 2 caught: XPath Query: /b did not return unique node"
         "node 3 caught: XPath Query: /b did not return unique node"
         "node 3 read 1" "probe finished")

# The driver's library parts: gauge observables, the Cfg group, the
# unit start, program information, file names, the default gauge field, the
# measurement reader and the PLAQUETTE and POLYAKOV_LOOP measurements.
veltra_add_gtest(test_measurement_frame
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_measurement_frame.cc
  LIBS veltra_lib NPROCS 1 2 MAIN zam)
target_include_directories(test_measurement_frame PRIVATE ${CMAKE_SOURCE_DIR}/tests/dataparallel)
veltra_add_gtest(test_lib_driver
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_lib_driver.cc
  LIBS veltra_lib NPROCS 1 4 MAIN zam)
target_include_directories(test_lib_driver PRIVATE ${CMAKE_SOURCE_DIR}/tests/dataparallel)

# Fatal paths, each in a process of its own.
add_executable(driver_probe ${CMAKE_CURRENT_LIST_DIR}/probes/driver_probe.cc)
target_link_libraries(driver_probe PRIVATE veltra_lib)
set(DP $<TARGET_FILE:driver_probe>)
set(DP_DIR ${CMAKE_CURRENT_BINARY_DIR}/driver_probe_runs)

veltra_add_run_test(lib_xml_file_empty COMMAND ${DP} --xml-file-empty NPROCS 2 EXIT 1
  STDERR "makeXMLFileName: empty xml file\n" NOT_STDOUT "probe done")
# An xml_file that names the run's output file would truncate it: refused,
# by name and by another spelling of the same file.
veltra_add_run_test(lib_xml_file_is_output
  COMMAND ${DP} --xml-file-output -o out_same.xml NPROCS 2 EXIT 1 WORKDIR ${DP_DIR}
  STDERR "makeXMLFileName: xml file \\./out_same\\.xml is the output file\n"
  NOT_STDOUT "probe done")
veltra_add_run_test(lib_xml_file_is_output_alias
  COMMAND ${DP} --xml-file-output-alias -o out_alias.xml NPROCS 2 EXIT 1 WORKDIR ${DP_DIR}
  STDERR "makeXMLFileName: xml file /[^\n]*/out_alias\\.xml is the output file\n"
  NOT_STDOUT "probe done")
veltra_add_run_test(lib_xml_file_other
  COMMAND ${DP} --xml-file-other -o out_other.xml NPROCS 2 WORKDIR ${DP_DIR}
  STDOUT "name \\./out_other\\.xml\\.meas\nprobe done\n")

veltra_add_run_test(lib_default_gauge_set_twice COMMAND ${DP} --default-set-twice NPROCS 2 EXIT 1
  STDERR "set: gauge field already initialized\n" NOT_STDOUT "probe done")
veltra_add_run_test(lib_default_gauge_get_unset COMMAND ${DP} --default-get-unset NPROCS 1 EXIT 1
  STDERR "get: gauge field not initialized\n" NOT_STDOUT "probe done")
veltra_add_run_test(lib_measurement_duplicate_key COMMAND ${DP} --duplicate-measurement NPROCS 2
  EXIT 1 STDERR "ObjectFactory::registerObject: duplicate registration of key = PLAQUETTE\n"
  NOT_STDOUT "probe done")
veltra_add_run_test(lib_map_call_cast COMMAND ${DP} --map-call-cast NPROCS 2 EXIT 1
  STDERR "^PLAQUETTE: caught dynamic cast error\n" NOT_STDOUT "probe done")
veltra_add_run_test(lib_version_unsupported COMMAND ${DP} --version-unsupported NPROCS 2 EXIT 1
  STDERR "^SomeRecord: 4 unsupported.\n" NOT_STDOUT "probe done")
veltra_add_run_test(lib_entry_text_error COMMAND ${DP} --entry-text-error NPROCS 2 EXIT 1
  STDERR "^Caught Exception reading XML: XPath Query: /Param/missing" NOT_STDOUT "probe done")
foreach(m above negative)
  veltra_add_run_test(lib_gauge_startup_type_${m} COMMAND ${DP} --cfg-type-${m} NPROCS 2 EXIT 1
    STDERR "gaugeStartup: Configuration type is unsupported.\n" NOT_STDOUT "probe done")
endforeach()

# Singletons, handles, object factories, function maps, named-object map,
# enumeration string maps, XML parameter groups, version records and the
# mass/kappa conversions.
veltra_add_gtest(test_lib_registries
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_lib_registries.cc
  LIBS veltra_lib NPROCS 1 MAIN zam)

# Everything that reads XML, on one and four processes.
veltra_add_gtest(test_lib_xml
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_lib_xml.cc
  LIBS veltra_lib NPROCS 1 4 MAIN zam)
target_include_directories(test_lib_xml PRIVATE ${CMAKE_SOURCE_DIR}/tests/dataparallel)

add_executable(lib_registry_probe ${CMAKE_CURRENT_LIST_DIR}/probes/lib_registry_probe.cc)
target_link_libraries(lib_registry_probe PRIVATE veltra_lib)
set(P $<TARGET_FILE:lib_registry_probe>)

veltra_add_run_test(lib_factory_duplicate_key COMMAND ${P} --factory-duplicate NPROCS 2 EXIT 1
  STDERR "ObjectFactory::registerObject: duplicate registration of key = PLAQUETTE\n"
  NOT_STDOUT "probe done")
veltra_add_run_test(lib_funcmap_duplicate_key COMMAND ${P} --funcmap-duplicate NPROCS 1 EXIT 1
  STDERR "FunctionMap::registerFunction: duplicate registration of key = LatticeFermion\n"
  NOT_STDOUT "probe done")
veltra_add_run_test(lib_enum_duplicate_value COMMAND ${P} --enum-duplicate-value NPROCS 1 EXIT 1
  STDERR "Enum-String Insertion Failure. Enum=0 String=MILC_AGAIN\nMost Likely pair already inserted. Check relevant files for duplicates\n"
  NOT_STDOUT "probe done")
veltra_add_run_test(lib_enum_duplicate_string COMMAND ${P} --enum-duplicate-string NPROCS 1 EXIT 1
  STDERR "String-Enum Insertion Failure. Enum=1 String=MILC\nMost Likely pair already inserted. Check relevant files for duplicates\n"
  NOT_STDOUT "probe done")
veltra_add_run_test(lib_enum_write_unknown COMMAND ${P} --enum-write-unknown NPROCS 4 EXIT 1
  STDERR "No string found for enum CfgType with value 11 while attempting to write XML \n"
  STDOUT "Allowed enum CfgType string-value pairs are: \n==================== \n  String: MILC, Int value of enum: 0\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n  String: CLASSICAL_SF, Int value of enum: 10\n"
  NOT_STDOUT "probe done")
veltra_add_run_test(lib_enum_read_missing COMMAND ${P} --enum-read-missing NPROCS 4 EXIT 1
  STDERR "Caught Exception parsing XML: [^\n]*cfg_type"
  NOT_STDOUT "probe done")
veltra_add_run_test(lib_handle_bad_cast COMMAND ${P} --handle-bad-cast NPROCS 1 EXIT 1
  STDERR "Dynamic cast failed in Handle::cast\\(\\)\nYou are trying to cast to a class you cannot cast to\n"
  NOT_STDOUT "probe done")
veltra_add_run_test(lib_handle_empty_cast COMMAND ${P} --handle-empty-cast NPROCS 1 EXIT 1
  STDERR "Dynamic cast failed in Handle::cast\\(\\)\nYou are trying to cast to a class you cannot cast to\n"
  NOT_STDOUT "probe done")
veltra_add_run_test(lib_group_missing_key COMMAND ${P} --group-missing-key NPROCS 4 EXIT 1
  STDERR "readXMLGroup: caught exception reading XML: [^\n]*SourceType"
  NOT_STDOUT "probe done")
veltra_add_run_test(lib_group_ambiguous COMMAND ${P} --group-ambiguous NPROCS 4 EXIT 1
  STDERR "readXMLGroup: caught exception reading XML: XPath Query: Sink did not return unique node. nodes returned = 2\n"
  NOT_STDOUT "probe done")
# Normal exit destroys the exit-time singletons in reverse order of their
# creation, refuses a use after that, and never destroys the named-object
# map or what it holds; an abort of the job destroys nothing (checked on two
# processes: on one, the message-passing library's abort runs the exit
# handlers).
veltra_add_run_test(lib_singleton_exit COMMAND ${P} --singleton-exit NPROCS 1
  STDOUT "probe done\ndestroyed B\ndestroyed A\ndead reference: Dead Reference Detected\n"
  NOT_STDOUT "stored object destroyed" "made again")
veltra_add_run_test(lib_singleton_abort COMMAND ${P} --singleton-abort NPROCS 2 EXIT 1
  STDOUT "aborting" NOT_STDOUT "destroyed")

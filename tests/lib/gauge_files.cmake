# Foreign gauge files (MILC): readers against file images built byte by
# byte from the layouts, the header records in XML, on 1, 2 and 4
# processes; the fatal paths each in a process of its own
# (probes/gauge_file_probe.cc).
veltra_add_gtest(test_gauge_files
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_gauge_files.cc
  LIBS veltra_lib NPROCS 1 2 4 MAIN zam)
target_include_directories(test_gauge_files PRIVATE ${CMAKE_CURRENT_LIST_DIR})

add_executable(gauge_file_probe ${CMAKE_CURRENT_LIST_DIR}/probes/gauge_file_probe.cc)
target_include_directories(gauge_file_probe PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(gauge_file_probe PRIVATE veltra_lib)
set(GFP $<TARGET_FILE:gauge_file_probe>)
set(GFP_DIR ${CMAKE_CURRENT_BINARY_DIR}/gauge_file_runs)
file(MAKE_DIRECTORY ${GFP_DIR})
# Each case: name, process count, the message on the error stream.
set(GAUGE_FILE_CASES
  milc-magic 2 "^readMILC: unexpected magic number\n"
  milc-lattice 4 "^readMILC: unexpected lattice size: header\\.nrow\\[0\\]=8\n"
  milc-sitelist 2 "^readMILC: only support non-sitelist format\n"
  milc-short 4 "^readMILC: file case_milc-short\\.dat holds 294432 bytes, fewer than the 295008 of a MILC file of this lattice\n")
list(LENGTH GAUGE_FILE_CASES n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 3)
  math(EXPR j "${i} + 1")
  math(EXPR k "${i} + 2")
  list(GET GAUGE_FILE_CASES ${i} name)
  list(GET GAUGE_FILE_CASES ${j} np)
  list(GET GAUGE_FILE_CASES ${k} err)
  veltra_add_run_test(lib_gauge_file_${name} COMMAND ${GFP} ${name} case_${name}.dat
    NPROCS ${np} EXIT 1 WORKDIR ${GFP_DIR} STDERR "${err}" NOT_STDOUT "survived")
endforeach()

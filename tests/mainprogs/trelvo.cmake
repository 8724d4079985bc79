# The TRELVO start of the veltra program: a gauge field written as a
# lattice record file (trelvo_gauge, a single file on 4 processes and a
# partfile set on 4) read on 1 and 4 processes, and the ILDG file of another
# program (../shared/data beside the repository); the file and record XML of
# the files in the output, and plaquettes and link traces against values
# worked out independently (exact rationals for the written field, the data
# folder's numbers for the ILDG file).
if(NOT TARGET veltra)
  return()
endif()
add_executable(trelvo_gauge ${CMAKE_CURRENT_LIST_DIR}/trelvo_gauge.cc)
target_include_directories(trelvo_gauge PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(trelvo_gauge PRIVATE veltra_lib)

set(TRELVO_VELTRA $<TARGET_FILE:veltra>)
set(TRELVO_CHECK $<TARGET_FILE:xml_check>)
set(TRELVO_IN ${CMAKE_CURRENT_LIST_DIR}/inputs)
set(TRELVO_RUNS ${CMAKE_CURRENT_BINARY_DIR}/runs/trelvo)
file(MAKE_DIRECTORY ${TRELVO_RUNS})
# (A file set that is not a single file: first the record layer's line on
# the single file it looked for.)
set(TRELVO_READ "Attempt to read gauge field\n(VORN_open_read\\(0\\): Can't open [^\n]* in singlefile format\\.  Will try partfile or multifle\\.\n)?Single Precision Read\nVORN_read_finished\nGauge field successfully read: time= [0-9.e+-]+ secs\n")

# The field of trelvo_gauge: plaquettes and link trace as exact fractions.
include(${CMAKE_CURRENT_LIST_DIR}/permutation_gauge.values)
set(TRELVO_VALUES ${PERMUTATION_GAUGE_VALUES}
  --eq /veltra/Input/veltra/Cfg/cfg_type TRELVO
  --eq /veltra/Config_info/file_xml/trelvo_test/id 42
  --eq /veltra/Config_info/file_xml/trelvo_test/kind "signed permutations")

# (name, writer's volume format, process counts of the runs)
foreach(set single:SINGLEFILE:1,4 part:PARTFILE:4)
  string(REPLACE ":" ";" parts ${set})
  list(GET parts 0 name)
  list(GET parts 1 volfmt)
  list(GET parts 2 counts)
  string(REPLACE "," ";" counts ${counts})
  veltra_add_run_test(trelvo_write_${name}
    COMMAND $<TARGET_FILE:trelvo_gauge> trelvo_${name}.lime ${volfmt} NPROCS 4
    WORKDIR ${TRELVO_RUNS} STDOUT "\nwrote trelvo_${name}\\.lime\n$" NOT_STDERR ".")
  set_tests_properties(trelvo_write_${name} PROPERTIES FIXTURES_SETUP trelvo_file_${name})
  foreach(np IN LISTS counts)
    veltra_add_run_test(veltra_trelvo_${name}_np${np}
      COMMAND ${TRELVO_VELTRA} -i ${TRELVO_IN}/trelvo_${name}.ini.xml
        -o trelvo_${name}_np${np}.out.xml
      NPROCS ${np} WORKDIR ${TRELVO_RUNS}
      STDOUT "${TRELVO_READ}There are 1 measurements \nDoing 1 measurements\n$" NOT_STDERR ".")
    set_tests_properties(veltra_trelvo_${name}_np${np} PROPERTIES
      FIXTURES_REQUIRED trelvo_file_${name} FIXTURES_SETUP trelvo_run_${name}_np${np})
    add_test(NAME veltra_trelvo_${name}_output_np${np}
      COMMAND ${TRELVO_CHECK} trelvo_${name}_np${np}.out.xml ${TRELVO_VALUES}
        --eq /veltra/Config_info/gauge_xml/gauge_record/volfmt ${volfmt}
      WORKING_DIRECTORY ${TRELVO_RUNS})
    set_tests_properties(veltra_trelvo_${name}_output_np${np} PROPERTIES
      FIXTURES_REQUIRED trelvo_run_${name}_np${np} LABELS run TIMEOUT 60)
  endforeach()
endforeach()

# A file that is not there ends the run in the file reader.
veltra_add_run_test(veltra_trelvo_missing_file
  COMMAND ${TRELVO_VELTRA} -i ${TRELVO_IN}/trelvo_single.ini.xml -o trelvo_missing.out.xml
  NPROCS 2 EXIT 1 WORKDIR ${TRELVO_RUNS}/missing
  STDOUT "Attempt to read gauge field\n"
  STDERR "ZAMFileReader: failed to open file trelvo_single\\.lime\n"
  NOT_STDOUT "Gauge field successfully read")

# ---- The ILDG file of another program --------------------------------------------
set(TRELVO_ILDG_FILE ${VELTRA_SHARED_DATA_DIR}/ildg-4x4x4x8.lime)
if(NOT EXISTS ${TRELVO_ILDG_FILE})
  message(STATUS "TRELVO start tests of the ILDG file skipped: ${TRELVO_ILDG_FILE} is absent")
  add_test(NAME veltra_trelvo_ildg
    COMMAND sh -c "echo 'skipped: shared data ${TRELVO_ILDG_FILE} is absent'; exit 77")
  set_tests_properties(veltra_trelvo_ildg PROPERTIES SKIP_RETURN_CODE 77 LABELS run)
  return()
endif()
configure_file(${TRELVO_IN}/trelvo_ildg.ini.xml ${TRELVO_RUNS}/trelvo_ildg.ini.xml @ONLY)
foreach(np 1 4)
  veltra_add_run_test(veltra_trelvo_ildg_np${np}
    COMMAND ${TRELVO_VELTRA} -i trelvo_ildg.ini.xml -o trelvo_ildg_np${np}.out.xml
    NPROCS ${np} WORKDIR ${TRELVO_RUNS}
    STDOUT "Attempt to read gauge field\nReading Double Precision\nVORN_read_finished\nGauge field successfully read: time= [0-9.e+-]+ secs\nThere are 1 measurements \nDoing 1 measurements\n$"
    NOT_STDERR ".")
  set_tests_properties(veltra_trelvo_ildg_np${np} PROPERTIES FIXTURES_SETUP trelvo_ildg_np${np})
  # The numbers given for the file, which single precision would miss.
  add_test(NAME veltra_trelvo_ildg_output_np${np}
    COMMAND ${TRELVO_CHECK} trelvo_ildg_np${np}.out.xml
      --num ${OBS}/w_plaq 0.598545559082641 1e-12
      --num ${OBS}/link -0.000774184637607 1e-12
      --num ${PLQ}/w_plaq 0.598545559082641 1e-12
      --count /veltra/Config_info/file_xml/NonTrelvoFile 1
      --count /veltra/Config_info/gauge_xml/NonTrelvoRecord 1
    WORKING_DIRECTORY ${TRELVO_RUNS})
  set_tests_properties(veltra_trelvo_ildg_output_np${np} PROPERTIES
    FIXTURES_REQUIRED trelvo_ildg_np${np} LABELS run TIMEOUT 60)
endforeach()

# ---- The same file damaged --------------------------------------------------------
# The file has no checksum records: its data flipped in byte order,
# shifted by 8 bytes, zeroed or with a NaN end the start at the link check,
# naming the first bad link and the file, instead of a run with a wrong
# plaquette.
add_executable(corrupt_lime ${CMAKE_CURRENT_LIST_DIR}/corrupt_lime.cc)
set(RG "readGauge: link u\\[0\\] at site \\(0 0 0 0\\) of file ")
foreach(case "flip;2;not (finite|unitary)" "shift;4;not unitary: [^(]* exceeds 1e-10 \\(2048 bad links in all\\)"
              "zero;2;not unitary: \\|U U\\^dagger - 1\\| = 1 exceeds 1e-10 \\(2048 bad links in all\\)"
              "nan;4;not finite \\(1 bad links in all\\)")
  list(GET case 0 mode)
  list(GET case 1 np)
  list(GET case 2 err)
  add_test(NAME veltra_trelvo_ildg_${mode}_prepare
    COMMAND corrupt_lime ${TRELVO_ILDG_FILE} ildg_${mode}.lime ${mode}
    WORKING_DIRECTORY ${TRELVO_RUNS})
  set_tests_properties(veltra_trelvo_ildg_${mode}_prepare PROPERTIES
    FIXTURES_SETUP trelvo_ildg_${mode} LABELS run)
  set(TRELVO_ILDG_FILE_SAVED ${TRELVO_ILDG_FILE})
  set(TRELVO_ILDG_FILE ildg_${mode}.lime)
  configure_file(${TRELVO_IN}/trelvo_ildg.ini.xml ${TRELVO_RUNS}/trelvo_ildg_${mode}.ini.xml @ONLY)
  set(TRELVO_ILDG_FILE ${TRELVO_ILDG_FILE_SAVED})
  veltra_add_run_test(veltra_trelvo_ildg_${mode}
    COMMAND ${TRELVO_VELTRA} -i trelvo_ildg_${mode}.ini.xml -o trelvo_ildg_${mode}.out.xml
    NPROCS ${np} EXIT 1 WORKDIR ${TRELVO_RUNS}
    STDERR "^${RG}ildg_${mode}\\.lime is ${err}"
    NOT_STDOUT "Gauge field successfully read")
  set_tests_properties(veltra_trelvo_ildg_${mode} PROPERTIES FIXTURES_REQUIRED trelvo_ildg_${mode})
endforeach()

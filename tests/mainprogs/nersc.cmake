# The NERSC start of the veltra program: the configuration written by
# another program (../shared/data beside the repository) read on 1 and 4
# processes, its header record in the output and the plaquette and link
# trace of the field read; a missing file and a file for another lattice
# end the run.
if(NOT TARGET veltra)
  return()
endif()
set(NERSC_VELTRA $<TARGET_FILE:veltra>)
set(NERSC_CHECK $<TARGET_FILE:xml_check>)
set(NERSC_IN ${CMAKE_CURRENT_LIST_DIR}/inputs)
set(NERSC_RUNS ${CMAKE_CURRENT_BINARY_DIR}/runs/nersc)
file(MAKE_DIRECTORY ${NERSC_RUNS})

veltra_add_run_test(veltra_nersc_missing_file
  COMMAND ${NERSC_VELTRA} -i ${NERSC_IN}/nersc_missing_file.ini.xml -o missing.out.xml
  NPROCS 2 EXIT 1 WORKDIR ${NERSC_RUNS} STDOUT "Attempt to read gauge field\n"
  STDERR "fatal error:  BinaryReader: error opening file no_such_nersc\\.cfg\n"
  NOT_STDOUT "Gauge field successfully read")

set(NERSC_DATA_FILE ${VELTRA_SHARED_DATA_DIR}/nersc-4x4x4x8-ieee64big.cfg)
if(NOT EXISTS ${NERSC_DATA_FILE})
  message(STATUS "NERSC start tests skipped: ${NERSC_DATA_FILE} is absent")
  add_test(NAME veltra_nersc_data
    COMMAND sh -c "echo 'skipped: shared data ${NERSC_DATA_FILE} is absent'; exit 77")
  set_tests_properties(veltra_nersc_data PROPERTIES SKIP_RETURN_CODE 77 LABELS run)
  return()
endif()

set(NERSC_CFG_FILE ${NERSC_DATA_FILE})
foreach(input nersc_data nersc_wrong_size)
  configure_file(${NERSC_IN}/${input}.ini.xml ${NERSC_RUNS}/${input}.ini.xml @ONLY)
endforeach()

# The header as read, then the usual run.
set(NERSC_HEADER "Attempt to read gauge field\nStart of header\nBEGIN_HEADER\n[^\n]*\n(.*\n)?CHECKSUM = f2ee7c36\n(.*\n)?FLOATING_POINT = IEEE64BIG\nEND_HEADER\nEnd of header\nGauge field successfully read: time= [0-9.e+-]+ secs\n")
# np4grid: a grid machine cut in directions 0 and 3, routes going hop by hop.
foreach(np 1 4 4grid)
  if(np STREQUAL "4grid")
    set(procs 4)
    set(geom -kiv-geom 2 1 1 2)
  else()
    set(procs ${np})
    set(geom "")
  endif()
  veltra_add_run_test(veltra_nersc_run_np${np}
    COMMAND ${NERSC_VELTRA} ${geom} -i nersc_data.ini.xml -o nersc_np${np}.out.xml
    NPROCS ${procs} WORKDIR ${NERSC_RUNS}
    STDOUT "${NERSC_HEADER}There are 1 measurements \nDoing 1 measurements\n$"
    NOT_STDERR ".")
  set_tests_properties(veltra_nersc_run_np${np} PROPERTIES FIXTURES_SETUP veltra_nersc_np${np})

  # The record XML is the file's header; the file XML stays unopened. The
  # means are those of the same configuration stored with three rows, in
  # the output of the run and of the measurement.
  set(R /veltra/Config_info/gauge_xml/NERSC)
  add_test(NAME veltra_nersc_output_np${np}
    COMMAND ${NERSC_CHECK} nersc_np${np}.out.xml
      --eq /veltra/Input/veltra/Cfg/cfg_type NERSC
      --count "/veltra/Config_info/file_xml/*" 0
      --count "${R}/*" 14
      --eq ${R}/mat_size 12 --eq ${R}/float_size 8 --eq ${R}/nrow "4 4 4 8"
      --eq ${R}/boundary "1 1 1 1" --eq ${R}/checksum f2ee7c36
      --eq ${R}/sequence_number 400 --eq ${R}/ensemble_id 4x4x4x8x4_rjt
      --eq ${R}/creator rjt --eq ${R}/creator_hardware "CU-NOARCH edqcdgrid"
      --num ${R}/w_plaq 0.5985455591 1e-12 --num ${R}/link -0.0007741846376 1e-15
      --num /veltra/Observables/w_plaq 0.598545559082641 1e-13
      --num /veltra/Observables/link -0.000774184637607 1e-14
      --num /veltra/InlineObservables/elem/Plaquette/w_plaq 0.598545559082641 1e-13
    WORKING_DIRECTORY ${NERSC_RUNS})
  set_tests_properties(veltra_nersc_output_np${np} PROPERTIES
    FIXTURES_REQUIRED veltra_nersc_np${np} LABELS run TIMEOUT 60)
endforeach()

veltra_add_run_test(veltra_nersc_wrong_size
  COMMAND ${NERSC_VELTRA} -i nersc_wrong_size.ini.xml -o wrong_size.out.xml
  NPROCS 2 EXIT 1 WORKDIR ${NERSC_RUNS} STDOUT "End of header\n"
  STDERR "^readArchivHeader: archive lattice size does not agree with current size\n"
  NOT_STDOUT "Gauge field successfully read")

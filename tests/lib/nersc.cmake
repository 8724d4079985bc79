# NERSC archive gauge files: writer, reader, header record, and the
# configuration written by another program (../shared/data, beside the
# repository; its test skips when the folder is absent).
set(VELTRA_SHARED_DATA ${VELTRA_SHARED_DATA_DIR})
veltra_add_gtest(test_lib_nersc
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_lib_nersc.cc
  LIBS veltra_lib NPROCS 1 2 4 MAIN zam)
target_compile_definitions(test_lib_nersc PRIVATE VELTRA_SHARED_DATA="${VELTRA_SHARED_DATA}")

# Files written on different process counts, and the fatal paths, each in
# a process of its own (probes/nersc_probe.cc).
add_executable(nersc_probe ${CMAKE_CURRENT_LIST_DIR}/probes/nersc_probe.cc)
target_include_directories(nersc_probe PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(nersc_probe PRIVATE veltra_lib)
set(NP $<TARGET_FILE:nersc_probe>)
set(NDIR ${CMAKE_CURRENT_BINARY_DIR}/nersc_runs)
file(MAKE_DIRECTORY ${NDIR})

# The same file from 1 and 4 processes, each read back by the other count.
foreach(np 1 4)
  veltra_add_run_test(lib_nersc_write_np${np} COMMAND ${NP} write written_np${np}.cfg
    NPROCS ${np} WORKDIR ${NDIR} STDOUT "written\n" NOT_STDERR ".")
  set_tests_properties(lib_nersc_write_np${np} PROPERTIES FIXTURES_SETUP lib_nersc_np${np})
endforeach()
add_test(NAME lib_nersc_np1_np4_identical
  COMMAND ${CMAKE_COMMAND} -E compare_files written_np1.cfg written_np4.cfg
  WORKING_DIRECTORY ${NDIR})
set_tests_properties(lib_nersc_np1_np4_identical PROPERTIES
  FIXTURES_REQUIRED "lib_nersc_np1;lib_nersc_np4" LABELS run)
foreach(pair "1;4" "4;1")
  list(GET pair 0 w)
  list(GET pair 1 r)
  veltra_add_run_test(lib_nersc_read_np${r}_of_np${w} COMMAND ${NP} read written_np${w}.cfg
    NPROCS ${r} WORKDIR ${NDIR}
    STDOUT "Start of header\nBEGIN_HEADER\n" "FLOATING_POINT = IEEE32BIG\nEND_HEADER\nEnd of header\n"
    "read ok: checksum [0-9a-f]+ plaquette " NOT_STDERR ".")
  set_tests_properties(lib_nersc_read_np${r}_of_np${w} PROPERTIES
    FIXTURES_REQUIRED lib_nersc_np${w})
endforeach()

# Each case: name, process count, the message on the error stream.
set(RH "^readArchivHeader: ")
set(NERSC_CASES
  no-begin 2 "^Missing BEGIN_HEADER\n"
  datatype-unknown 2 "${RH}unknown gauge type = XX4D_SU3_GAUGE_2x3XX\n"
  datatype-su4 1 "${RH}expecting Nc == 4\n"
  datatype-crlf 2 "${RH}unknown gauge type = XX4D_SU3_GAUGE\rXX\n"
  float-unknown 4 "${RH}unknown floating point type = XXIEEE16XX\n"
  no-equals 2 "${RH}incorrectly parsed header line=XXGARBAGEXX\n"
  empty-line 2 "${RH}incorrectly parsed header line=XX   XX\n"
  no-end 2 "${RH}incorrectly parsed header line=XXXX\n"
  long-line 2 "${RH}incorrectly parsed header line=XXXX\n"
  dimension-5 2 "${RH}dimension number out of bounds\n"
  dimension-0 1 "${RH}dimension number out of bounds\n"
  dimension-five-lines 2 "${RH}did not find all the lattice sizes\n"
  dimension-missing 2 "${RH}did not find all the lattice sizes\n"
  dimension-mismatch 4 "${RH}archive lattice size does not agree with current size\n"
  dimension-huge 2 "${RH}archive lattice size does not agree with current size\n"
  boundary-index 2 "${RH}dimension number out of bounds\n"
  checksum-mismatch 4 "^readArchiv: checksum mismatch: new=[0-9]+  header value= 1\n"
  checksum-missing 2 "^readArchiv: checksum mismatch: new=[0-9]+  header value= 0\n"
  checksum-too-large 2 "${RH}checksum out of range = XX1ffffffffXX\n"
  plaquette-off 2 "^readArchiv: plaquette out of bounds: new=0\\.[0-9]+  header value= 0\\.[0-9]+\n"
  plaquette-nan 4 "^readArchiv: plaquette out of bounds: new=0\\.[0-9]+  header value= nan\n"
  link-off 2 "^readArchiv: link out of bounds: new=[-0-9.e]+  header value= [-0-9.e]+\n"
  link-nan 1 "^readArchiv: link out of bounds: new=[-0-9.e]+  header value= nan\n"
  data-short 4 "fatal error:  BinaryReader: error reading file case_data-short\\.cfg: [0-9]+ of [0-9]+ bytes read\n")
list(LENGTH NERSC_CASES n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 3)
  math(EXPR j "${i} + 1")
  math(EXPR k "${i} + 2")
  list(GET NERSC_CASES ${i} name)
  list(GET NERSC_CASES ${j} np)
  list(GET NERSC_CASES ${k} err)
  veltra_add_run_test(lib_nersc_case_${name} COMMAND ${NP} case ${name} case_${name}.cfg
    NPROCS ${np} EXIT 1 WORKDIR ${NDIR} STDERR "${err}" NOT_STDOUT "survived")
endforeach()

# Writer failures come before the file is touched: an existing file keeps
# its bytes.
file(WRITE ${NDIR}/keep.reference "keep\n")
foreach(bad boundary newline)
  add_test(NAME lib_nersc_write_bad_${bad}_prepare
    COMMAND ${CMAKE_COMMAND} -E copy keep.reference keep_${bad}.cfg WORKING_DIRECTORY ${NDIR})
  set_tests_properties(lib_nersc_write_bad_${bad}_prepare PROPERTIES
    FIXTURES_SETUP lib_nersc_keep_${bad}_file LABELS run)
endforeach()
veltra_add_run_test(lib_nersc_write_bad_boundary COMMAND ${NP} write-bad boundary keep_boundary.cfg
  NPROCS 2 EXIT 1 WORKDIR ${NDIR} STDERR "^writeArchiv: unknown boundary type"
  NOT_STDERR "boundary type\n" NOT_STDOUT "survived")
veltra_add_run_test(lib_nersc_write_bad_newline COMMAND ${NP} write-bad newline keep_newline.cfg
  NPROCS 2 EXIT 1 WORKDIR ${NDIR}
  STDERR "^writeArchiv: header line ENSEMBLE_LABEL is longer than 127 characters or holds a line end\n"
  NOT_STDOUT "survived")
foreach(bad boundary newline)
  set_tests_properties(lib_nersc_write_bad_${bad} PROPERTIES
    FIXTURES_REQUIRED lib_nersc_keep_${bad}_file FIXTURES_SETUP lib_nersc_kept_${bad})
  add_test(NAME lib_nersc_write_bad_${bad}_kept
    COMMAND ${CMAKE_COMMAND} -E compare_files keep.reference keep_${bad}.cfg
    WORKING_DIRECTORY ${NDIR})
  set_tests_properties(lib_nersc_write_bad_${bad}_kept PROPERTIES
    FIXTURES_REQUIRED lib_nersc_kept_${bad} LABELS run)
endforeach()

# On a grid machine cut in direction 0, every run is one row, owners take
# turns and the runs travel hop by hop to and from the primary node.
add_test(NAME test_lib_nersc_grid_np4
  COMMAND ${VELTRA_MPIEXEC} -n 4 $<TARGET_FILE:test_lib_nersc> -kiv-geom 2 1 1 2)
set_tests_properties(test_lib_nersc_grid_np4 PROPERTIES LABELS mpi PROCESSORS 4 TIMEOUT 300)

# Record header groups (source, sink, propagator, sequential, contraction)
# and the anisotropy parameters: round trips and old versions in GoogleTest,
# the fatal paths each in a process of its own (probes/header_probe.cc).
veltra_add_gtest(test_record_headers
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_record_headers.cc
  LIBS veltra_lib NPROCS 1 2 MAIN zam)
target_include_directories(test_record_headers PRIVATE ${CMAKE_SOURCE_DIR}/tests/dataparallel)

add_executable(header_probe ${CMAKE_CURRENT_LIST_DIR}/probes/header_probe.cc)
target_link_libraries(header_probe PRIVATE veltra_lib)
set(HP $<TARGET_FILE:header_probe>)
set(SRC_ERR "^PropSourceConst: Error reading source: ")
# Each case: name, process count, the message on the error stream.
set(HEADER_CASES
  source-version-7 2 "^PropSourceConst parameter version 7 unsupported.\n"
  source-smear-version-5 1 "^PropSourceSmear parameter version 5 unsupported.\n"
  sink-version-6 2 "^PropSinkSmear parameter version 6 unsupported.\n"
  prop-version-3 1 "^VeltraProp parameter version 3 unsupported.\n"
  prop-version-11 2 "^VeltraProp parameter version 11 unsupported.\n"
  multiprop-version-4 2 "^VeltraMultiProp parameter version 4 unsupported.\n"
  seqsource-version-3 2 "^SeqSource parameter version 3 unsupported.\n"
  seqprop-version-5 1 "^VeltraSeqProp parameter version 5 unsupported.\n"
  qqq-version-3 2 "^QQQBarcomp parameter version 3 unsupported.\n"
  t_srce-three 2 "${SRC_ERR}t_srce not expected size\n"
  t_srce-none 1 "${SRC_ERR}neither t_source nor t_srce found\n"
  t_srce-bad-j_decay 2 "${SRC_ERR}j_decay = 4 is not a direction 0..3\n"
  t_srce-negative-j_decay 1 "${SRC_ERR}j_decay = -1 is not a direction 0..3\n"
  v5-p-wave 2 "${SRC_ERR}version 5 only supports S_WAVE\n"
  v5-laplace 2 "${SRC_ERR}only laplace_power=0 supported\n"
  v5-unknown-type 2 "${SRC_ERR}Unsupported source type= MOMENTUM_SOURCE  in file= qprop_io\\.cc  at line= [0-9]+\n"
  v5-wall-short 2 "${SRC_ERR}t_source has 2 entries, too few for j_decay = 3\n"
  v4-unknown-sink 2 "^PropSinkSmear: Error reading sink: Unsupported sink type= NOSUCH_SINK  in file= qprop_io\\.cc  at line= [0-9]+\n"
  v4-d-wave 1 "^PropSinkSmear: Error reading sink: version 4 only supports S_WAVE\n"
  prop-misplaced-boundary 2 "^VeltraProp: paranoia check - found a misplaced boundary\n"
  multiprop-misplaced-boundary 2 "^VeltraMultiProp: paranoia check - found a misplaced boundary\n"
  qqbar-three 2 "^QQbarMescomp: unexpected number of forward_props = 3\n"
  qqbar-one 1 "^QQbarMescomp: unexpected number of forward_props = 1\n"
  qqq-two 2 "^QQQBarcomp: unexpected number of forward_props = 2\n")
list(LENGTH HEADER_CASES n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 3)
  math(EXPR j "${i} + 1")
  math(EXPR k "${i} + 2")
  list(GET HEADER_CASES ${i} name)
  list(GET HEADER_CASES ${j} np)
  list(GET HEADER_CASES ${k} err)
  veltra_add_run_test(lib_header_${name} COMMAND ${HP} ${name}
    NPROCS ${np} EXIT 1 STDERR "${err}" NOT_STDOUT "survived")
endforeach()

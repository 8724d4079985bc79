# Test registration helpers.
#
# veltra_add_gtest(NAME SOURCES src... [LIBS lib...] [NPROCS n...] [GRIDS g...]
#                  [MAIN kiv|zam|plain])
#   Builds one GoogleTest binary and registers it once per process count,
#   run as `mpiexec -n N binary`. Tests on one process get the label
#   `unit`, the others `mpi`. Each machine grid g = AxBxCxD adds a run on
#   A*B*C*D processes with `-geom A B C D` (test NAME_gridAxBxCxD). MAIN
#   picks the test main: `zam` starts the data-parallel layer (the
#   default), `kiv` only message passing, `plain` neither.
#
# veltra_add_run_test(NAME COMMAND cmd... [NPROCS n] [EXIT code]
#                     [STDOUT regex...] [STDERR regex...] [NOT_STDOUT regex...]
#                     [NOT_STDERR regex...] [WORKDIR dir] [LABELS l...])
#   Runs a command (under mpiexec when NPROCS is given) and checks its exit
#   code and the regular expressions its standard output and error must
#   (or must not) match.
#
# veltra_add_fatal_cases(PREFIX p CASES case np regex ... COMMAND cmd...
#                        [WORKDIR dir] [NOT_STDOUT regex...])
#   A table of runs that must end with exit code 1: for each triple of
#   CASES (a case name, a process count, the regular expression its standard
#   error must match) the run test p<case> of cmd, every @CASE@ in cmd
#   replaced by the case name.

set(VELTRA_MPIEXEC ${MPIEXEC_EXECUTABLE})
if(NOT VELTRA_MPIEXEC)
  find_program(VELTRA_MPIEXEC NAMES mpiexec mpirun REQUIRED)
endif()
set(VELTRA_RUN_CHECK ${CMAKE_CURRENT_LIST_DIR}/run_and_check.cmake)

function(veltra_add_gtest NAME)
  cmake_parse_arguments(T "" "MAIN" "SOURCES;LIBS;NPROCS;GRIDS;LABELS" ${ARGN})
  if(NOT T_NPROCS)
    set(T_NPROCS 1)
  endif()
  if(NOT T_MAIN)
    set(T_MAIN zam)
  endif()
  add_executable(${NAME} ${T_SOURCES})
  target_link_libraries(${NAME} PRIVATE veltra_gtest_main_${T_MAIN} ${T_LIBS} GTest::gtest)
  foreach(N IN LISTS T_NPROCS)
    if(N EQUAL 1)
      set(label unit)
    else()
      set(label mpi)
    endif()
    add_test(NAME ${NAME}_np${N}
             COMMAND ${VELTRA_MPIEXEC} -n ${N} $<TARGET_FILE:${NAME}>)
    set_tests_properties(${NAME}_np${N} PROPERTIES
      LABELS "${label};${T_LABELS}" PROCESSORS ${N} TIMEOUT 300)
  endforeach()
  foreach(G IN LISTS T_GRIDS)
    string(REPLACE "x" ";" dims "${G}")
    set(N 1)
    foreach(d IN LISTS dims)
      math(EXPR N "${N} * ${d}")
    endforeach()
    add_test(NAME ${NAME}_grid${G}
             COMMAND ${VELTRA_MPIEXEC} -n ${N} $<TARGET_FILE:${NAME}> -geom ${dims})
    set_tests_properties(${NAME}_grid${G} PROPERTIES
      LABELS "mpi;${T_LABELS}" PROCESSORS ${N} TIMEOUT 300)
  endforeach()
endfunction()

function(veltra_add_run_test NAME)
  cmake_parse_arguments(T "" "NPROCS;EXIT;WORKDIR"
    "COMMAND;STDOUT;STDERR;NOT_STDOUT;NOT_STDERR;LABELS" ${ARGN})
  if(NOT DEFINED T_EXIT)
    set(T_EXIT 0)
  endif()
  if(T_NPROCS)
    set(cmd ${VELTRA_MPIEXEC} -n ${T_NPROCS} ${T_COMMAND})
    set(procs ${T_NPROCS})
  else()
    set(cmd ${T_COMMAND})
    set(procs 1)
  endif()
  if(NOT T_WORKDIR)
    set(T_WORKDIR ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  # Lists travel to the script joined by a separator that regexes do not use.
  string(REPLACE ";" "<SEP>" cmd_s "${cmd}")
  string(REPLACE ";" "<SEP>" out_s "${T_STDOUT}")
  string(REPLACE ";" "<SEP>" err_s "${T_STDERR}")
  string(REPLACE ";" "<SEP>" nout_s "${T_NOT_STDOUT}")
  string(REPLACE ";" "<SEP>" nerr_s "${T_NOT_STDERR}")
  add_test(NAME ${NAME}
    COMMAND ${CMAKE_COMMAND}
      "-DCMD=${cmd_s}" "-DEXPECT_EXIT=${T_EXIT}"
      "-DSTDOUT_RE=${out_s}" "-DSTDERR_RE=${err_s}"
      "-DNOT_STDOUT_RE=${nout_s}" "-DNOT_STDERR_RE=${nerr_s}"
      "-DWORKDIR=${T_WORKDIR}"
      -P ${VELTRA_RUN_CHECK})
  if(procs EQUAL 1)
    set(label run)
  else()
    set(label "run;mpi")
  endif()
  set_tests_properties(${NAME} PROPERTIES
    LABELS "${label};${T_LABELS}" PROCESSORS ${procs} TIMEOUT 300)
endfunction()

function(veltra_add_fatal_cases)
  cmake_parse_arguments(T "" "PREFIX;WORKDIR" "CASES;COMMAND;NOT_STDOUT" ${ARGN})
  list(LENGTH T_CASES n)
  math(EXPR last "${n} - 1")
  set(extra)
  if(T_WORKDIR)
    list(APPEND extra WORKDIR ${T_WORKDIR})
  endif()
  if(T_NOT_STDOUT)
    list(APPEND extra NOT_STDOUT ${T_NOT_STDOUT})
  endif()
  foreach(i RANGE 0 ${last} 3)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET T_CASES ${i} name)
    list(GET T_CASES ${j} np)
    list(GET T_CASES ${k} err)
    string(REPLACE "@CASE@" "${name}" cmd "${T_COMMAND}")
    veltra_add_run_test(${T_PREFIX}${name} COMMAND ${cmd} NPROCS ${np} EXIT 1
      STDERR "${err}" ${extra})
  endforeach()
endfunction()

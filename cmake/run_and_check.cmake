# Runs CMD and checks its exit code and output; see VeltraTesting.cmake.
# Lists arrive joined by <SEP>; <SEMI> in a regex is a semicolon.
string(REPLACE "<SEP>" ";" cmd "${CMD}")
file(MAKE_DIRECTORY "${WORKDIR}")
execute_process(COMMAND ${cmd}
  WORKING_DIRECTORY "${WORKDIR}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
  INPUT_FILE /dev/null)
set(failed "")
# When a process of the job aborts, MPICH's launcher now and then appends its
# own report of the bad termination to stdout. It is not the program's
# output, and the exit code still shows the abort: drop it, so that a check
# anchored at the end of stdout sees what the program printed.
if(NOT "${rc}" STREQUAL "0")
  string(REGEX REPLACE
    "\n=+\n=   BAD TERMINATION OF ONE OF YOUR APPLICATION PROCESSES\n.*$" ""
    out "${out}")
endif()
if(NOT "${rc}" STREQUAL "${EXPECT_EXIT}")
  string(APPEND failed "exit code ${rc}, expected ${EXPECT_EXIT}\n")
endif()

# Adds to failed a line for each regex of REGEXES (joined by <SEP>) that
# the text in the variable TEXT_VAR does not match (MODE "must") or matches
# (MODE "must_not"); STREAM names the text in those lines.
function(check_regexes STREAM TEXT_VAR REGEXES MODE)
  string(REPLACE "<SEP>" ";" list "${REGEXES}")
  set(text "${${TEXT_VAR}}")
  foreach(re IN LISTS list)
    string(REPLACE "<SEMI>" ";" re "${re}")
    if(text MATCHES "${re}")
      if(MODE STREQUAL "must_not")
        string(APPEND failed "${STREAM} matches forbidden: ${re}\n")
      endif()
    elseif(MODE STREQUAL "must")
      string(APPEND failed "${STREAM} does not match: ${re}\n")
    endif()
  endforeach()
  set(failed "${failed}" PARENT_SCOPE)
endfunction()
check_regexes(stdout out "${STDOUT_RE}" must)
check_regexes(stderr err "${STDERR_RE}" must)
check_regexes(stdout out "${NOT_STDOUT_RE}" must_not)
check_regexes(stderr err "${NOT_STDERR_RE}" must_not)
if(failed)
  message(FATAL_ERROR "command: ${cmd}\n${failed}--- stdout ---\n${out}\n--- stderr ---\n${err}")
endif()

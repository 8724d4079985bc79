# Checks that the tests of every production source can be found:
#   cmake -DROOT=<source> -P check_test_index.cmake
# A source <folder>/<stem>.cc needs a mirrored test, tests/<folder>/test_<stem>.cc
# or tests/<folder>/test_<stem>_<aspect>.cc (messaging/lib, zamutil/lib and
# dataparallel/lib mirror to tests/messaging, tests/zamutil and
# tests/dataparallel; a test file belongs to the source with the longest stem
# it names), or a line of tests/INDEX.md. Fails, listing them, on a source
# with neither, on a line for a source that is gone or has a mirrored test,
# and on a line that names a test file that does not exist.
# scripts/test_index.py writes the index; its rules are these.
set(roots messaging zamutil recordio xmlreader dataparallel kernels lib mainprogs)
set(index ${ROOT}/tests/INDEX.md)

# The tests/ folder that mirrors a source folder.
function(mirror_dir folder out)
  if(folder MATCHES "^([^/]+)/(lib|include)(/.*)?$" AND NOT CMAKE_MATCH_1 STREQUAL "lib")
    set(${out} "tests/${CMAKE_MATCH_1}${CMAKE_MATCH_3}" PARENT_SCOPE)
  else()
    set(${out} "tests/${folder}" PARENT_SCOPE)
  endif()
endfunction()

set(sources "")
foreach(root IN LISTS roots)
  file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${root}/*.cc)
  list(APPEND sources ${found})
endforeach()
list(SORT sources)

# The index: the source of each line and the test files it names.
set(indexed "")
set(bad "")
if(EXISTS ${index})
  file(STRINGS ${index} lines REGEX "^- `")
else()
  set(lines "")
  string(APPEND bad "tests/INDEX.md is missing\n")
endif()
foreach(line IN LISTS lines)
  string(REGEX MATCH "^- `([^`]+)`" _ "${line}")
  set(src "${CMAKE_MATCH_1}")
  list(APPEND indexed "${src}")
  if(NOT EXISTS ${ROOT}/${src})
    string(APPEND bad "${src}: indexed, but there is no such source\n")
  endif()
  string(REGEX MATCHALL "`tests/[^`]+`" named "${line}")
  foreach(t IN LISTS named)
    string(REPLACE "`" "" t "${t}")
    file(GLOB hits ${ROOT}/${t})
    if(NOT hits)
      string(APPEND bad "${src}: names ${t}, which does not exist\n")
    endif()
  endforeach()
endforeach()

foreach(src IN LISTS sources)
  get_filename_component(folder ${src} DIRECTORY)
  get_filename_component(stem ${src} NAME_WE)
  # The stems beside it, to find the owner of each test file.
  file(GLOB siblings RELATIVE ${ROOT}/${folder} ${ROOT}/${folder}/*.cc)
  mirror_dir(${folder} tests_dir)
  file(GLOB candidates RELATIVE ${ROOT}/${tests_dir} ${ROOT}/${tests_dir}/test_${stem}.cc
    ${ROOT}/${tests_dir}/test_${stem}_*.cc)
  set(mirrored FALSE)
  foreach(t IN LISTS candidates)
    string(REGEX REPLACE "^test_(.*)\\.cc$" "\\1" named "${t}")
    set(owner "")
    foreach(s IN LISTS siblings)
      string(REGEX REPLACE "\\.cc$" "" s "${s}")
      string(LENGTH "${s}" n)
      string(LENGTH "${owner}" best)
      string(FIND "${named}_" "${s}_" at)
      if(at EQUAL 0 AND n GREATER best)
        set(owner "${s}")
      endif()
    endforeach()
    if(owner STREQUAL stem)
      set(mirrored TRUE)
    endif()
  endforeach()
  list(FIND indexed "${src}" at)
  if(mirrored AND NOT at EQUAL -1)
    string(APPEND bad "${src}: has a mirrored test and an index line\n")
  elseif(NOT mirrored AND at EQUAL -1)
    string(APPEND bad "${src}: neither a test in ${tests_dir} nor a line in tests/INDEX.md\n")
  endif()
endforeach()

if(bad)
  message(FATAL_ERROR "the index of the tests is not true (python3 scripts/test_index.py "
    "rewrites tests/INDEX.md):\n${bad}")
endif()
list(LENGTH sources n)
list(LENGTH indexed m)
message("${n} sources: ${m} in tests/INDEX.md, the others with a mirrored test")

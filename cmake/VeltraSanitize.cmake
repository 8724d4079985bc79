# VELTRA_SANITIZE: a Debug build under AddressSanitizer (leak checks
# included) and UndefinedBehaviorSanitizer, in a build directory of its own
# (build-asan). Undefined behaviour ends the process, so a test that meets
# it fails instead of printing a line and passing.
#
# CTest runs every test of this build with ASAN_OPTIONS starting
# allocator_may_return_null=1 (options already in ASAN_OPTIONS follow and
# win), so that an allocation too large to be made fails the way the C and
# C++ libraries say (a null pointer, std::bad_alloc) and the program's own
# out-of-memory handling runs, as the tests of that handling expect, instead
# of the sanitizer ending the process. LSAN_OPTIONS likewise starts with
# the suppressions of cmake/lsan.supp: blocks that message passing
# allocates at start-up and frees only in its regular shut-down, which a
# process ending through the job's abort never reaches.
option(VELTRA_SANITIZE "Debug build with -fsanitize=address,undefined" OFF)
if(VELTRA_SANITIZE)
  set(CMAKE_BUILD_TYPE Debug CACHE STRING "Build type" FORCE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)

  set(_veltra_env ${CMAKE_BINARY_DIR}/VeltraSanitizeEnv.cmake)
  set(_veltra_lsan "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
  file(WRITE ${_veltra_env} "
function(veltra_prepend_options var options)
  if(DEFINED ENV{\${var}})
    set(ENV{\${var}} \"\${options}:\$ENV{\${var}}\")
  else()
    set(ENV{\${var}} \"\${options}\")
  endif()
endfunction()
veltra_prepend_options(ASAN_OPTIONS \"allocator_may_return_null=1\")
veltra_prepend_options(LSAN_OPTIONS \"${_veltra_lsan}\")
")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${_veltra_env})
endif()

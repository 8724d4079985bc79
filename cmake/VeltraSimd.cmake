# Site loops compiled for one SIMD instruction set in a source file of its
# own, chosen at run time by the code that holds them (the Wilson kernel,
# the clover term), beside a portable loop.
#
# veltra_simd_source(TARGET SET FILE PREFIX FLAGS...)
#   adds FILE (a path) to TARGET, compiled with FLAGS, when the processor
#   family is x86-64 and the compiler takes every flag; otherwise leaves it
#   out and defines <PREFIX>_NO_<SET> for TARGET, so that the code returns
#   no loops for that set.
include(CheckCXXCompilerFlag)
set(VELTRA_SIMD_X86 OFF)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(VELTRA_SIMD_X86 ON)
endif()

function(veltra_simd_source target set file prefix)
  set(ok ${VELTRA_SIMD_X86})
  foreach(flag IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "VELTRA_CXX${flag}" var)
    check_cxx_compiler_flag(${flag} ${var})
    if(NOT ${var})
      set(ok OFF)
    endif()
  endforeach()
  if(ok)
    target_sources(${target} PRIVATE ${file})
    set_source_files_properties(${file} PROPERTIES COMPILE_OPTIONS "${ARGN}")
  else()
    target_compile_definitions(${target} PRIVATE ${prefix}_NO_${set})
  endif()
endfunction()

# The asqtad hopping term beside the Wilson one on 16^4, on 1 and on 8
# processes (mpiexec -n 8 build/bench/bench_staggered).
if(TARGET veltra_lib)
  add_executable(bench_staggered ${CMAKE_CURRENT_LIST_DIR}/bench_staggered.cc)
  target_link_libraries(bench_staggered PRIVATE veltra_lib benchmark::benchmark)
endif()

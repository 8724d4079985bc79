# The building blocks of three-point functions beside the Wilson operator on
# a 12-column propagator, on 8^4 (mpiexec -n 4 build/bench/bench_threept).
if(TARGET veltra_lib)
  add_executable(bench_threept ${CMAKE_CURRENT_LIST_DIR}/bench_threept.cc)
  target_link_libraries(bench_threept PRIVATE veltra_lib benchmark::benchmark)
endif()

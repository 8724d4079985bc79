# The clover operators on 16^4, on 1 and on 8 processes
# (mpiexec -n 8 build/bench/bench_clover).
if(TARGET veltra_lib)
  add_executable(bench_clover ${CMAKE_CURRENT_LIST_DIR}/bench_clover.cc)
  target_link_libraries(bench_clover PRIVATE veltra_lib benchmark::benchmark)
endif()

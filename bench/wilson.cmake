# The Wilson hopping-term kernel and the even-odd Wilson operator on 16^4,
# on 1 and on 8 processes (mpiexec -n 8 build/bench/bench_wilson).
if(TARGET veltra_lib)
  add_executable(bench_wilson ${CMAKE_CURRENT_LIST_DIR}/bench_wilson.cc)
  target_link_libraries(bench_wilson PRIVATE veltra_lib benchmark::benchmark)
endif()

# The five-dimensional hopping term and the even-odd domain-wall operator
# beside the four-dimensional hopping term, on 16^4 x 8, on 1 and on 8
# processes (mpiexec -n 8 build/bench/bench_dwf).
if(TARGET veltra_lib)
  add_executable(bench_dwf ${CMAKE_CURRENT_LIST_DIR}/bench_dwf.cc)
  target_link_libraries(bench_dwf PRIVATE veltra_lib benchmark::benchmark)
endif()

# The conjugate-gradient solve of the even-odd clover and Wilson systems on
# 16^4, on 1 and on 8 processes (mpiexec -n 8 build/bench/bench_cg).
if(TARGET veltra_lib)
  add_executable(bench_cg ${CMAKE_CURRENT_LIST_DIR}/bench_cg.cc)
  target_link_libraries(bench_cg PRIVATE veltra_lib benchmark::benchmark)
endif()

# Gauge-file input and output: a 24^3 x 48 NERSC configuration written and
# read, MILC and YONT configurations read and a YONT one written, and the
# whole-field transfer of a LatticeColorMatrix; run on 1 and on several
# processes (mpiexec -n 4 build/bench/bench_gauge_io).
if(TARGET veltra_lib)
  add_executable(bench_gauge_io ${CMAKE_CURRENT_LIST_DIR}/bench_gauge_io.cc)
  target_link_libraries(bench_gauge_io PRIVATE veltra_lib benchmark::benchmark)
endif()

# Lattice record files: writing and reading a 24^3 x 48 propagator in each
# volume format, on as many processes as it is started on.
add_executable(bench_record_io ${CMAKE_CURRENT_LIST_DIR}/bench_record_io.cc)
target_link_libraries(bench_record_io PRIVATE zam benchmark::benchmark)

# The gauge and field utilities: reunitarisation and projections,
# exponentials, stout smearing, SU(2) subgroups, shifts, spin and colour
# transfers, tensors, momentum sums and the random starts. Site-local
# arithmetic runs on one process; everything that sums or shifts on 1 and 4.
set(GU ${CMAKE_CURRENT_LIST_DIR}/gauge)

veltra_add_gtest(test_gauge_reunit SOURCES ${GU}/test_reunit_taproj.cc
  LIBS veltra_lib NPROCS 1 4 MAIN zam)
veltra_add_gtest(test_gauge_expmat SOURCES ${GU}/test_expmat.cc
  LIBS veltra_lib NPROCS 1 MAIN zam)
veltra_add_gtest(test_gauge_stout_coeffs SOURCES ${GU}/test_stout_coeffs.cc
  LIBS veltra_lib NPROCS 1 MAIN zam)
veltra_add_gtest(test_gauge_stout_smear SOURCES ${GU}/test_stout_smear.cc
  LIBS veltra_lib NPROCS 1 4 MAIN zam)
veltra_add_gtest(test_gauge_su3proj SOURCES ${GU}/test_su3proj_shift.cc
  LIBS veltra_lib NPROCS 1 4 MAIN zam)
veltra_add_gtest(test_field_transfers SOURCES ${GU}/test_ferm_tensors.cc
  LIBS veltra_lib NPROCS 1 MAIN zam)
veltra_add_gtest(test_sftmom SOURCES ${GU}/test_sftmom.cc
  LIBS veltra_lib NPROCS 1 4 MAIN zam)
veltra_add_gtest(test_random_starts SOURCES ${GU}/test_random_starts.cc
  LIBS veltra_lib NPROCS 1 4 MAIN zam)

# Paths that end the job, each in a process of its own.
add_executable(gauge_probe ${GU}/probes/gauge_probe.cc)
target_link_libraries(gauge_probe PRIVATE veltra_lib)
set(GP $<TARGET_FILE:gauge_probe>)
set(FATAL "fatal error: +")

veltra_add_run_test(gauge_unitarity_violated COMMAND ${GP} --unitarity-bad NPROCS 4 EXIT 1
  STDERR "${FATAL}Unitarity violated\n" NOT_STDOUT "probe done")
veltra_add_run_test(gauge_unitarity_nan COMMAND ${GP} --unitarity-nan NPROCS 2 EXIT 1
  STDERR "${FATAL}Unitarity violated\n" NOT_STDOUT "probe done")
veltra_add_run_test(gauge_unitarity_good COMMAND ${GP} --unitarity-good NPROCS 2
  STDOUT "probe done\n" NOT_STDERR ".")
veltra_add_run_test(gauge_expmat_unknown COMMAND ${GP} --expmat-unknown NPROCS 1 EXIT 1
  STDERR "${FATAL}unknown option\n" NOT_STDOUT "probe done")
veltra_add_run_test(gauge_expsu3_violation COMMAND ${GP} --expsu3-violation NPROCS 2 EXIT 1
  STDERR "${FATAL}found some matrices violating unitarity\n" NOT_STDOUT "probe done")
veltra_add_run_test(gauge_su2extract_size COMMAND ${GP} --su2extract-size NPROCS 1 EXIT 1
  STDERR "^su2Extract: return result invalid size\n" NOT_STDOUT "probe done")
foreach(m 3 negative)
  veltra_add_run_test(gauge_su2_index_${m} COMMAND ${GP} --su2-index-${m} NPROCS 2 EXIT 1
    STDERR "${FATAL}Trouble with SU2 subgroup index\n" NOT_STDOUT "probe done")
endforeach()
veltra_add_run_test(gauge_tensor_anti COMMAND ${GP} --tensor-anti NPROCS 1 EXIT 1
  STDERR "^antiSymTensor3d: indices out of bounds: i,j,k=0 1 3\n" NOT_STDOUT "probe done")
veltra_add_run_test(gauge_tensor_sym COMMAND ${GP} --tensor-sym NPROCS 1 EXIT 1
  STDERR "^symTensor3d: indices out of bounds: i,j,k=-1 0 0\n" NOT_STDOUT "probe done")
veltra_add_run_test(gauge_tensor_e COMMAND ${GP} --tensor-e NPROCS 1 EXIT 1
  STDERR "^ETensor3d: indices out of bounds: alpha,j,k=2 0 0\n" NOT_STDOUT "probe done")
foreach(m origin mom-offset)
  veltra_add_run_test(gauge_sftmom_${m} COMMAND ${GP} --sftmom-${m} NPROCS 2 EXIT 1
    STDERR "${FATAL}SftMom: averaging not allowed with non-zero offset\n"
    NOT_STDOUT "probe done")
endforeach()

# The random starts give the same field on 1, 2 and 4 processes: the same
# checksum of the gathered field, the same plaquette to 1e-13 relative.
set(GP_DIR ${CMAKE_CURRENT_BINARY_DIR}/gauge_probe_runs)
file(MAKE_DIRECTORY ${GP_DIR})
foreach(kind hot weak)
  veltra_add_run_test(gauge_start_${kind}_np1 COMMAND ${GP} --start ${kind} --write ${kind}.ref
    NPROCS 1 WORKDIR ${GP_DIR} STDOUT "probe done\n")
  set_tests_properties(gauge_start_${kind}_np1 PROPERTIES FIXTURES_SETUP gauge_start_${kind})
  foreach(np 2 4)
    veltra_add_run_test(gauge_start_${kind}_np${np}
      COMMAND ${GP} --start ${kind} --compare ${kind}.ref
      NPROCS ${np} WORKDIR ${GP_DIR} STDOUT "match\nprobe done\n")
    set_tests_properties(gauge_start_${kind}_np${np} PROPERTIES FIXTURES_REQUIRED gauge_start_${kind})
  endforeach()
endforeach()

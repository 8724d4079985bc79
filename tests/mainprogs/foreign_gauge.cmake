# Runs of the veltra program that start from foreign gauge files: the field
# of permutation_gauge.h written by foreign_gauge as MILC and CP-PACS files
# (both byte orders, built byte by byte from the layouts) and as YONT and
# Kentucky files (the program's writers on 4 processes), each read on 1 and
# 4 processes. The output carries the exact plaquettes of the field and
# the Config_info of each format; file text (the MILC date, the YONT banner)
# arrives escaped and reads back as written.
if(NOT TARGET veltra)
  return()
endif()
add_executable(foreign_gauge ${CMAKE_CURRENT_LIST_DIR}/foreign_gauge.cc)
target_include_directories(foreign_gauge PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(foreign_gauge PRIVATE veltra_lib)

include(${CMAKE_CURRENT_LIST_DIR}/permutation_gauge.values)
set(FG_RUNS ${CMAKE_CURRENT_BINARY_DIR}/runs/foreign)
file(MAKE_DIRECTORY ${FG_RUNS})
set(CI /veltra/Config_info)
set(FG_DONE "Gauge field successfully read: time= [0-9.e+-]+ secs\nThere are 1 measurements \nDoing 1 measurements\n$")
set(CPPACS_REV "readCPPACS: magic number invalid\nTrying byte reversal\n")

# name; cfg_type; what the reader prints; checks of Config_info
set(FG_MILC_OUT "Global sums \\(sum29, sum31\\): 17 23\n")
set(FG_MILC_CHECKS --count "${CI}/file_xml/*" 0 --count "${CI}/gauge_xml/MILC/*" 2
  --eq ${CI}/gauge_xml/MILC/date "Thu <Jan> & 1" --eq ${CI}/gauge_xml/MILC/nrow "4 4 4 8")
set(FG_MILC_LE_OUT "${FG_MILC_OUT}Doing bytereversal on the links\\.\\.\\.\n")
set(FG_MILC_LE_CHECKS ${FG_MILC_CHECKS})
set(FG_CPPACS_OUT "Magic number: 19920410\n")
set(FG_CPPACS_CHECKS --count "${CI}/file_xml/*" 0 --count "${CI}/gauge_xml/*" 0)
set(FG_CPPACS_LE_OUT "${CPPACS_REV}Magic number: 19920410\nDoing bytereversal on the links\\.\\.\\.\n")
set(FG_CPPACS_LE_CHECKS ${FG_CPPACS_CHECKS})
set(FG_YONT_OUT "")
set(FG_YONT_CHECKS --count "${CI}/file_xml/*" 0 --count "${CI}/gauge_xml/yont/*" 30
  --eq ${CI}/gauge_xml/yont/cfg_version 7 --eq ${CI}/gauge_xml/yont/banner "<veltra> & co"
  --eq ${CI}/gauge_xml/yont/date "01 Jan 70 00:00:00 UTC" --eq ${CI}/gauge_xml/yont/nrow "4 4 4 8")
set(FG_KYU_OUT "")
set(FG_KYU_CHECKS --eq ${CI}/file_xml/gauge/id 0 --count "${CI}/gauge_xml/*" 1
  --count ${CI}/gauge_xml/kentucky 1)

foreach(fmt MILC MILC_LE CPPACS CPPACS_LE YONT KYU)
  string(REGEX REPLACE "_LE$" "" type ${fmt})
  string(TOLOWER ${fmt} name)
  # The Kentucky file's name holds characters that XML escapes: the input's
  # copy in the output gives it back as written.
  set(file ${name}.cfg)
  set(FOREIGN_FILE ${name}.cfg)
  if(fmt STREQUAL "KYU")
    set(file "kyu&<co>.cfg")
    set(FOREIGN_FILE "kyu&amp;&lt;co&gt;.cfg")
    set(FG_KYU_CHECKS ${FG_KYU_CHECKS} --eq /veltra/Input/veltra/Cfg/cfg_file "kyu&<co>.cfg")
  endif()
  veltra_add_run_test(foreign_write_${name}
    COMMAND $<TARGET_FILE:foreign_gauge> ${file} ${fmt} NPROCS 4
    WORKDIR ${FG_RUNS} STDOUT "\nwrote [^\n]*\\.cfg\n$" NOT_STDERR ".")
  set_tests_properties(foreign_write_${name} PROPERTIES FIXTURES_SETUP foreign_file_${name})
  set(FOREIGN_TYPE ${type})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/inputs/foreign_gauge.ini.xml
    ${FG_RUNS}/${name}.ini.xml @ONLY)
  foreach(np 1 4)
    veltra_add_run_test(veltra_foreign_${name}_np${np}
      COMMAND $<TARGET_FILE:veltra> -i ${name}.ini.xml -o ${name}_np${np}.out.xml
      NPROCS ${np} WORKDIR ${FG_RUNS}
      STDOUT "Attempt to read gauge field\n${FG_${fmt}_OUT}${FG_DONE}" NOT_STDERR ".")
    set_tests_properties(veltra_foreign_${name}_np${np} PROPERTIES
      FIXTURES_REQUIRED foreign_file_${name} FIXTURES_SETUP foreign_run_${name}_np${np})
    add_test(NAME veltra_foreign_${name}_output_np${np}
      COMMAND $<TARGET_FILE:xml_check> ${name}_np${np}.out.xml ${PERMUTATION_GAUGE_VALUES}
        --eq /veltra/Input/veltra/Cfg/cfg_type ${type} ${FG_${fmt}_CHECKS}
      WORKING_DIRECTORY ${FG_RUNS})
    set_tests_properties(veltra_foreign_${name}_output_np${np} PROPERTIES
      FIXTURES_REQUIRED foreign_run_${name}_np${np} LABELS run TIMEOUT 60)
  endforeach()
endforeach()

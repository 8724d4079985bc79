# Byte order of binary files and the CRC-32 live in their own small
# library, zamutil, so that the record layer below ZAM can use them too.
add_library(zamutil STATIC
  ${CMAKE_CURRENT_LIST_DIR}/zam_byteorder.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_crc32.cc)
target_include_directories(zamutil PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../include)
target_link_libraries(zamutil PUBLIC kiv)

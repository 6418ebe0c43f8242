# Builds one layer probe: EXPECT "fails" wants the compiler to find no HEADER, "builds" wants
# it to compile. Usage: cmake -DBUILD=DIR -DTARGET=NAME -DHEADER=H -DEXPECT=fails|builds -P
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${TARGET}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REPLACE "." "\\." pattern "${HEADER}")
if(EXPECT STREQUAL "fails")
  if(status EQUAL 0)
    message(FATAL_ERROR "${TARGET} compiled: its part sees ${HEADER}, of a part above it")
  endif()
  if(NOT output MATCHES "${pattern}: No such file")
    message(FATAL_ERROR "${TARGET} failed, but not for want of ${HEADER}:\n${output}")
  endif()
elseif(NOT status EQUAL 0)
  message(FATAL_ERROR "${TARGET} should compile, and does not:\n${output}")
endif()

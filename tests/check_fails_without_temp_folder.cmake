# Runs a test binary with TMPDIR naming a folder that does not exist: it must fail, not crash, and
# say that the temporary folder is the cause.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${MISSING} ${BINARY} ${ARGS}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "${BINARY} passed without a temporary folder")
endif()
if(NOT status EQUAL 1)
  message(FATAL_ERROR "${BINARY} ended with '${status}' instead of failing:\n${out}${err}")
endif()
string(FIND "${out}${err}" "TMPDIR=${MISSING}" named)
if(named EQUAL -1)
  message(FATAL_ERROR "${BINARY} did not name TMPDIR:\n${out}${err}")
endif()

# Plays the fixed sessions of several users through the private server that scripts/test
# starts (TQ5_TEST_SERVER and TQ5_TEST_SERVER_DATA); without one it says so and the
# test counts as skipped.
if("$ENV{TQ5_TEST_SERVER}" STREQUAL "" OR "$ENV{TQ5_TEST_SERVER_DATA}" STREQUAL "")
  message("no test server (scripts/firebird-server start; see scripts/test)")
  return()
endif()
execute_process(COMMAND ${SIMULATE} --sessions ${SESSIONS} --jobs 4 --quiet --out ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tq5-simulate --sessions ${SESSIONS} exited with ${rc}")
endif()

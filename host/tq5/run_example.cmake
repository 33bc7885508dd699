# Runs `tq5 run SCRIPT` against a demo database that it creates afresh in WORK; with
# PIPE set, the script is fed through a pipe to `tq5 run -` instead.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{TQ5_DB} ${WORK}/demo.fdb)
# ROOT: the folder the script runs in (the repository's, where the README runs them).
if(NOT ROOT)
  set(ROOT ${CMAKE_CURRENT_BINARY_DIR})
endif()
if(PIPE)
  execute_process(COMMAND cat ${SCRIPT} COMMAND ${TQ5} run - WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc)
else()
  execute_process(COMMAND ${TQ5} run ${SCRIPT} WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc)
endif()
file(REMOVE_RECURSE ${WORK})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tq5 run ${SCRIPT} exited with ${rc}")
endif()

# Runs one fuzz target for RUNS inputs from the seeds in SEEDS, writing what it
# finds into a fresh CORPUS folder; fails when the target crashes or leaks.
file(REMOVE_RECURSE ${CORPUS})
file(MAKE_DIRECTORY ${CORPUS})
execute_process(COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -timeout=20 -max_len=100000 -print_final_stats=1
                        ${CORPUS} ${SEEDS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result})")
endif()

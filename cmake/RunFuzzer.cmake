# Runs one fuzz target under CTest on a throwaway copy of its seed folders:
# the seeds stay as they are, and a run does not start from what earlier runs
# added, so that it repeats. Crash inputs are kept in ARTIFACTS. The target
# runs with a temporary folder of its own, which it must leave empty.
#   cmake -DFUZZER=<program> -DCORPUS=<folder> -DARTIFACTS=<folder>
#         -DSEEDS=<folder|...> -DOPTIONS=<libFuzzer flag|...> -P RunFuzzer.cmake
string(REPLACE "|" ";" SEEDS "${SEEDS}")
string(REPLACE "|" ";" OPTIONS "${OPTIONS}")
set(temporary ${CORPUS}.tmp)
file(REMOVE_RECURSE ${CORPUS} ${temporary})
file(MAKE_DIRECTORY ${CORPUS} ${ARTIFACTS} ${temporary})
set(index 0)
foreach(dir ${SEEDS})
  # A folder per seed folder: files of the same name in two of them both stay.
  file(COPY ${dir}/ DESTINATION ${CORPUS}/seeds${index})
  math(EXPR index "${index} + 1")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${temporary} ${FUZZER} ${OPTIONS} -artifact_prefix=${ARTIFACTS}/
                        ${CORPUS} RESULT_VARIABLE result)
file(GLOB left ${temporary}/*)
file(REMOVE_RECURSE ${CORPUS} ${temporary})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); its input is in ${ARTIFACTS}")
endif()
if(left)
  message(FATAL_ERROR "${FUZZER} left files in its temporary folder: ${left}")
endif()

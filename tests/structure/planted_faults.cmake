# What the tests that plant faults in a copy of the tree share: the check RULES run on the copy
# at tree, and the verdict on each fault, gathered in failures.

# Runs the check on the copy; result: 0 when it passed, and its message.
function(run_check result message)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${RULES}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${message} "${out}${err}" PARENT_SCOPE)
endfunction()

# The check's result on the fault name: with expected, it must have failed with a line that
# holds it; without, it must have passed.
function(judge name code message expected)
  if(expected)
    string(FIND "${message}" "${expected}" found)
    if(code EQUAL 0 OR found LESS 0)
      list(APPEND failures "${name}: not rejected with \"${expected}\"; the check said:\n${message}")
    endif()
  elseif(NOT code EQUAL 0)
    list(APPEND failures "${name}: rejected, but the check allows it:\n${message}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Before any fault: the check must pass on the copy as it stands.
function(require_pass_as_it_stands)
  run_check(code message)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "The check fails on the tree as it stands:\n${message}")
  endif()
endfunction()

# Installs the build into PREFIX, then builds and runs the project in SOURCE against it: its
# program PROGRAM (default consumer), with the library DRIVER preloaded and QX_DRIVE set to
# DRIVE when given.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${PREFIX} ${PREFIX}-build)
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX})
set(args -S ${SOURCE} -B ${PREFIX}-build -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${PREFIX}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Debug)
if(LAUNCHER)
  list(APPEND args -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
if(FLAGS)
  list(APPEND args "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
endif()
run(${CMAKE_COMMAND} ${args})
run(${CMAKE_COMMAND} --build ${PREFIX}-build)
# The program finds the installed libraries through the paths CMake links it with.
if(PROGRAM)
  run(${CMAKE_COMMAND} -E env LD_PRELOAD=${DRIVER} ASAN_OPTIONS=verify_asan_link_order=0
      QX_DRIVE=${DRIVE} PM_VIRTUAL_CLOCK=1
      PM_PROFILE=${PREFIX}-build/user.ini XDG_DATA_HOME=${PREFIX}-build/data
      ${PREFIX}-build/${PROGRAM})
  return()
endif()
run(${PREFIX}-build/consumer)
if(NOT out STREQUAL "Größe\n")
  message(FATAL_ERROR "unexpected output of the consumer: '${out}'")
endif()

# Runs the generator where EGL finds no driver: it must stop with its message
# and write nothing, rather than leave a library without part thumbnails.
# -D GENERATOR=<program> -D FOLDER=<folder to write into>
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${CMAKE_COMMAND} -E env __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json ${GENERATOR} ${FOLDER}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "the generator succeeded without a GL context")
endif()
if(NOT errors MATCHES "cannot make an off-screen GL context")
  message(FATAL_ERROR "the generator did not say why it stopped: ${errors}")
endif()
if(EXISTS ${FOLDER})
  message(FATAL_ERROR "the generator wrote into ${FOLDER} without a GL context")
endif()

# One static library per folder: every .cpp beside the CMakeLists, subfolders
# other than tests/ and dialogs/ included; tests/*Test.cpp make one test program.
function(orv_library target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  if(NOT sources)
    # A folder whose first sources are still to come.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY VESSARO_LIBRARIES ${target})
endfunction()

function(orv_tests library)
  if(NOT VESSARO_TESTS)
    return()
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  set(target ${library}_tests)
  add_executable(${target} ${test_sources} ${PROJECT_SOURCE_DIR}/cmake/TestEnvironment.cpp)
  target_link_libraries(${target} PRIVATE ${library} GTest::gtest GTest::gtest_main ${ARGN})
  target_compile_definitions(${target} PRIVATE
    ORV_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "TZ=Asia/Tokyo")
endfunction()

# The .cpp files below the current folder, as paths relative to it, sorted.
function(orv_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(SORT sources)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# One static library per folder: every .cpp below the CMakeLists except those
# in tests/ folders (the tests) and in dialogs/ folders, which make a second
# library <target>_dialogs on top of the engine, so that the engine builds and
# tests without a window system. EXCLUDE names sources that another target
# of the folder builds.
function(orv_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  orv_sources(all)
  set(sources ${all})
  list(FILTER sources EXCLUDE REGEX "(^|/)(tests|dialogs)/")
  if(ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${ARG_EXCLUDE})
  endif()
  set(dialog_sources ${all})
  list(FILTER dialog_sources INCLUDE REGEX "(^|/)dialogs/")
  list(FILTER dialog_sources EXCLUDE REGEX "(^|/)tests/")
  if(NOT sources)
    # A folder whose first sources are still to come.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
  else()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY VESSARO_LIBRARIES ${target})
  endif()
  if(dialog_sources)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    add_library(${target}_dialogs STATIC ${dialog_sources})
    set_target_properties(${target}_dialogs PROPERTIES AUTOMOC ON)
    target_link_libraries(${target}_dialogs PUBLIC ${target} Qt6::Widgets)
    set_property(GLOBAL APPEND PROPERTY VESSARO_LIBRARIES ${target}_dialogs)
  endif()
endfunction()

# One test program from a list of test sources; each source sees the data
# folder of its own tests/ folder as ORV_TEST_DATA.
function(orv_test_program target sources)
  add_executable(${target} ${sources} ${PROJECT_SOURCE_DIR}/cmake/TestEnvironment.cpp)
  target_link_libraries(${target} PRIVATE ${ARGN} orv_testing GTest::gtest GTest::gtest_main)
  foreach(source ${sources})
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR}/${source} DIRECTORY)
    set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS ORV_TEST_DATA="${folder}/data")
  endforeach()
  # *Screenshot* tests need a real screen: orv_dialog_test_program runs them.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    TEST_FILTER "-*Screenshot*"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "TZ=Asia/Tokyo;QT_QPA_PLATFORM=offscreen")
endfunction()

# Gives a dialog test program its application object and one CTest entry
# that runs its *Screenshot* tests in real windows under xvfb-run; they save
# their pictures under <build>/screenshots/.
function(orv_dialog_test_program target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/DialogTestEnvironment.cpp)
  target_compile_definitions(${target} PRIVATE ORV_SCREENSHOT_DIR="${PROJECT_BINARY_DIR}/screenshots")
  find_program(XVFB_RUN xvfb-run REQUIRED)
  add_test(NAME ${target}_screenshots
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${target}> --gtest_filter=*Screenshot*
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # The X11 platform's system libraries keep some memory until exit.
  set_tests_properties(${target}_screenshots PROPERTIES ENVIRONMENT
    "TZ=Asia/Tokyo;QT_QPA_PLATFORM=xcb;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan-qt.supp:print_suppressions=0")
endfunction()

# The tests of a library: every tests/*.cpp below its folder. Engine tests make
# <library>_tests; tests below dialogs/ folders make <library>_dialogs_tests,
# linked with the dialogs.
function(orv_tests library)
  if(NOT VESSARO_TESTS)
    return()
  endif()
  orv_sources(all)
  set(tests ${all})
  list(FILTER tests INCLUDE REGEX "(^|/)tests/[^/]+\\.cpp$")
  set(dialog_tests ${tests})
  list(FILTER dialog_tests INCLUDE REGEX "(^|/)dialogs/")
  list(FILTER tests EXCLUDE REGEX "(^|/)dialogs/")
  if(tests)
    orv_test_program(${library}_tests "${tests}" ${library} ${ARGN})
  endif()
  if(dialog_tests)
    orv_test_program(${library}_dialogs_tests "${dialog_tests}" ${library}_dialogs ${ARGN})
    set_target_properties(${library}_dialogs_tests PROPERTIES AUTOMOC ON)
    orv_dialog_test_program(${library}_dialogs_tests)
  endif()
endfunction()

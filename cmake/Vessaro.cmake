# The source tree's root, for the browser build too, which includes this file
# from a project of its own.
get_filename_component(VESSARO_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# The .cpp files below the current folder, as paths relative to it, sorted.
function(orv_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(SORT sources)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The Qt headers that the dialog tests include, precompiled with GoogleTest's
# (the dialog sources themselves gained nothing from a precompiled header).
# The grouped files of a unity build compile faster without them: the
# project's headers outweigh GoogleTest's, and loading the header costs more
# than it saves.
set(VESSARO_QT_PCH <QApplication> <QDialog> <QWidget> <QImage> <QString>)

# The sources of each target compile several to a file (unity build): the
# targets have many small sources whose headers take most of their time.
# scripts/unity-batches.py groups them so that no source sees a name another
# one defines or includes (see there); the build checks each group again when
# its sources change, fails when they clash, and then groups anew. A source
# with the property SKIP_UNITY_BUILD_INCLUSION compiles alone.
option(VESSARO_UNITY "Compile the sources of each target several to a file" ON)
# Of 8, 12 and 16, sixteen sources a file built the test tree cold with the
# fewest compiles and the least CPU time.
set(VESSARO_UNITY_BATCH 16 CACHE STRING "Most sources compiled in one file under VESSARO_UNITY")

# The sources to give target in place of sources (relative to the current
# folder): the grouped files, and the sources themselves as headers. With
# TEST_DATA each source sees the data folder of its own folder as
# ORV_TEST_DATA.
function(orv_unity_sources out target sources)
  cmake_parse_arguments(ARG "TEST_DATA" "" "" ${ARGN})
  if(NOT VESSARO_UNITY)
    set(${out} ${sources} PARENT_SCOPE)
    return()
  endif()
  set(script ${VESSARO_SOURCE_ROOT}/scripts/unity-batches.py)
  set(unity_dir ${CMAKE_CURRENT_BINARY_DIR}/unity)
  set(options --root ${VESSARO_SOURCE_ROOT})
  if(ARG_TEST_DATA)
    list(APPEND options --test-data)
  endif()
  set(paths)
  foreach(source ${sources})
    get_filename_component(path ${source} ABSOLUTE)
    list(APPEND paths ${path})
    get_source_file_property(alone ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(alone)
      list(APPEND options --alone=${path})
    endif()
  endforeach()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${script} plan ${options} --out ${unity_dir} --prefix ${target}
                          --batch ${VESSARO_UNITY_BATCH} ${paths}
                  OUTPUT_VARIABLE plan RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Grouping the sources of ${target} failed")
  endif()
  # The build asks for a new grouping by touching this file.
  set(stamp ${unity_dir}/regroup.stamp)
  if(NOT EXISTS ${stamp})
    file(TOUCH ${stamp})
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${stamp})
  string(REPLACE "\n" ";" plan "${plan}")
  set(result)
  set(files)
  set(grouped)
  foreach(line ${plan})
    string(REPLACE " " ";" line "${line}")
    list(GET line 0 file)
    list(GET line 1 path)
    list(APPEND result ${path})
    if(NOT file STREQUAL "alone")
      list(APPEND files ${file})
      list(APPEND grouped ${path})
    endif()
  endforeach()
  if(files)
    list(REMOVE_DUPLICATES files)
    set_source_files_properties(${grouped} PROPERTIES HEADER_FILE_ONLY ON)
    set_source_files_properties(${files} PROPERTIES SKIP_AUTOGEN ON)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC takes the included sources for headers, whose classes should not
      # use the unnamed namespace; in a source they may.
      set_source_files_properties(${files} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
    endif()
    # One check for all the files of the target, when any source in them or
    # any header they include changes.
    add_custom_command(OUTPUT ${files}
      COMMAND ${Python3_EXECUTABLE} ${script} check ${options} --plan ${unity_dir}/${target}.plan
              --depfile ${unity_dir}/${target}.d
      DEPENDS ${script} ${unity_dir}/${target}.plan ${grouped} DEPFILE ${unity_dir}/${target}.d
      COMMENT "Checking the grouped sources of ${target}")
    # A custom command waits for all the libraries of the targets that use
    # it, unless one of them has none: this target lets the files be written
    # while those libraries build.
    add_custom_target(${target}_unity DEPENDS ${files})
    list(APPEND result ${files})
  endif()
  set(${out} ${result} PARENT_SCOPE)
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
    orv_unity_sources(sources ${target} "${sources}")
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY VESSARO_LIBRARIES ${target})
  endif()
  if(dialog_sources)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    orv_unity_sources(dialog_sources ${target}_dialogs "${dialog_sources}")
    add_library(${target}_dialogs STATIC ${dialog_sources})
    set_target_properties(${target}_dialogs PROPERTIES AUTOMOC ON)
    target_link_libraries(${target}_dialogs PUBLIC ${target} Qt6::Widgets)
    set_property(GLOBAL APPEND PROPERTY VESSARO_LIBRARIES ${target}_dialogs)
  endif()
endfunction()

# A test macro's value naming a file or folder of the source or build tree by
# its path there: a call that finds it at run time (testing/TreePaths.h), so
# that the test sources compile alike in every checkout and fresh clones share
# the compiler cache. The path may be a generator expression.
function(orv_in_source_tree out path)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
  set(${out} "::tree_paths::InSource(\"${relative}\")" PARENT_SCOPE)
endfunction()
function(orv_in_build_tree out path)
  set(${out} "::tree_paths::InBuild(\"$<PATH:RELATIVE_PATH,${path},${PROJECT_BINARY_DIR}>\")" PARENT_SCOPE)
endfunction()

# The test programs run whole, each in this many pieces (GoogleTest shards),
# rather than one process per test case.
set(VESSARO_TEST_SHARDS 4 CACHE STRING "Pieces each test program runs in under `make test`")

# One test program from a list of test sources; each source sees the data
# folder of its own tests/ folder as ORV_TEST_DATA. CTest runs it in
# VESSARO_TEST_SHARDS pieces labelled `program` (what `make test` and `make
# check` run) and knows each test case as well, labelled `case`, so that
# `ctest -L case -R <pattern>` runs single cases.
function(orv_test_program target sources)
  orv_unity_sources(compiled ${target} "${sources}" TEST_DATA)
  add_executable(${target} ${compiled})
  target_link_libraries(${target} PRIVATE orv_test_environment ${ARGN} orv_testing GTest::gtest GTest::gtest_main)
  # Seen first by every source: the calls that the folder macros make.
  target_compile_options(${target} PRIVATE -include testing/TreePaths.h)
  # The fuzz targets need the edge counters in the libraries they drive, not
  # in the tests' own code, which compiles a tenth faster without them.
  if(VESSARO_FUZZ_TARGETS)
    target_compile_options(${target} PRIVATE -fno-sanitize-coverage=inline-8bit-counters,pc-table)
  endif()
  # GoogleTest's headers are the bulk of every test source compiled alone.
  if(NOT VESSARO_UNITY)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <string> <vector> <memory> <filesystem>)
  endif()
  foreach(source ${sources})
    get_source_file_property(grouped ${source} HEADER_FILE_ONLY)
    if(NOT grouped)
      get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR}/${source} DIRECTORY)
      orv_in_source_tree(data ${folder}/data)
      set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS ORV_TEST_DATA=${data})
    endif()
  endforeach()
  set(environment "TZ=Asia/Tokyo;QT_QPA_PLATFORM=offscreen")
  # *Screenshot* tests need a real screen: orv_dialog_test_program runs them.
  set(filter "-*Screenshot*")
  math(EXPR last "${VESSARO_TEST_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${target}/${shard} COMMAND ${target} --gtest_filter=${filter} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${target}/${shard} PROPERTIES LABELS "program;${target}" ENVIRONMENT
      "${environment};GTEST_TOTAL_SHARDS=${VESSARO_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
  # Listing the cases starts the program under the sanitizers, which takes
  # longer than CMake's default 5 s on a busy machine.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    TEST_FILTER "${filter}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS case ENVIRONMENT "${environment}")
  # CTest lists the cases of every test program, one program after the
  # other, before it runs any test; `make test` and `make check` run whole
  # programs only and skip the listing with VESSARO_LIST_CASES=0.
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  list(POP_BACK includes listing)
  set(cases ${CMAKE_CURRENT_BINARY_DIR}/${target}_cases.cmake)
  file(WRITE ${cases} "if(NOT \"\$ENV{VESSARO_LIST_CASES}\" STREQUAL \"0\")\n  include(\"${listing}\")\nendif()\n")
  set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES ${includes} ${cases})
endfunction()

# Gives a dialog test program its application object and CTest entries that
# run its *Screenshot* tests in real windows under xvfb-run; they save their
# pictures under <build>/screenshots/. SHARDS splits a long run into pieces
# that CTest runs side by side (each under its own X server). ALONE names
# GoogleTest filters (a test, or tests joined by ':' that one process should
# run together) that each get an entry of their own, left out of the shards:
# the long whole-program tests, which CTest then starts first and spreads
# over the cores rather than leaving two of them in one shard at the end.
function(orv_dialog_test_program target)
  cmake_parse_arguments(arg "" "SHARDS" "ALONE" ${ARGN})
  if(NOT arg_SHARDS)
    set(arg_SHARDS 1)
  endif()
  target_link_libraries(${target} PRIVATE orv_dialog_test_environment)
  orv_in_build_tree(screenshots ${PROJECT_BINARY_DIR}/screenshots)
  target_compile_definitions(${target} PRIVATE ORV_SCREENSHOT_DIR=${screenshots})
  if(NOT VESSARO_UNITY)
    target_precompile_headers(${target} PRIVATE ${VESSARO_QT_PCH})
  endif()
  # Only these tests open windows on a screen: the rest of the tree builds
  # and tests without xvfb-run, and these fail saying it is missing.
  find_program(XVFB_RUN xvfb-run)
  # The X11 platform's system libraries keep some memory until exit.
  set(environment "TZ=Asia/Tokyo;QT_QPA_PLATFORM=xcb;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan-qt.supp:print_suppressions=0")
  # Each entry: its name, its filter, its shard (none for a test run alone)
  # and its cost; the tests run alone first.
  set(entries)
  set(excluded)
  set(alone)
  foreach(filter ${arg_ALONE})
    string(REGEX REPLACE "[:*]+" "_" part "${filter}")
    string(REGEX REPLACE "[._]+$" "" part "${part}")
    list(APPEND entries "${target}_screenshots/${part}|${filter}|-|2000")
    list(APPEND alone "${target}_screenshots/${part}")
    string(APPEND excluded ":${filter}")
  endforeach()
  set(rest "*Screenshot*")
  if(excluded)
    string(SUBSTRING "${excluded}" 1 -1 excluded)
    set(rest "*Screenshot*-${excluded}")
  endif()
  math(EXPR last "${arg_SHARDS} - 1")
  foreach(shard RANGE ${last})
    if(arg_SHARDS GREATER 1)
      list(APPEND entries "${target}_screenshots/${shard}|${rest}|${shard}|1000")
    else()
      list(APPEND entries "${target}_screenshots|${rest}|-|1000")
    endif()
  endforeach()
  foreach(entry ${entries})
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 name)
    list(GET entry 1 filter)
    list(GET entry 2 shard)
    list(GET entry 3 cost)
    set(entry_environment "${environment}")
    if(NOT shard STREQUAL "-")
      set(entry_environment "${environment};GTEST_TOTAL_SHARDS=${arg_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endif()
    if(XVFB_RUN)
      set(command ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${target}> --gtest_filter=${filter})
    else()
      set(command ${CMAKE_COMMAND} -E echo "xvfb-run is missing: install xvfb to run these screenshot tests")
    endif()
    add_test(NAME ${name} COMMAND ${command} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    if(NOT XVFB_RUN)
      set_tests_properties(${name} PROPERTIES WILL_FAIL ON)
    endif()
    # The whole-program runs are the longest entries: started first, they do
    # not become the tail of a parallel run.
    set_tests_properties(${name} PROPERTIES LABELS "program;${target}" COST ${cost} ENVIRONMENT "${entry_environment}")
    # An ALONE filter that names no test would run nothing and pass.
    if(name IN_LIST alone)
      set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests from")
    endif()
  endforeach()
endfunction()

# The tests of a library: every tests/*.cpp below its folder. Engine tests make
# <library>_tests; tests below dialogs/ folders make <library>_dialogs_tests,
# linked with the dialogs. EXCLUDE names tests that another test program of
# the folder builds.
function(orv_tests library)
  if(NOT VESSARO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  orv_sources(all)
  set(tests ${all})
  list(FILTER tests INCLUDE REGEX "(^|/)tests/[^/]+\\.cpp$")
  if(ARG_EXCLUDE)
    list(REMOVE_ITEM tests ${ARG_EXCLUDE})
  endif()
  set(dialog_tests ${tests})
  list(FILTER dialog_tests INCLUDE REGEX "(^|/)dialogs/")
  list(FILTER tests EXCLUDE REGEX "(^|/)dialogs/")
  if(tests)
    orv_test_program(${library}_tests "${tests}" ${library} ${ARG_UNPARSED_ARGUMENTS})
  endif()
  if(dialog_tests)
    orv_test_program(${library}_dialogs_tests "${dialog_tests}" ${library}_dialogs ${ARG_UNPARSED_ARGUMENTS})
    set_target_properties(${library}_dialogs_tests PROPERTIES AUTOMOC ON)
    orv_dialog_test_program(${library}_dialogs_tests)
  endif()
endfunction()

# The libraries a program source uses: the library of each header it
# includes (the dialogs library for a header below a dialogs/ folder),
# following the includes of headers outside the libraries (bench/, fuzz/,
# testing/). Further arguments are sources of the libraries that the program
# compiles itself: the header beside each counts as the program's own, and
# the source's includes count as the program's. Call it after every library
# is defined.
function(orv_libraries_used out source)
  set(own_headers)
  foreach(own ${ARGN})
    file(RELATIVE_PATH header ${PROJECT_SOURCE_DIR} ${own})
    string(REGEX REPLACE "\\.cpp$" ".h" header "${header}")
    list(APPEND own_headers ${header})
  endforeach()
  get_property(libraries GLOBAL PROPERTY VESSARO_LIBRARIES)
  set(folders)
  foreach(library ${libraries})
    if(NOT library MATCHES "_(dialogs|qt)$")
      get_target_property(folder ${library} SOURCE_DIR)
      file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
      list(APPEND folders "${folder}/=${library}")
    endif()
  endforeach()
  set(used)
  set(todo ${source} ${ARGN})
  set(seen)
  while(todo)
    list(POP_FRONT todo file)
    list(APPEND seen ${file})
    get_filename_component(here ${file} DIRECTORY)
    file(STRINGS ${file} includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      if(header IN_LIST own_headers)
        continue()
      endif()
      set(best "")
      set(best_length 0)
      foreach(entry ${folders})
        string(REGEX REPLACE "=.*" "" folder "${entry}")
        string(LENGTH "${folder}" length)
        string(FIND "${header}" "${folder}" at)
        if(at EQUAL 0 AND length GREATER best_length)
          string(REGEX REPLACE ".*=" "" best "${entry}")
          set(best_length ${length})
        endif()
      endforeach()
      if(best)
        if(header MATCHES "(^|/)dialogs/" AND TARGET ${best}_dialogs)
          set(best ${best}_dialogs)
        endif()
        list(APPEND used ${best})
      else()
        # A helper header outside the libraries: its own includes count.
        foreach(candidate ${PROJECT_SOURCE_DIR}/${header} ${here}/${header})
          if(EXISTS ${candidate} AND NOT candidate IN_LIST seen AND NOT candidate IN_LIST todo)
            list(APPEND todo ${candidate})
            break()
          endif()
        endforeach()
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES used)
  set(${out} ${used} PARENT_SCOPE)
endfunction()

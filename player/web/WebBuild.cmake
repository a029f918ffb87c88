# Drives the browser build of the viewer (player/web/CMakeLists.txt) from the
# main build when emscripten is installed: a configure of its own with emcmake
# in ${VESSARO_WEB_DIR}, rebuilt with every build so that source changes reach it.
# The desktop picture the browser's canvas is compared with, drawn off screen
# through the same scene view; also the desktop side of the frame benchmark.
if(VESSARO_TESTS OR VESSARO_BENCH)
  add_executable(kvvshot ${CMAKE_CURRENT_LIST_DIR}/tests/KvvShotMain.cpp ${CMAKE_CURRENT_LIST_DIR}/SceneView.cpp)
  target_link_libraries(kvvshot PRIVATE orv_player_core)
endif()

# The page control's files in the generated library's page files folder
# (player/desktop/page/InstalledPageFiles.h), which the page writer copies
# beside each page it writes and the installer copies with the library: the
# page template and the loader script here, the viewer's module after the
# browser build below.
set(VESSARO_PAGE_FILES_DIR "${VESSARO_LIBRARY_DIR}/WebPlayer")
# The user guide goes with them: the link of the page's property dialog opens it.
add_custom_target(
  orv_page_files ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VESSARO_PAGE_FILES_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/page-template.htm
          ${CMAKE_CURRENT_LIST_DIR}/vessaro-player.js ${PROJECT_SOURCE_DIR}/installer/guide/Vessaro.html
          ${VESSARO_PAGE_FILES_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/installer/guide/VessaroGuide
          ${VESSARO_PAGE_FILES_DIR}/VessaroGuide
  COMMENT "Copying the page control's files into the library")

find_program(VESSARO_EMCMAKE emcmake)
set(VESSARO_WEB_DIR "${CMAKE_BINARY_DIR}/web")
if(NOT VESSARO_EMCMAKE OR VESSARO_FUZZ)
  message(STATUS "emscripten not found: no browser build of the viewer")
  return()
endif()

include(ExternalProject)
# Debian's emscripten finds its node modules only through NODE_PATH. Its
# drivers start the interpreter they are given in EMSDK_PYTHON, else the
# python3 on the path: the system's, as for the other scripts, since a
# version manager's shim there costs about two seconds of CPU per compile.
set(web_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=${Python3_EXECUTABLE})
set(web_launcher)
find_program(VESSARO_CCACHE ccache)
if(VESSARO_CCACHE)
  set(web_launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${VESSARO_CCACHE})
endif()
ExternalProject_Add(
  vessaro_web
  SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
  BINARY_DIR ${VESSARO_WEB_DIR}
  CONFIGURE_COMMAND ${web_env} ${VESSARO_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G Ninja
                    -DCMAKE_BUILD_TYPE= ${web_launcher} -DPython3_EXECUTABLE=${Python3_EXECUTABLE}
  BUILD_COMMAND ${web_env} ${CMAKE_COMMAND} --build <BINARY_DIR>
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)
add_dependencies(orv_page_files vessaro_web)
add_custom_command(
  TARGET orv_page_files
  POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VESSARO_WEB_DIR}/vessaro-viewer.js ${VESSARO_PAGE_FILES_DIR})

find_program(VESSARO_CHROMIUM NAMES chromium chromium-browser)
find_package(Python3 COMPONENTS Interpreter)
if(VESSARO_TESTS AND VESSARO_CHROMIUM AND Python3_FOUND)
  add_test(NAME web_page
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/tests/web_page_test.py --web ${VESSARO_WEB_DIR}
                   --pages ${CMAKE_CURRENT_LIST_DIR}/tests/data --data ${PROJECT_SOURCE_DIR}/player/core/reader/tests/data
                   --pictures ${PROJECT_SOURCE_DIR}/core/geometry/pictures/tests/data
                   --out ${CMAKE_BINARY_DIR}/web-screenshots --chromium ${VESSARO_CHROMIUM} --kvvpage $<TARGET_FILE:kvvpage>
                   --kvvinfo $<TARGET_FILE:kvvinfo> --kvvshot $<TARGET_FILE:kvvshot>)
  # Among the longest entries: started with the whole-program runs rather
  # than after the short ones, where it would be the tail of a parallel run.
  set_tests_properties(web_page PROPERTIES LABELS program COST 1500)
endif()
# The whole-program home scenarios show the page the program opens in Chromium
# and find where its canvas shows points of the home through kvvshot.
if(TARGET vessaro_shell_tests AND VESSARO_CHROMIUM AND Python3_FOUND)
  add_dependencies(vessaro_shell_tests kvvshot)
  orv_in_source_tree(page_canvas ${CMAKE_CURRENT_LIST_DIR}/tests/page_canvas.py)
  orv_in_build_tree(kvvshot $<TARGET_FILE:kvvshot>)
  target_compile_definitions(vessaro_shell_tests PRIVATE VESSARO_PAGE_CANVAS=${page_canvas} VESSARO_KVVSHOT=${kvvshot})
endif()

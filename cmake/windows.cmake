# The Windows build (make windows): keno.exe with its icon and version information, SDL2.dll
# beside it, the unit tests for Wine, and the zip a player downloads. Cross-built with
# cmake/mingw-w64.cmake against the libraries in KENO_WINDOWS_DEPS.
enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(KENO_WINDOWS_DIR ${CMAKE_BINARY_DIR}/windows)
set(KENO_SDL2_DLL ${KENO_WINDOWS_DEPS}/bin/SDL2.dll)

# The icon from the shipped hicolor PNGs (22 pixels is a Linux size only).
set(KENO_ICO ${KENO_WINDOWS_DIR}/keno.ico)
set(KENO_ICON_PNGS)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND KENO_ICON_PNGS ${CMAKE_SOURCE_DIR}/dist/icons/${size}.png)
endforeach()
add_custom_command(OUTPUT ${KENO_ICO}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/windows/make_ico.py ${KENO_ICO}
    ${KENO_ICON_PNGS}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/windows/make_ico.py ${KENO_ICON_PNGS})
add_custom_target(windows_icon DEPENDS ${KENO_ICO})
add_dependencies(keno windows_icon)
configure_file(${CMAKE_SOURCE_DIR}/dist/windows/keno.rc.in ${KENO_WINDOWS_DIR}/keno.rc @ONLY)
target_sources(keno PRIVATE ${KENO_WINDOWS_DIR}/keno.rc)
set_source_files_properties(${KENO_WINDOWS_DIR}/keno.rc PROPERTIES OBJECT_DEPENDS ${KENO_ICO})

# SDL2.dll beside every program of the build, so that Wine finds it.
add_custom_command(OUTPUT ${GAME_DIR}/SDL2.dll ${CMAKE_BINARY_DIR}/SDL2.dll
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KENO_SDL2_DLL} ${GAME_DIR}/SDL2.dll
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KENO_SDL2_DLL} ${CMAKE_BINARY_DIR}/SDL2.dll
  DEPENDS ${KENO_SDL2_DLL})
add_custom_target(windows_dll ALL DEPENDS ${GAME_DIR}/SDL2.dll ${CMAKE_BINARY_DIR}/SDL2.dll)

# The unit suite, run by Wine from the Linux build's tests (cmake/windows_test.cmake). Debian's
# googletest sources are built here for Windows; the font-file test needs FreeType, which the
# data tools use on Linux only.
set(KENO_GTEST_SOURCE /usr/src/googletest/googletest)
if(TARGET gtest OR EXISTS ${KENO_GTEST_SOURCE}/CMakeLists.txt)
  if(NOT TARGET gtest)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${KENO_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()
  file(GLOB TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  list(REMOVE_ITEM TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/font_files_test.cpp)
  add_executable(keno_tests ${TEST_SOURCES})
  target_link_libraries(keno_tests PRIVATE keno_options keno_font_writer keno_history_maker
    gtest gtest_main)
  target_include_directories(keno_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(keno_tests PRIVATE
    KENO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KENO_GAME_DIR="${GAME_DIR}")
  add_dependencies(keno_tests keno game_data windows_dll)
else()
  message(STATUS "googletest sources missing: no unit tests for Windows (make deps-windows)")
endif()

# The zip: one folder holding keno.exe (stripped), SDL2.dll, the data files, the README for
# Windows players and the licences, text files with Windows line ends; the same build gives
# the same zip.
set(KENO_ZIP_NAME ${KENO_PACKAGE}-${PROJECT_VERSION}-windows-x64)
set(KENO_ZIP ${CMAKE_BINARY_DIR}/${KENO_ZIP_NAME}.zip)
set(KENO_ZIP_TEXT ${KENO_WINDOWS_DIR}/text)
configure_file(${CMAKE_SOURCE_DIR}/dist/windows/README.txt ${KENO_ZIP_TEXT}/README.txt @ONLY
  NEWLINE_STYLE CRLF)
set(KENO_ZIP_ENTRIES keno.exe SDL2.dll README.txt)
foreach(licence
    "${CMAKE_SOURCE_DIR}/LICENSE|LICENSE.txt"
    "${CMAKE_SOURCE_DIR}/dist/copyright|COPYRIGHT.txt"
    "${KENO_WINDOWS_DEPS}/licenses/SDL2.txt|licenses/SDL2.txt"
    "${KENO_WINDOWS_DEPS}/licenses/libpng.txt|licenses/libpng.txt"
    "${KENO_WINDOWS_DEPS}/licenses/inih.txt|licenses/inih.txt"
    "/usr/share/doc/libz-mingw-w64-dev/copyright|licenses/zlib.txt"
    "/usr/share/doc/mingw-w64-x86-64-dev/copyright|licenses/MinGW-w64.txt")
  string(REPLACE "|" ";" parts "${licence}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  configure_file(${from} ${KENO_ZIP_TEXT}/${to} @ONLY NEWLINE_STYLE CRLF)
  list(APPEND KENO_ZIP_ENTRIES ${to})
endforeach()
foreach(f ${DATA_FILES})
  get_filename_component(name ${f} NAME)
  list(APPEND KENO_ZIP_ENTRIES ${name})
endforeach()
# Named one by one in a fixed order: a folder's own order differs between file systems.
list(SORT KENO_ZIP_ENTRIES)
list(TRANSFORM KENO_ZIP_ENTRIES PREPEND ${KENO_ZIP_NAME}/)
# strip puts the time of day into a program's header unless told a time.
set(KENO_STRIP ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1767225600 ${CMAKE_STRIP})
set(KENO_ZIP_STAGE ${KENO_WINDOWS_DIR}/zip/${KENO_ZIP_NAME})
add_custom_command(OUTPUT ${KENO_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KENO_WINDOWS_DIR}/zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KENO_ZIP_STAGE}
  COMMAND ${KENO_STRIP} -o ${KENO_ZIP_STAGE}/keno.exe $<TARGET_FILE:keno>
  COMMAND ${KENO_STRIP} --strip-unneeded -o ${KENO_ZIP_STAGE}/SDL2.dll ${KENO_SDL2_DLL}
  COMMAND ${CMAKE_COMMAND} -E copy ${DATA_FILES} ${KENO_ZIP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KENO_ZIP_TEXT} ${KENO_ZIP_STAGE}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/windows/make_zip.py ${KENO_ZIP}
    ${KENO_WINDOWS_DIR}/zip ${KENO_ZIP_ENTRIES}
  DEPENDS keno ${KENO_SDL2_DLL} ${DATA_FILES} ${KENO_ZIP_TEXT}/README.txt
    ${CMAKE_SOURCE_DIR}/tools/windows/make_zip.py
  COMMENT "Packing ${KENO_ZIP_NAME}.zip")
add_custom_target(windows_zip ALL DEPENDS ${KENO_ZIP})

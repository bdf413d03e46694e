# The browser build (emcmake cmake): the game and the browser host compiled to WebAssembly,
# with the page around it, into a static site folder: site/index.html, page.js, keno.js,
# keno.wasm and data/. Nothing of SDL, libpng or the tests; the toolchain's prebuilt system
# libraries serve, so the build needs no network.
add_compile_options(-fexceptions -include ${CMAKE_SOURCE_DIR}/cmake/web_compat.h)

file(GLOB WEB_CORE_SOURCES CONFIGURE_DEPENDS
  platform/*.cpp screen/*.cpp game/*.cpp records/*.cpp sound/*.cpp)
add_library(keno_core STATIC ${WEB_CORE_SOURCES})
target_include_directories(keno_core PUBLIC ${CMAKE_SOURCE_DIR})

set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
file(GLOB WEB_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*.fon
  ${CMAKE_SOURCE_DIR}/data/*.FON ${CMAKE_SOURCE_DIR}/data/*.GRP ${CMAKE_SOURCE_DIR}/data/*.BMR)

# The names of the data files, for the page to fetch before the program starts.
set(DATA_NAMES "")
foreach(f ${WEB_DATA_FILES})
  get_filename_component(name ${f} NAME)
  string(APPEND DATA_NAMES "\"${name}\", ")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/data_files.js
  CONTENT "Module.kenoDataFiles = [${DATA_NAMES}];\n")

add_executable(keno app/web_main.cpp host/web_host.cpp host/web_audio.cpp host/web_storage.cpp
  host/dom_keys.cpp host/sdl_keys.cpp host/square_synth.cpp host/audio_clock.cpp)
target_link_libraries(keno PRIVATE keno_core)
set_target_properties(keno PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${SITE_DIR})
set(WEB_PRE_JS ${CMAKE_BINARY_DIR}/data_files.js ${CMAKE_SOURCE_DIR}/web/pre.js)
target_link_options(keno PRIVATE
  -fexceptions
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web -sFORCE_FILESYSTEM -lidbfs.js
  -Wl,--wrap=rename -Wl,--wrap=unlink
  "SHELL:--pre-js ${CMAKE_BINARY_DIR}/data_files.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js")
set_property(TARGET keno APPEND PROPERTY LINK_DEPENDS ${WEB_PRE_JS})

set(SITE_FILES)
foreach(f ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page.js)
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${SITE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${SITE_DIR}/${name} DEPENDS ${f})
  list(APPEND SITE_FILES ${SITE_DIR}/${name})
endforeach()
foreach(f ${WEB_DATA_FILES})
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${SITE_DIR}/data/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${SITE_DIR}/data/${name} DEPENDS ${f})
  list(APPEND SITE_FILES ${SITE_DIR}/data/${name})
endforeach()
add_custom_target(site ALL DEPENDS ${SITE_FILES})

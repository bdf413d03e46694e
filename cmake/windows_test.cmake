# The Windows build under Wine (tests/windows/): its unit suite, the same headless runs as the
# Linux program byte for byte, and the zip played in a window. They run the tree that
# `make windows` builds, and `make test` builds it first; each is skipped, saying so, where Wine
# or the Windows build is missing. Each makes a Wine prefix of its own.
set(KENO_WINDOWS_BUILD ${CMAKE_SOURCE_DIR}/build-windows CACHE PATH
  "The Windows build (make windows) that the Wine tests run")
set(KENO_WINDOWS_TESTS ${CMAKE_SOURCE_DIR}/tests/windows)
add_test(NAME windows_unit_tests
  COMMAND bash ${KENO_WINDOWS_TESTS}/unit_tests.sh ${KENO_WINDOWS_BUILD})
add_test(NAME windows_same_as_linux
  COMMAND bash ${KENO_WINDOWS_TESTS}/same_as_linux.sh $<TARGET_FILE:keno> ${GAME_DIR}
    ${KENO_WINDOWS_BUILD})
add_test(NAME windows_window_smoke
  COMMAND bash ${KENO_WINDOWS_TESTS}/window_smoke.sh ${KENO_WINDOWS_BUILD})
set_tests_properties(windows_unit_tests windows_same_as_linux windows_window_smoke
  PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)

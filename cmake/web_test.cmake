# The browser build end to end in Chromium (tests/web_e2e.py), against the site that `make web`
# builds; `make test` builds it first. Skipped, saying so, where Chromium or Selenium is missing.
set(KENO_WEB_SITE ${CMAKE_SOURCE_DIR}/build-web/site CACHE PATH
  "The browser build's site folder that the Chromium test plays")
add_test(NAME web_e2e COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web_e2e.py
  $<TARGET_FILE:keno> ${GAME_DIR} ${KENO_WEB_SITE})
set_tests_properties(web_e2e PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)

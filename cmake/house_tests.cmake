# The house rules over the source tree (layers, SDL, named numbers), and the program as a
# command: exit statuses, refused command lines and the --state report.
add_test(NAME house_rules COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/check_house.py
  ${CMAKE_SOURCE_DIR})
add_test(NAME command_line COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/command_line.py
  $<TARGET_FILE:keno> ${GAME_DIR})

# Wine tests of the player shell: the loader with its packed fixtures, the
# quiz model, the main window, the header panel and the player resources.
#
# The loader: one executable per set of "PATCH" fixtures, each
# checking its own row of tests/wine/loader_test.cpp. The packed bytes come
# from an independent writer of the format, run at build time.
set(MIRVO_PATCH_FIXTURES empty_description bad_description short_description text_quiz
    picture_quiz_without_codes audio_quiz_empty_codes video_quiz_bad_codes unknown_reveal_long_code full_quiz
    text_quiz_with_options text_quiz_miscounted_options text_quiz_options_bad_stream
    text_quiz_with_kinds text_quiz_kinds_past_choices text_quiz_kinds_bad_stream)
set(MIRVO_PATCH_FIXTURE_DIR ${CMAKE_CURRENT_BINARY_DIR}/patch_fixtures)
set(MIRVO_PATCH_FIXTURE_RCS)
foreach(fixture ${MIRVO_PATCH_FIXTURES})
  list(APPEND MIRVO_PATCH_FIXTURE_RCS ${MIRVO_PATCH_FIXTURE_DIR}/${fixture}.rc)
endforeach()
add_custom_command(
  OUTPUT ${MIRVO_PATCH_FIXTURE_RCS}
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/make_patch_fixtures.py ${MIRVO_PATCH_FIXTURE_DIR}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make_patch_fixtures.py
  COMMENT "Writing packed quiz fixtures")
# One owner of the generated files, so that parallel test builds do not run
# the writer at the same time.
add_custom_target(mirvo_patch_fixtures DEPENDS ${MIRVO_PATCH_FIXTURE_RCS})

# loader_test.cpp is compiled once; each executable links that object with
# its own fixtures, and its test names its row in MIRVO_FIXTURE.
if(MIRVO_WIN32)
  add_library(wine_loader_object OBJECT loader_test.cpp)
  target_link_libraries(wine_loader_object PRIVATE mirvo_win32 ${MIRVO_GTEST_MAIN})
  target_compile_options(wine_loader_object PRIVATE ${MIRVO_TEST_CODE_OPTIONS})
  target_include_directories(wine_loader_object PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(wine_loader_object PRIVATE MIRVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
mirvo_wine_test(loader_no_patch SOURCES $<TARGET_OBJECTS:wine_loader_object> quiz_paint_test.cpp)
if(TARGET wine_loader_no_patch)
  set_tests_properties(wine_loader_no_patch PROPERTIES ENVIRONMENT MIRVO_FIXTURE=no_patch)
endif()
foreach(fixture ${MIRVO_PATCH_FIXTURES})
  mirvo_wine_test(loader_${fixture} SOURCES $<TARGET_OBJECTS:wine_loader_object>
                  RESOURCES ${MIRVO_PATCH_FIXTURE_DIR}/${fixture}.rc)
  if(TARGET wine_loader_${fixture})
    set_target_properties(wine_loader_${fixture} PROPERTIES LINKER_LANGUAGE CXX)
    set_tests_properties(wine_loader_${fixture} PROPERTIES ENVIRONMENT MIRVO_FIXTURE=${fixture})
    add_dependencies(wine_loader_${fixture} mirvo_patch_fixtures)
  endif()
endforeach()

# The main window, the header panel and the player's resources.
mirvo_wine_test(player_windows SOURCES player_windows_test.cpp RESOURCES ${CMAKE_SOURCE_DIR}/resources/player.rc)

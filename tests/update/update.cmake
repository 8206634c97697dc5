# The updater's tests stand apart from the game: they link its own library, the
# platform layer's core (headless backend; no sound, no movies) and GoogleTest,
# never the engine.
set(_update_support ${CMAKE_CURRENT_SOURCE_DIR}/support/test_main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/temp_dir.cpp)
set_property(TARGET qv_test_update PROPERTY LINK_LIBRARIES GTest::gtest GTest::gmock qv_update qv_platform_core)
target_sources(qv_test_update PRIVATE ${_update_support})
# The setup-information tests read what qvdata writes; the road tests need no program.
if(TARGET qvdata)
  add_dependencies(qv_test_update qvdata)
endif()

# operator new and delete replaced by the memory router: its own binary, so that
# no other test runs on it.
add_executable(qv_test_update_router ${CMAKE_CURRENT_SOURCE_DIR}/update/router/router_test.cpp
               ${PROJECT_SOURCE_DIR}/update/router/allocator_router.cpp ${_update_support})
target_compile_options(qv_test_update_router PRIVATE ${QV_WARNINGS})
target_link_libraries(qv_test_update_router PRIVATE GTest::gtest qv_update qv_platform_core)
gtest_discover_tests(qv_test_update_router TEST_PREFIX "update_router." DISCOVERY_TIMEOUT 60)

# trevlin itself on a real X display: it replaces a dummy installed program and
# its message box is found by title, saved as "trevlin_done.ppm" and checked.
# GTK keeps caches for the life of the process, which the leak checker of the
# sanitizer build would report; the headless road tests run under it.
if(TARGET trevlin)
  # trevlin mends an installed game, perhaps one whose sound or movie libraries
  # are missing: it must start without SDL2 and without any FFmpeg library.
  add_test(NAME update.trevlin_needs_no_sound_or_movie_libraries
           COMMAND ${CMAKE_COMMAND} -DREADELF=${CMAKE_READELF} -DPROGRAM=$<TARGET_FILE:trevlin>
                   "-DFORBIDDEN=^libSDL2[-.];^libav[a-z]*[.]so;^libsw[a-z]*[.]so;^libpostproc[.]so"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/update/scripts/needed_libraries.cmake)
  find_package(X11 REQUIRED)
  add_executable(qv_test_update_desktop ${CMAKE_CURRENT_SOURCE_DIR}/update/desktop/trevlin_desktop_test.cpp
                 ${_update_support})
  target_compile_options(qv_test_update_desktop PRIVATE ${QV_WARNINGS})
  target_link_libraries(qv_test_update_desktop PRIVATE GTest::gtest qv_platform_core X11::X11)
  add_dependencies(qv_test_update_desktop trevlin qvdata)
  # The debug window, in process, with the desktop backend.
  add_executable(qv_test_update_debug_window ${CMAKE_CURRENT_SOURCE_DIR}/update/desktop/debug_window_desktop_test.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/desktop/x11_kit.cpp)
  target_compile_options(qv_test_update_debug_window PRIVATE ${QV_WARNINGS})
  target_link_libraries(qv_test_update_debug_window PRIVATE GTest::gtest GTest::gtest_main qv_update qv_platform_core
                        X11::X11 X11::Xtst)
  qv_xvfb_test(update.trevlin_under_xvfb qv_test_update_desktop "" LEAKS_OFF)
  qv_xvfb_test(update.debug_window_under_xvfb qv_test_update_debug_window "" LEAKS_OFF)
endif()

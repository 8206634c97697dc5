# The real program on a real X display: started under Xvfb, its window found by
# title, a screenshot taken and checked, the close box answered.
find_package(X11 REQUIRED)
target_link_libraries(qv_test_desktop PRIVATE X11::X11 X11::Xtst)
qv_xvfb_test(desktop.smoke_under_xvfb qv_test_desktop "DesktopSmoke.*")

# Host libraries. Only platform/ includes the desktop ones; the engine calls
# libvorbisfile itself and the updater calls zlib.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(QV_GTK REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(QV_SDL REQUIRED IMPORTED_TARGET sdl2)
# Plain Xlib for finding and raising other programs' windows.
pkg_check_modules(QV_X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(QV_FONT REQUIRED IMPORTED_TARGET freetype2 fontconfig)
pkg_check_modules(QV_AV REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
pkg_check_modules(QV_VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
pkg_check_modules(QV_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
pkg_check_modules(QV_ZLIB REQUIRED IMPORTED_TARGET zlib)

# The host core (windows, dialogs, GDI text, files, threads) stands on GTK, Xlib,
# FreeType and fontconfig; sound output on SDL2 and movies on FFmpeg are parts of
# their own, so a program without sound or movies (the updater) needs neither.
add_library(qv::host INTERFACE IMPORTED)
target_link_libraries(qv::host INTERFACE PkgConfig::QV_GTK PkgConfig::QV_X11 PkgConfig::QV_FONT Threads::Threads)
add_library(qv::audio_out INTERFACE IMPORTED)
target_link_libraries(qv::audio_out INTERFACE PkgConfig::QV_SDL)
add_library(qv::movie INTERFACE IMPORTED)
target_link_libraries(qv::movie INTERFACE PkgConfig::QV_AV)
add_library(qv::sound INTERFACE IMPORTED)
target_link_libraries(qv::sound INTERFACE PkgConfig::QV_VORBIS)
add_library(qv::soundenc INTERFACE IMPORTED)
target_link_libraries(qv::soundenc INTERFACE PkgConfig::QV_VORBISENC)
add_library(qv::zlib INTERFACE IMPORTED)
target_link_libraries(qv::zlib INTERFACE PkgConfig::QV_ZLIB)

# Debian libraries, each behind one imported target.
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(GTest REQUIRED)

pkg_check_modules(KVR_ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
add_library(kvr::icu ALIAS PkgConfig::KVR_ICU)
pkg_check_modules(KVR_CURL REQUIRED IMPORTED_TARGET libcurl)
add_library(kvr::curl ALIAS PkgConfig::KVR_CURL)
pkg_check_modules(KVR_SQLCIPHER REQUIRED IMPORTED_TARGET sqlcipher)
add_library(kvr::sqlcipher ALIAS PkgConfig::KVR_SQLCIPHER)
pkg_check_modules(KVR_CAIRO REQUIRED IMPORTED_TARGET cairo)
add_library(kvr::cairo ALIAS PkgConfig::KVR_CAIRO)
pkg_check_modules(KVR_PANGO REQUIRED IMPORTED_TARGET pangocairo pangoft2 fontconfig)
add_library(kvr::pango ALIAS PkgConfig::KVR_PANGO)
pkg_check_modules(KVR_JPEG REQUIRED IMPORTED_TARGET libjpeg)
add_library(kvr::jpeg ALIAS PkgConfig::KVR_JPEG)
pkg_check_modules(KVR_PNG REQUIRED IMPORTED_TARGET libpng)
add_library(kvr::png ALIAS PkgConfig::KVR_PNG)

# Debian's cpp-httplib is a compiled library (the header only declares).
pkg_check_modules(KVR_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(httplib::httplib ALIAS PkgConfig::KVR_HTTPLIB)

# The desktop window shell.
pkg_check_modules(KVR_SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_library(kvr::sdl2 ALIAS PkgConfig::KVR_SDL2)

# The signalling relay of the sandbox and the platform's signalling client (WebSocket).
pkg_check_modules(KVR_WEBSOCKETS REQUIRED IMPORTED_TARGET libwebsockets)
add_library(kvr::websockets ALIAS PkgConfig::KVR_WEBSOCKETS)

# Live-lesson media: VP8 video and Opus audio.
pkg_check_modules(KVR_VPX REQUIRED IMPORTED_TARGET vpx)
add_library(kvr::vpx ALIAS PkgConfig::KVR_VPX)
pkg_check_modules(KVR_OPUS REQUIRED IMPORTED_TARGET opus)
add_library(kvr::opus ALIAS PkgConfig::KVR_OPUS)
# Colour conversion of video frames (Debian's package has no pkg-config file).
find_path(KVR_YUV_INCLUDE libyuv.h REQUIRED)
find_library(KVR_YUV_LIBRARY yuv REQUIRED)
add_library(kvr::yuv INTERFACE IMPORTED)
set_target_properties(kvr::yuv PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${KVR_YUV_INCLUDE}"
                                          INTERFACE_LINK_LIBRARIES "${KVR_YUV_LIBRARY}")
# Animated launch-ad pictures.
pkg_check_modules(KVR_GIF REQUIRED IMPORTED_TARGET libgif)
add_library(kvr::gif ALIAS PkgConfig::KVR_GIF)

# Media files: demux, decode, remux and thumbnails.
pkg_check_modules(KVR_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
add_library(kvr::ffmpeg ALIAS PkgConfig::KVR_FFMPEG)
# Photo library: capture dates and scaled thumbnail decoding.
pkg_check_modules(KVR_EXIF REQUIRED IMPORTED_TARGET libexif)
add_library(kvr::exif ALIAS PkgConfig::KVR_EXIF)
pkg_check_modules(KVR_TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
add_library(kvr::turbojpeg ALIAS PkgConfig::KVR_TURBOJPEG)
# The type of a file's bytes, for the files the file-transfer page serves.
pkg_check_modules(KVR_MAGIC REQUIRED IMPORTED_TARGET libmagic)
add_library(kvr::magic ALIAS PkgConfig::KVR_MAGIC)
# The web view's engine.
pkg_check_modules(KVR_WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
add_library(kvr::webkit ALIAS PkgConfig::KVR_WEBKIT)

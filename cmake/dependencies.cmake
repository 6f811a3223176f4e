# Every third-party library comes from a Debian package (see scripts/install-deps.sh).
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(pugixml REQUIRED CONFIG)
find_package(nlohmann_json 3.10 REQUIRED CONFIG)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# libsndfile decodes the SDK's downloaded audio files (WAV, and MP3 through its mpg123 back-end).
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# cpp-httplib (tests and benchmarks use it for local servers): Debian ships it compiled, with a
# declarations-only /usr/include/httplib.h and libcpp-httplib.so. PkgConfig::CPPHTTPLIB carries the
# library and the feature macros (OpenSSL, zlib, brotli) its classes were built with; every file that
# includes httplib.h must see the same macros, so link that target rather than defining them by hand.
find_path(HTTPLIB_INCLUDE_DIR httplib.h)
pkg_check_modules(CPPHTTPLIB IMPORTED_TARGET cpp-httplib)
if(BRICKLAND_TESTS)
  find_package(GTest REQUIRED CONFIG)
endif()
if(BRICKLAND_BENCH)
  find_package(benchmark REQUIRED CONFIG)
endif()
# Optional: a JDK (Debian's OpenJDK 17) for the Java side of the Android bridge and its JNI test
# program. Without one the rest of the build and the tests are unchanged and the JNI tests are left out.
find_package(Java 17 COMPONENTS Development)
if(Java_FOUND AND NOT DEFINED ENV{JAVA_HOME})
  # FindJNI should take the JDK whose javac compiles the Java sources.
  get_filename_component(_javac_real "${Java_JAVAC_EXECUTABLE}" REALPATH)
  get_filename_component(JAVA_HOME "${_javac_real}/../.." ABSOLUTE)
endif()
if(Java_FOUND)
  find_package(JNI COMPONENTS JVM)
endif()

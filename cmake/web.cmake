# The web build (JIGSWAP_WEB, on under emcmake): the game as game.js + game.wasm + game.data for a
# browser, built from the same parts as the desktop one. The libraries come from
# build/web-deps/prefix (scripts/web-deps builds them from Debian's source packages); there is no SDL,
# no epoxy, no curl, no FFmpeg and no test, benchmark or fuzz target. The platform part is its web
# folder and its headless backends; the desktop's window, sound modules and loaders stay out.
#
#   JIGSWAP_WEB_DEPS  the prefix of the web libraries (build/web-deps/prefix by default)

set(JIGSWAP_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The web build's libraries")
if(NOT EXISTS "${JIGSWAP_WEB_DEPS}/stamps/box2d")
  message(FATAL_ERROR "The web libraries are not built in ${JIGSWAP_WEB_DEPS}: run scripts/web-deps first")
endif()

# The game starts worker threads (the photo library, the autosaver, the pack download's jobs): every
# object is compiled for shared memory. It also catches exceptions (the driver, the settings, the
# pack lists through nlohmann's JSON), which emcc would otherwise turn into an abort.
add_compile_options(-pthread -fexceptions)

function(jigswap_web_library name file)
  add_library(${name} STATIC IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${JIGSWAP_WEB_DEPS}/lib/${file}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${JIGSWAP_WEB_DEPS}/include")
endfunction()
jigswap_web_library(web_box2d libbox2d.a)
jigswap_web_library(web_zlib libz.a)
jigswap_web_library(web_png libpng16.a)
set_target_properties(web_png PROPERTIES INTERFACE_LINK_LIBRARIES web_zlib)
jigswap_web_library(web_turbojpeg libturbojpeg.a)
jigswap_web_library(web_sqlite libsqlite3.a)
# Header-only: nlohmann's JSON and stb_truetype, from Debian's packages (linked into the prefix so that
# nothing else of the machine's /usr/include reaches a WebAssembly compile).
add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE "${JIGSWAP_WEB_DEPS}/header-only")

include(JigswapParts)
# Only what a browser can run: the desktop's window, its SDL backends and the FFmpeg writer stay out,
# and so does the desktop's platform factory (the web folder has its own). The module loader stays
# in with its web form (nothing to load; --record is not built in: JIGSWAP_RECORDING=0 below).
set(JIGSWAP_EXCLUDE_platform "/platform/(platform_factory\\.cpp$|desktop/|sdl/|ffmpeg/mp4_writer/)")
# curl carries the desktop's web requests; the browser's fetch (the web platform) carries these.
set(JIGSWAP_EXCLUDE_engine "/engine/io/curl_web_transport\\.cpp$")
set(JIGSWAP_EXCLUDE_app "/app/(main|web_main)\\.cpp$")
jigswap_add_parts(TABLE ${CMAKE_SOURCE_DIR}/src/parts.txt SOURCES ${CMAKE_SOURCE_DIR}/src PREFIX jigswap_)

# The parts compile in batches of 16 files here as on the desktop (cmake/JigswapParts.cmake). A file
# whose file-local names meet another's in a batch under this compiler is compiled alone.
set(JIGSWAP_WEB_COMPILED_ALONE
  app/jigsaw_demo_player.cpp engine/io/image_codec.cpp jigsaw/table/attach_pieces.cpp)
list(TRANSFORM JIGSWAP_WEB_COMPILED_ALONE PREPEND ${CMAKE_SOURCE_DIR}/src/)
set_source_files_properties(${JIGSWAP_WEB_COMPILED_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# The game's files are preloaded at /assets in the page's file system.
set(JIGSWAP_WEB_ASSETS /assets)
target_compile_definitions(jigswap_engine PUBLIC JIGSWAP_ASSETS_DIR="${JIGSWAP_WEB_ASSETS}")
target_link_libraries(jigswap_engine PUBLIC web_headers)
target_link_libraries(jigswap_engine PRIVATE web_box2d web_png web_sqlite web_turbojpeg)
target_link_libraries(jigswap_services PRIVATE web_sqlite)
target_compile_definitions(jigswap_app PUBLIC JIGSWAP_RECORDING=0)
target_compile_definitions(jigswap_app PRIVATE JIGSWAP_VERSION="${PROJECT_VERSION}")

add_executable(game ${CMAKE_SOURCE_DIR}/src/app/web_main.cpp)
target_link_libraries(game PRIVATE jigswap_app)
set_target_properties(game PROPERTIES SUFFIX ".js")
# What the page's script calls (web/index.html and the platform's JavaScript): keep in step with them.
set(JIGSWAP_WEB_EXPORTS _main _malloc _free _jigswap_driver _jigswap_file_chosen _jigswap_audio_mix _jigswap_play)
set(JIGSWAP_WEB_RUNTIME ccall cwrap UTF8ToString stringToUTF8 lengthBytesUTF8 FS IDBFS addRunDependency
    removeRunDependency HEAPF32 callMain)
list(JOIN JIGSWAP_WEB_EXPORTS "," exports)
list(JOIN JIGSWAP_WEB_RUNTIME "," runtime)
target_link_options(game PRIVATE
  -pthread -fexceptions
  # The photo library, the autosaver and up to five picture decodes can be alive together; a thread
  # without a ready worker would start only once the main thread yields.
  -sPTHREAD_POOL_SIZE=8
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=256MB -sMAXIMUM_MEMORY=2GB -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0 -sENVIRONMENT=web,worker
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=${exports}" "-sEXPORTED_RUNTIME_METHODS=${runtime}"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@${JIGSWAP_WEB_ASSETS}")
# A change of the game's files repacks game.data.
file(GLOB_RECURSE JIGSWAP_WEB_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS ${JIGSWAP_WEB_ASSET_FILES})

# The page beside the program: web/ holds the shell and its scripts, copied on every build.
file(GLOB JIGSWAP_WEB_PAGE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
     ${CMAKE_SOURCE_DIR}/web/*.css ${CMAKE_SOURCE_DIR}/web/*.png ${CMAKE_SOURCE_DIR}/web/*.svg)
add_custom_target(page ALL COMMAND ${CMAKE_COMMAND} -E copy_if_different ${JIGSWAP_WEB_PAGE} ${CMAKE_BINARY_DIR}
                  COMMENT "The page beside game.js")

#!/usr/bin/env bash
# The web build's libraries, built once with emscripten into build/web-deps/prefix: SDL2,
# Bullet (the three libraries the game links, single precision) and the SQLite amalgamation,
# all from Debian's own sources. Installs what is missing first: emscripten, chromium (for
# the browser tests), the tools that unpack and build Debian sources, and deb-src lines.
set -euo pipefail
cd "$(dirname "$0")/.."
DEPS=build/web-deps
PREFIX=$PWD/$DEPS/prefix
# Bump when what is built here changes, so an old build folder is brought up to date.
STAMP=$PREFIX/.built-4
[ -f "$STAMP" ] && exit 0

packages="emscripten chromium dpkg-dev tcl brotli python3"
missing=""
for p in $packages; do dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"; done
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else return 1; fi; }
# apt-get source needs deb-src lines; the machine's own deb lines are copied as deb-src.
need_src=0
grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/ || need_src=1
if [ -n "$missing" ] || [ $need_src = 1 ]; then
  if ! as_root true 2>/dev/null; then
    echo "the web build needs:$missing${need_src:+ (and deb-src lines in /etc/apt)}; install them as root and run again"
    exit 1
  fi
  if [ $need_src = 1 ]; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        as_root tee /etc/apt/sources.list.d/saurhunt-deb-src.sources >/dev/null
    else
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        as_root tee /etc/apt/sources.list.d/saurhunt-deb-src.list >/dev/null
    fi
  fi
  echo "installing:$missing"
  as_root apt-get update -qq
  [ -z "$missing" ] || as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
fi

mkdir -p "$DEPS/src" "$PREFIX/lib" "$PREFIX/include"
log=$PWD/$DEPS/build.log
: > "$log"
fail() { tail -n 30 "$log"; echo "web libraries: $1 failed (the whole log is $log)"; exit 1; }
cd "$DEPS/src"
for src in libsdl2 bullet sqlite3; do
  ls -d "$src"-*/ >/dev/null 2>&1 || apt-get source -qq "$src" >>"$log" 2>&1 || fail "apt-get source $src"
done
SDL=$(ls -d libsdl2-*/ | head -1); BULLET=$(ls -d bullet-*/ | head -1); SQLITE=$(ls -d sqlite3-*/ | head -1)
jobs=${JOBS:-$(nproc)}

# Each library once: a stamp in the prefix says it is there.
if [ ! -f "$PREFIX/.sdl2" ]; then
echo "web libraries: SDL2 (about 2 minutes)"
emcmake cmake -S "$SDL" -B sdl-build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >>"$log" 2>&1 || fail "SDL2 configure"
cmake --build sdl-build -j "$jobs" >>"$log" 2>&1 && cmake --install sdl-build >>"$log" 2>&1 || fail "SDL2"
touch "$PREFIX/.sdl2"
fi

if [ ! -f "$PREFIX/.bullet" ]; then
echo "web libraries: Bullet"
emcmake cmake -S "$BULLET" -B bullet-build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON >>"$log" 2>&1 || fail "Bullet configure"
cmake --build bullet-build -j "$jobs" --target BulletDynamics BulletCollision LinearMath >>"$log" 2>&1 || fail "Bullet"
mkdir -p "$PREFIX/include/bullet"
(cd "$BULLET/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
find bullet-build -name 'lib*.a' -exec cp {} "$PREFIX/lib/" \;
touch "$PREFIX/.bullet"
fi

if [ ! -f "$PREFIX/.sqlite3" ]; then
echo "web libraries: SQLite"
# The amalgamation is made from the source tree by the host's tools, then compiled for the web.
if [ ! -f sqlite-host/sqlite3.c ]; then
  mkdir -p sqlite-host
  (cd sqlite-host && "../$SQLITE/configure" >>"$log" 2>&1 && make sqlite3.c >>"$log" 2>&1) || fail "the SQLite amalgamation"
fi
emcc -O2 -c sqlite-host/sqlite3.c -o sqlite-host/sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DEFAULT_MEMSTATUS=0 >>"$log" 2>&1 || fail "SQLite"
emar rcs "$PREFIX/lib/libsqlite3.a" sqlite-host/sqlite3.o
cp sqlite-host/sqlite3.h "$PREFIX/include/"
touch "$PREFIX/.sqlite3"
fi

# The header-only libraries the desktop build takes from /usr/include (the web compiler has
# its own system folder), and tinygltf's implementation with the stb image code it uses,
# which Debian ships as host libraries only (the renderer keeps its own static stb copies).
echo "web libraries: headers and tinygltf"
for h in nlohmann glm tweeny stb tiny_gltf.h; do
  [ -e "/usr/include/$h" ] || fail "/usr/include/$h (its -dev package)"
  cp -r "/usr/include/$h" "$PREFIX/include/"
done
cat > tinygltf.cpp <<'CPP'
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <tiny_gltf.h>
CPP
em++ -O2 -std=c++17 -fwasm-exceptions -I"$PREFIX/include" -c tinygltf.cpp -o tinygltf.o >>"$log" 2>&1 || fail "tinygltf"
emar rcs "$PREFIX/lib/libtinygltf.a" tinygltf.o
touch "$STAMP"
# The sources and their build folders (about 300 MB) are not needed once installed.
cd .. && rm -rf src
echo "web libraries: built in $PREFIX"

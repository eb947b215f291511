#!/bin/sh
# Builds, once, everything the Windows build links into the SDK folder
# ${FUNDO_WINDOWS_SDK:-$HOME/.cache/fundo/windows-sdk}, outside the work tree:
#   qt6/    Qt 6.4.2 qtbase for x86_64-w64-mingw32 (the prebuilt archive
#           beside the project when it is there and its sha256 is right,
#           else built from Debian's qt6-base source)
#   libs/   libUEMF, dxflib, zlib, libxlsxwriter, GoogleTest and GoogleMock, static, and the
#           headers of nlohmann-json, from
#           Debian 12's source packages of the versions the Linux build uses
#   mingw64-toolchain.cmake   the toolchain file everything was built with
#   sdk.ready                 written last: what the SDK holds
# Each part has a stamp (stamps/NAME, holding what was built); a part whose
# stamp matches is skipped, so a second run does nothing. Needs the packages
# of `scripts/install-deps.sh windows`.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
SDK=${FUNDO_WINDOWS_SDK:-$HOME/.cache/fundo/windows-sdk}
QT_ARCHIVE=${FUNDO_QT_ARCHIVE:-$ROOT/../shared/windows/qt6-mingw-6.4.2.tar.xz}
QT_ARCHIVE_SHA256=63955e5638967fbef5bf80c353fa1242cbd1f64bf453b923f214779075d3c9ba
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# Debian 12's source packages, the versions of the Linux build's packages
# (qt6-base-dev, libuemf-dev, libdxflib-dev, zlib1g-dev, libxlsxwriter-dev,
# libgtest-dev/libgmock-dev, nlohmann-json3-dev).
QT_SOURCE=qt6-base=6.4.2+dfsg-10
UEMF_SOURCE=libuemf=0.2.8+ds-3
DXFLIB_SOURCE=dxflib=3.26.4-1
ZLIB_SOURCE=zlib=1:1.2.13.dfsg-1
XLSXWRITER_SOURCE=libxlsxwriter=1.1.4-2
GTEST_SOURCE=googletest=1.12.1-0.2
JSON_SOURCE=nlohmann-json3=3.11.2-2

MINGW=x86_64-w64-mingw32
TOOLCHAIN=$SDK/mingw64-toolchain.cmake
LIBS=$SDK/libs

say() { echo "windows-sdk: $*"; }
fail() {
    echo "windows-sdk: $*" >&2
    exit 1
}

for tool in $MINGW-g++-posix $MINGW-gcc-posix $MINGW-windres cmake ninja apt-get dpkg-source; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing: run scripts/install-deps.sh windows"
done

mkdir -p "$SDK/stamps"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/fundo-windows-sdk.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

# The toolchain file the parts are built with, kept in the SDK so that a
# Qt built from source remembers a path that stays.
if ! cmp -s "$ROOT/cmake/mingw64-toolchain.cmake" "$TOOLCHAIN"; then
    say "toolchain file -> $TOOLCHAIN"
    cp "$ROOT/cmake/mingw64-toolchain.cmake" "$TOOLCHAIN.tmp"
    mv "$TOOLCHAIN.tmp" "$TOOLCHAIN"
fi

# has_stamp NAME WHAT: the part NAME was built as WHAT.
has_stamp() { [ -f "$SDK/stamps/$1" ] && [ "$(cat "$SDK/stamps/$1")" = "$2" ]; }
write_stamp() {
    printf '%s\n' "$2" >"$SDK/stamps/$1.tmp"
    mv "$SDK/stamps/$1.tmp" "$SDK/stamps/$1"
}

# Debian's source packages through a deb-src copy of the machine's own apt
# sources, with lists of our own in the work folder: the machine's apt
# configuration and lists stay as they are.
APT_READY=""
apt_source() {
    if [ -z "$APT_READY" ]; then
        mkdir -p "$WORK/apt/lists/partial" "$WORK/apt/cache/archives/partial" "$WORK/apt/sources"
        found=""
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] || continue
            sed 's/^Types:.*/Types: deb-src/' "$f" >>"$WORK/apt/sources/fundo-src.sources"
            printf '\n' >>"$WORK/apt/sources/fundo-src.sources"
            found=1
        done
        if [ -f /etc/apt/sources.list ]; then
            sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$WORK/apt/sources/fundo-src.list"
            [ -s "$WORK/apt/sources/fundo-src.list" ] && found=1
        fi
        [ -n "$found" ] || fail "no apt sources found under /etc/apt"
        APT_OPTS="-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$WORK/apt/sources \
-o Dir::State::Lists=$WORK/apt/lists -o Dir::Cache=$WORK/apt/cache"
        say "apt: source lists (deb-src beside the machine's sources)"
        # shellcheck disable=SC2086
        apt-get -q $APT_OPTS update >"$WORK/apt/update.log" 2>&1 || {
            cat "$WORK/apt/update.log" >&2
            fail "apt-get update of the source lists failed"
        }
        APT_READY=1
    fi
    say "apt: source $1"
    mkdir -p "$WORK/src"
    # shellcheck disable=SC2086
    (cd "$WORK/src" && apt-get -q $APT_OPTS source "$1") >"$WORK/apt/source.log" 2>&1 || {
        cat "$WORK/apt/source.log" >&2
        fail "apt-get source $1 failed"
    }
}

# source_dir PACKAGE: the folder apt-get source unpacked PACKAGE into.
source_dir() {
    for d in "$WORK/src/$1"-*; do
        [ -d "$d" ] && {
            echo "$d"
            return
        }
    done
    fail "the source of $1 was not unpacked"
}

# cmake_part NAME SOURCE-FOLDER [CMAKE ARGUMENTS]: configure, build, install into libs/.
cmake_part() {
    name=$1
    src=$2
    shift 2
    cmake -S "$src" -B "$WORK/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$LIBS" "$@" >"$WORK/$name-configure.log" 2>&1 || {
        cat "$WORK/$name-configure.log" >&2
        fail "$name: configure failed"
    }
    cmake --build "$WORK/build-$name" -j "$JOBS" >"$WORK/$name-build.log" 2>&1 || {
        cat "$WORK/$name-build.log" >&2
        fail "$name: build failed"
    }
    cmake --install "$WORK/build-$name" >"$WORK/$name-install.log" 2>&1 || {
        cat "$WORK/$name-install.log" >&2
        fail "$name: install failed"
    }
}

started() {
    PART_START=$(date +%s)
    say "$1: building ($2)"
    # A part being rebuilt: the SDK is not ready until it is.
    rm -f "$SDK/sdk.ready"
}
finished() {
    write_stamp "$1" "$2"
    say "$1: done in $(($(date +%s) - PART_START)) s"
}

# Qt 6.4.2 qtbase.
if [ -f "$QT_ARCHIVE" ]; then
    QT_WHAT="6.4.2 ${QT_SOURCE#*=} prebuilt $(basename "$QT_ARCHIVE") sha256 $QT_ARCHIVE_SHA256"
else
    QT_WHAT="6.4.2 ${QT_SOURCE#*=} built from source"
fi
# A Qt of the same version and source already in the SDK is kept, whichever
# way it came: a missing archive never throws a ready Qt away.
if { has_stamp qt6 "$QT_WHAT" || grep -q "^6.4.2 ${QT_SOURCE#*=} " "$SDK/stamps/qt6" 2>/dev/null; } &&
    [ -x "$SDK/qt6/bin/qt-cmake" ]; then
    say "qt6: present ($(cat "$SDK/stamps/qt6"))"
elif [ -f "$QT_ARCHIVE" ]; then
    started qt6 "unpacking $QT_ARCHIVE"
    sum=$(sha256sum "$QT_ARCHIVE" | cut -d' ' -f1)
    [ "$sum" = "$QT_ARCHIVE_SHA256" ] ||
        fail "qt6: $QT_ARCHIVE has sha256 $sum, not $QT_ARCHIVE_SHA256: remove it to build Qt from source"
    rm -rf "$SDK/qt6" "$SDK/.qt6-unpack"
    mkdir -p "$SDK/.qt6-unpack"
    tar -C "$SDK/.qt6-unpack" -xJf "$QT_ARCHIVE"
    [ -x "$SDK/.qt6-unpack/opt/qt6-mingw-6.4.2/bin/qt-cmake" ] || fail "qt6: the archive holds no opt/qt6-mingw-6.4.2"
    mv "$SDK/.qt6-unpack/opt/qt6-mingw-6.4.2" "$SDK/qt6"
    rm -rf "$SDK/.qt6-unpack"
    finished qt6 "$QT_WHAT"
else
    started qt6 "from Debian's source, about 10 minutes on 4 cores"
    # Qt's host tools (moc, rcc, uic) and its CMake files for the host.
    [ -x /usr/lib/qt6/libexec/moc ] || fail "qt6: the host's Qt tools are missing: run scripts/install-deps.sh windows"
    apt_source "$QT_SOURCE"
    qtsrc=$(source_dir qt6-base)
    rm -rf "$SDK/qt6"
    mkdir -p "$WORK/build-qt6"
    # Debian's source drops the wintab header (tablet events); Debian keeps
    # Qt's host CMake files under the multiarch folder.
    (cd "$WORK/build-qt6" && "$qtsrc/configure" -prefix "$SDK/qt6" -qt-host-path /usr -xplatform win32-g++ \
        -release -shared -nomake examples -nomake tests \
        -no-opengl -no-dbus -no-icu -no-pkg-config \
        -no-feature-sql -no-feature-vulkan -no-feature-zstd -no-feature-tabletevent \
        -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-freetype -qt-harfbuzz -qt-doubleconversion \
        -- -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) >"$WORK/qt6-configure.log" 2>&1 || {
        tail -n 60 "$WORK/qt6-configure.log" >&2
        fail "qt6: configure failed"
    }
    say "qt6: configured, compiling with $JOBS jobs"
    cmake --build "$WORK/build-qt6" --parallel "$JOBS" >"$WORK/qt6-build.log" 2>&1 || {
        tail -n 60 "$WORK/qt6-build.log" >&2
        fail "qt6: build failed"
    }
    cmake --install "$WORK/build-qt6" >"$WORK/qt6-install.log" 2>&1 || {
        tail -n 60 "$WORK/qt6-install.log" >&2
        fail "qt6: install failed"
    }
    finished qt6 "$QT_WHAT"
fi

# libUEMF, with the small iconv of scripts/windows-sdk/libuemf (mingw has
# none), checked first against the host's iconv.
UEMF_WHAT="${UEMF_SOURCE#*=} static, own iconv"
if has_stamp libuemf "$UEMF_WHAT"; then
    say "libuemf: present ($UEMF_WHAT)"
else
    started libuemf "${UEMF_SOURCE#*=}"
    if command -v cc >/dev/null 2>&1; then
        if ! cc -std=c99 -O2 -o "$WORK/iconv_check" "$ROOT/scripts/windows-sdk/libuemf/iconv.c" \
            "$ROOT/scripts/windows-sdk/libuemf/iconv_check.c" || ! "$WORK/iconv_check"; then
            fail "libuemf: the small iconv differs from the host's"
        fi
    else
        say "libuemf: no host compiler, the small iconv is not checked"
    fi
    apt_source "$UEMF_SOURCE"
    cmake_part libuemf "$ROOT/scripts/windows-sdk/libuemf" -DUEMF_SOURCE_DIR="$(source_dir libuemf)"
    finished libuemf "$UEMF_WHAT"
fi

# dxflib: its two sources, unchanged.
DXFLIB_WHAT="${DXFLIB_SOURCE#*=} static"
if has_stamp dxflib "$DXFLIB_WHAT"; then
    say "dxflib: present ($DXFLIB_WHAT)"
else
    started dxflib "${DXFLIB_SOURCE#*=}"
    apt_source "$DXFLIB_SOURCE"
    cmake_part dxflib "$ROOT/scripts/windows-sdk/dxflib" -DDXFLIB_SOURCE_DIR="$(source_dir dxflib)"
    finished dxflib "$DXFLIB_WHAT"
fi

# zlib (the reaction tables' XLSX and ODS are zip files): its sources, unchanged.
ZLIB_WHAT="${ZLIB_SOURCE#*=} static"
if has_stamp zlib "$ZLIB_WHAT"; then
    say "zlib: present ($ZLIB_WHAT)"
else
    started zlib "${ZLIB_SOURCE#*=}"
    apt_source "$ZLIB_SOURCE"
    cmake_part zlib "$ROOT/scripts/windows-sdk/zlib" -DZLIB_SOURCE_DIR="$(source_dir zlib)"
    finished zlib "$ZLIB_WHAT"
fi

# libxlsxwriter (the schedule of footings as XLSX) with its own CMake file:
# static, on the zlib above, with its bundled minizip, temporary files and
# MD5 (Debian links the system's minizip and OpenSSL instead), and its
# locale-independent number formatting.
XLSXWRITER_WHAT="${XLSXWRITER_SOURCE#*=} static, bundled minizip, dtoa, on zlib ${ZLIB_SOURCE#*=}"
if has_stamp libxlsxwriter "$XLSXWRITER_WHAT"; then
    say "libxlsxwriter: present ($XLSXWRITER_WHAT)"
else
    started libxlsxwriter "${XLSXWRITER_SOURCE#*=}"
    apt_source "$XLSXWRITER_SOURCE"
    cmake_part libxlsxwriter "$(source_dir libxlsxwriter)" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF \
        -DBUILD_EXAMPLES=OFF -DUSE_SYSTEM_MINIZIP=OFF -DUSE_OPENSSL_MD5=OFF -DUSE_DTOA_LIBRARY=ON \
        -DZLIB_LIBRARY="$LIBS/lib/libz.a" -DZLIB_INCLUDE_DIR="$LIBS/include" -DCMAKE_INSTALL_LIBDIR=lib
    finished libxlsxwriter "$XLSXWRITER_WHAT"
fi

# GoogleTest and GoogleMock with their own CMake files.
GTEST_WHAT="${GTEST_SOURCE#*=} static, gmock"
if has_stamp googletest "$GTEST_WHAT"; then
    say "googletest: present ($GTEST_WHAT)"
else
    started googletest "${GTEST_SOURCE#*=}"
    apt_source "$GTEST_SOURCE"
    cmake_part googletest "$(source_dir googletest)" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -DBUILD_SHARED_LIBS=OFF
    finished googletest "$GTEST_WHAT"
fi

# nlohmann-json: headers only, installed by its own CMake files with the
# package files find_package reads.
JSON_WHAT="${JSON_SOURCE#*=} headers"
if has_stamp nlohmann-json "$JSON_WHAT"; then
    say "nlohmann-json: present ($JSON_WHAT)"
else
    started nlohmann-json "${JSON_SOURCE#*=}"
    apt_source "$JSON_SOURCE"
    cmake_part nlohmann-json "$(source_dir nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
    finished nlohmann-json "$JSON_WHAT"
fi

if [ ! -f "$SDK/sdk.ready" ]; then
    {
        echo "# The Windows SDK of fundo (scripts/windows-sdk.sh): $MINGW, posix threads."
        echo "toolchain $TOOLCHAIN"
        echo "qt6 $(cat "$SDK/stamps/qt6") in $SDK/qt6"
        echo "libuemf $(cat "$SDK/stamps/libuemf") in $LIBS"
        echo "dxflib $(cat "$SDK/stamps/dxflib") in $LIBS"
        echo "zlib $(cat "$SDK/stamps/zlib") in $LIBS"
        echo "libxlsxwriter $(cat "$SDK/stamps/libxlsxwriter") in $LIBS"
        echo "googletest $(cat "$SDK/stamps/googletest") in $LIBS"
        echo "nlohmann-json $(cat "$SDK/stamps/nlohmann-json") in $LIBS"
        echo "configure $SDK/qt6/bin/qt-cmake -G Ninja -DQT_CHAINLOAD_TOOLCHAIN_FILE=$TOOLCHAIN -DFUNDO_WINDOWS_SDK=$SDK"
    } >"$SDK/sdk.ready.tmp"
    mv "$SDK/sdk.ready.tmp" "$SDK/sdk.ready"
    say "ready: $SDK/sdk.ready"
else
    say "nothing to do: $SDK/sdk.ready"
fi

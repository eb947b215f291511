#!/bin/sh
# Installs every Debian package the build, the tests and the program need.
# Idempotent: packages already installed are skipped, so a warm machine does nothing.
# `install-deps.sh fuzz` installs instead what `make fuzz` needs: clang and its
# sanitizer and libFuzzer runtimes; `install-deps.sh windows` what the Windows
# build needs (`make windows-sdk`, `make windows`, `make test-windows`): the
# mingw-w64 cross-compiler, the host's Qt tools (moc, rcc, uic, lrelease),
# dpkg-dev for Debian's sources, NSIS, wine and Xvfb to run what is built.
set -eu

case "${1:-}" in
    "")
        # python3-ezdxf reads the converter's DXF back in its round-trip test;
        # poppler-utils (pdftotext, pdffonts, pdfimages, pdfinfo) reads the PDF figures and the dossier back
        # (text, fonts, images, pages), librsvg2-bin (rsvg-convert) the SVG figures;
        # qt6-l10n-tools has lrelease, which compiles the Vietnamese texts of Qt's dialogs.
        # zlib1g-dev inflates the XLSX and ODS reaction tables; libxlsxwriter-dev
        # writes the schedule of footings as XLSX.
        # The two font packages carry the fonts the program pins its font names to
        # (output/program_fonts.h); the shell tests run with these fonts only.
        PACKAGES="g++ cmake make pkg-config qt6-base-dev qt6-svg-dev qt6-l10n-tools libuemf-dev libdxflib-dev nlohmann-json3-dev \
libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libxlsxwriter-dev xvfb xauth fonts-dejavu-core fonts-liberation2 python3-ezdxf poppler-utils \
librsvg2-bin"
        ;;
    fuzz)
        PACKAGES="cmake make clang libclang-rt-dev"
        ;;
    windows)
        PACKAGES="cmake make gcc g++-mingw-w64-x86-64-posix mingw-w64-tools ninja-build dpkg-dev xz-utils \
qt6-base-dev qt6-base-dev-tools qt6-l10n-tools librsvg2-bin nsis wine wine64 xvfb xauth poppler-utils \
x11-utils x11-apps netpbm"
        ;;
    *)
        echo "Cách dùng: $0 [fuzz|windows]" >&2
        exit 2
        ;;
esac

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "Cài đặt các gói còn thiếu:$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing

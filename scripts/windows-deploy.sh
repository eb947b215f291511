#!/bin/sh
# Stages what the Windows setup installs, and with --setup makes the setup program.
#
#   scripts/windows-deploy.sh [--setup] [BUILD_DIR]      (BUILD_DIR: build-windows)
#
# The install tree goes to BUILD_DIR/setup/root: the programs, the DLLs they
# import (followed through every DLL found, never listed by hand), the Qt
# plug-ins, the library files and example problems of data/, the help pages
# (help/ beside the programs, where HelpSystem looks first) and the program's
# fonts (BUILD_DIR/bin/fonts, when the build put any there). The Vietnamese
# translation of Qt's dialogs is a resource inside the programs. The NSIS
# lists of what to install and what to remove are written beside the tree,
# so the uninstaller removes exactly what was installed. --setup then runs
# makensis: BUILD_DIR/Fundo-<version>-setup.exe.
#
# DLLs are searched in the Qt the build used (its Qt6_DIR), the bin folders
# of the SDK (${FUNDO_WINDOWS_SDK:-$HOME/.cache/fundo/windows-sdk}) and the
# mingw run-time folders; one found nowhere must be a Windows system DLL
# (wine has its own copy of each), otherwise the staging fails.
# FUNDO_WINDOWS_PROGRAMS overrides the list of programs (names without .exe).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
setup=0
if [ "${1:-}" = "--setup" ]; then
    setup=1
    shift
fi
build=${1:-build-windows}
if [ $# -gt 1 ]; then
    echo "Cách dùng: $0 [--setup] [THƯ_MỤC_BUILD]" >&2
    exit 2
fi
case "$build" in /*) ;; *) build=$(pwd)/$build ;; esac
programs=${FUNDO_WINDOWS_PROGRAMS:-"fundo fundo-calc fundo-draw sheetconv"}
sdk=${FUNDO_WINDOWS_SDK:-$HOME/.cache/fundo/windows-sdk}
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
strip=${STRIP:-x86_64-w64-mingw32-strip}
mingw_dirs="/usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib"
wine_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows

fail() {
    echo "windows-deploy: $*" >&2
    exit 1
}

[ -f "$build/CMakeCache.txt" ] || fail "$build chưa được cấu hình (chạy make windows)"
command -v "$objdump" >/dev/null || fail "thiếu $objdump (scripts/install-deps.sh windows)"

# The Qt the executables were linked against: <prefix>/lib/cmake/Qt6.
qt_dir=$(sed -n 's/^Qt6_DIR:[A-Z]*=//p' "$build/CMakeCache.txt" | head -n 1)
[ -n "$qt_dir" ] && [ -d "$qt_dir" ] || fail "không thấy Qt6_DIR trong $build/CMakeCache.txt"
qt_prefix=$(cd "$qt_dir/../../.." && pwd)
[ -d "$qt_prefix/plugins/platforms" ] || fail "không thấy thư mục plug-in của Qt ở $qt_prefix/plugins"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt" | head -n 1)
if [ -z "$version" ]; then
    version=$(sed -n 's/^project(fundo VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
fi
[ -n "$version" ] || fail "không đọc được số phiên bản"

search_dirs="$qt_prefix/bin"
if [ -d "$sdk" ]; then
    for d in $(find "$sdk" -maxdepth 4 -type d -name bin 2>/dev/null | sort); do
        [ "$d" = "$qt_prefix/bin" ] || search_dirs="$search_dirs $d"
    done
fi
search_dirs="$search_dirs $mingw_dirs"

out=$build/setup
root=$out/root
rm -rf "$out"
mkdir -p "$root"
work=$out/work
mkdir -p "$work"

# The plug-ins, in the folders Qt looks for beside the program. Qt 6 has
# print support for Windows inside Qt6PrintSupport.dll, so no plug-in for it.
plugins="platforms/qwindows.dll platforms/qoffscreen.dll platforms/qminimal.dll styles/qwindowsvistastyle.dll
imageformats/qgif.dll imageformats/qico.dll imageformats/qjpeg.dll tls/qschannelbackend.dll tls/qcertonlybackend.dll"
required_plugins="platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll"

: >"$work/queue"
for p in $programs; do
    [ -f "$build/bin/$p.exe" ] || fail "thiếu $build/bin/$p.exe"
    cp "$build/bin/$p.exe" "$root/"
    echo "$root/$p.exe" >>"$work/queue"
done
for p in $plugins; do
    if [ -f "$qt_prefix/plugins/$p" ]; then
        mkdir -p "$root/$(dirname "$p")"
        cp "$qt_prefix/plugins/$p" "$root/$p"
        echo "$root/$p" >>"$work/queue"
    else
        case " $(echo $required_plugins) " in
            *" $p "*) fail "thiếu plug-in $qt_prefix/plugins/$p" ;;
        esac
    fi
done

# Breadth first over the imports; every DLL is looked at once. The bound is
# far above any real count (Qt and the run-time are about a dozen).
: >"$work/seen"
: >"$work/system"
i=0
while [ "$i" -lt "$(wc -l <"$work/queue")" ]; do
    i=$((i + 1))
    [ "$i" -le 400 ] || fail "quá nhiều DLL (hơn 400): vòng phụ thuộc?"
    file=$(sed -n "${i}p" "$work/queue")
    for dll in $("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r'); do
        key=$(echo "$dll" | tr 'A-Z' 'a-z')
        grep -qxF "$key" "$work/seen" && continue
        echo "$key" >>"$work/seen"
        found=""
        for d in $search_dirs; do
            [ -d "$d" ] || continue
            found=$(find "$d" -maxdepth 1 -type f -iname "$dll" | head -n 1)
            [ -n "$found" ] && break
        done
        if [ -n "$found" ]; then
            cp "$found" "$root/$(basename "$found")"
            echo "$root/$(basename "$found")" >>"$work/queue"
        else
            case "$key" in
                api-ms-win-* | ext-ms-win-*) ;;
                *)
                    if [ -d "$wine_dlls" ] && [ -z "$(find "$wine_dlls" -maxdepth 1 -iname "$dll" | head -n 1)" ]; then
                        fail "không tìm thấy $dll (cần cho $(basename "$file")) trong: $search_dirs"
                    fi
                    ;;
            esac
            echo "$dll" >>"$work/system"
        fi
    done
done

# Library files and example problems beside the programs (the program folder
# is where the program looks for them), and the help pages in help/.
for f in "$here"/data/*; do
    [ -f "$f" ] && cp "$f" "$root/"
done
mkdir -p "$root/help"
cp "$here"/help/*.html "$here"/help/*.css "$root/help/"
if [ -d "$build/bin/fonts" ]; then
    mkdir -p "$root/fonts"
    find "$build/bin/fonts" -maxdepth 1 -type f \( -iname '*.ttf' -o -iname '*.otf' -o -iname '*.ttc' \
        -o -iname '*.txt' -o -iname 'LICENSE*' -o -iname 'COPYING*' \) -exec cp {} "$root/fonts/" \;
    rmdir "$root/fonts" 2>/dev/null || true
fi
cp "$here/LICENSE" "$root/LICENSE.txt"

# The debug information stays in the build; the setup ships without it
# (a tenth of the size: libstdc++ alone carries 20 MB of it).
find "$root" -type f \( -iname '*.exe' -o -iname '*.dll' \) -exec "$strip" --strip-debug {} \;

# NSIS lists. Paths inside the tree use "\"; a name with a quote or a "$"
# would need escaping and is refused instead.
(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/files"
(cd "$root" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/dirs"
if grep -q '["$`]' "$work/files" "$work/dirs"; then
    fail "tên tệp có dấu \" \$ hoặc \` trong $root"
fi
{
    echo "; Written by scripts/windows-deploy.sh: what the setup installs."
    current="-"
    while IFS= read -r f; do
        d=$(dirname "$f")
        if [ "$d" != "$current" ]; then
            if [ "$d" = "." ]; then
                echo "  SetOutPath \"\$INSTDIR\""
            else
                printf '  SetOutPath "$INSTDIR\\%s"\n' "$(printf '%s' "$d" | tr '/' '\\')"
            fi
            current=$d
        fi
        printf '  File "%s"\n' "$root/$f"
    done <"$work/files"
    echo "  SetOutPath \"\$INSTDIR\""
} >"$out/install-files.nsh"
{
    echo "; Written by scripts/windows-deploy.sh: what the uninstaller removes."
    while IFS= read -r f; do
        printf '  Delete "$INSTDIR\\%s"\n' "$(printf '%s' "$f" | tr '/' '\\')"
    done <"$work/files"
    # Deepest folders first; RMDir without /r leaves a folder that holds
    # anything the user put there.
    LC_ALL=C sort -r "$work/dirs" | while IFS= read -r d; do
        printf '  RMDir "$INSTDIR\\%s"\n' "$(printf '%s' "$d" | tr '/' '\\')"
    done
} >"$out/uninstall-files.nsh"

size_kb=$(du -sk "$root" | cut -f1)
echo "windows-deploy: $(wc -l <"$work/files") tệp ($size_kb KiB) trong $root"
echo "windows-deploy: DLL hệ thống (không kèm theo): $(sort -u "$work/system" | tr '\n' ' ')"

if [ "$setup" -eq 1 ]; then
    command -v makensis >/dev/null || fail "thiếu makensis (scripts/install-deps.sh windows)"
    setup_exe="$build/Fundo-$version-setup.exe"
    # makensis takes the files from the staged tree; its own output goes to a
    # log, shown only when it fails.
    if ! makensis -V2 -INPUTCHARSET UTF8 -NOCD \
        "-DFUNDO_VERSION=$version" "-DFUNDO_STAGE=$out" "-DFUNDO_SIZE_KB=$size_kb" \
        "-DFUNDO_OUTFILE=$setup_exe" "$here/packaging/windows/fundo.nsi" >"$work/makensis.log" 2>&1; then
        cat "$work/makensis.log" >&2
        fail "makensis thất bại"
    fi
    echo "windows-deploy: $setup_exe"
fi

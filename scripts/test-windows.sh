#!/bin/sh
# The Windows build tested under wine (`make test-windows`):
#
#   scripts/test-windows.sh [BUILD_DIR]        (BUILD_DIR: build-windows)
#
# 1. builds everything BUILD_DIR holds (the programs and the test programs);
# 2. runs every test program (bin/*_tests.exe) under wine, the Qt ones with
#    the offscreen platform plug-in;
# 3. calculates every example of tests/examples with fundo-calc.exe and
#    compares exit code, notices and reports byte for byte;
# 4. installs the setup program silently into a fresh wine prefix, finds the
#    program from the Start-menu shortcut's target, checks that the installed
#    tree is the staged one and that ".FDO" opens with the program;
# 5. calculates an example named "Móng đơn M1.FDO" in a folder with Vietnamese
#    letters with the installed fundo-calc.exe, starts the installed fundo.exe
#    under Xvfb (once from the shortcut's target, once by "opening" the data
#    file) and waits for its main window, writes the sheet's PDF and the
#    dossier with the installed fundo-draw.exe and reads them with pdfinfo;
#    makes a project from a reaction table there, runs it with its schedule
#    as XLSX and writes the project's dossier;
# 6. uninstalls silently: nothing may be left in the program folder.
#
# Every wait is bounded. Logs, screenshots and the prefixes go to
# BUILD_DIR/test-windows (the prefixes are removed at the end unless
# FUNDO_KEEP_PREFIX=1). Exit code 0 when every check passed, 1 otherwise.
set -u

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-windows}
case "$build" in /*) ;; *) build=$(pwd)/$build ;; esac
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
out=$build/test-windows
mingw_dirs="/usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib"

export WINEDEBUG=-all
# No prompts for wine's .NET and browser add-ons: the programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8

results=""
failed=0
record() {  # record PASS|FAIL|SKIP "what"
    results="$results$1  $2
"
    [ "$1" = FAIL ] && failed=$((failed + 1))
    printf '[%s] %s\n' "$1" "$2"
}

die() {
    echo "test-windows: $*" >&2
    exit 1
}

winpath() {  # a Unix path as wine sees it on drive Z:
    printf 'Z:%s' "$1" | tr '/' '\\'
}

[ -f "$build/CMakeCache.txt" ] || die "$build chưa được cấu hình (chạy make windows)"
for tool in wine wineboot wineserver Xvfb xwininfo pdfinfo makensis; do
    command -v "$tool" >/dev/null || die "thiếu $tool (scripts/install-deps.sh windows)"
done

rm -rf "$out"
mkdir -p "$out/logs" "$out/shots" "$out/work"
started=$(date +%s)

# --- 1. build -------------------------------------------------------------
if cmake --build "$build" -j "$jobs" >"$out/logs/build.log" 2>&1; then
    record PASS "dựng $build"
else
    tail -n 40 "$out/logs/build.log"
    record FAIL "dựng $build (xem $out/logs/build.log)"
fi

qt_dir=$(sed -n 's/^Qt6_DIR:[A-Z]*=//p' "$build/CMakeCache.txt" | head -n 1)
qt_prefix=$(cd "$qt_dir/../../.." 2>/dev/null && pwd) || die "không thấy Qt6_DIR trong $build/CMakeCache.txt"
winepath_list=$(winpath "$build/bin")
for d in "$qt_prefix/bin" $mingw_dirs; do
    winepath_list="$winepath_list;$(winpath "$d")"
done

new_prefix() {  # new_prefix DIR: an empty prefix, made and settled
    rm -rf "$1"
    WINEPREFIX=$1 timeout -k 10 240 wineboot -i >"$out/logs/wineboot-$(basename "$1").log" 2>&1 &&
        WINEPREFIX=$1 timeout -k 10 120 wineserver -w
}

end_prefix() {  # end_prefix DIR: every process of that prefix ended
    WINEPREFIX=$1 wineserver -k 2>/dev/null
    WINEPREFIX=$1 timeout 30 wineserver -w 2>/dev/null
    return 0
}

# --- 2. the test programs -------------------------------------------------
# The QtTest classes, each in a process of its own with its report in a file:
# under wine QtTest writes nothing to the console, and -o starts its file
# afresh for every class.
run_shell_tests() {  # run_shell_tests EXE
    shell_logs=$out/logs/shell
    mkdir -p "$shell_logs"
    classes=$(cd "$build/bin" && WINEPREFIX=$tests_prefix WINEPATH=$winepath_list \
        timeout -k 10 120 wine "$1" --classes 2>/dev/null | tr -d '\r')
    if [ -z "$classes" ]; then
        record FAIL "shell_tests.exe: không đọc được danh sách lớp thử"
        return
    fi
    shell_failed=""
    shell_retried=""
    for class in $classes; do
        report=$shell_logs/$class.txt
        # A class that fails is run once more, on its own: a wine process now
        # and then ends badly for reasons of wine's. It passes only if the
        # second run passes whole, and the summary names it either way.
        for attempt in 1 2; do
            rm -f "$report"
            (cd "$build/bin" && WINEPREFIX=$tests_prefix WINEPATH=$winepath_list \
                QT_PLUGIN_PATH=$(winpath "$qt_prefix/plugins") \
                timeout -k 10 600 wine "$1" "$class" -o "$(winpath "$report"),txt") >"$shell_logs/$class.log" 2>&1
            code=$?
            if [ "$code" -eq 0 ] && grep -q "^Totals: .* 0 failed" "$report" 2>/dev/null; then
                [ "$attempt" -eq 1 ] || shell_retried="$shell_retried $class"
                break
            fi
            grep -E "^(FAIL|QFATAL|Totals)" "$report" 2>/dev/null | head -n 20
            cp "$report" "$shell_logs/$class.attempt$attempt.txt" 2>/dev/null
            [ "$attempt" -eq 2 ] && shell_failed="$shell_failed $class"
        done
    done
    if [ -n "$shell_retried" ]; then
        record PASS "shell_tests.exe: đạt ở lần chạy thứ hai:$shell_retried (lần đầu: $shell_logs/*.attempt1.txt)"
    fi
    if [ -z "$shell_failed" ]; then
        record PASS "shell_tests.exe ($(echo $classes | wc -w) lớp)"
    else
        record FAIL "shell_tests.exe:$shell_failed (xem $shell_logs)"
    fi
}

tests_prefix=$out/prefix-tests
if new_prefix "$tests_prefix"; then
    # Wine's null display driver: windows are made without a display, so the
    # forwarding through window messages is tested here too.
    WINEPREFIX=$tests_prefix timeout -k 10 60 wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f \
        >"$out/logs/null-driver.log" 2>&1 && WINEPREFIX=$tests_prefix timeout -k 10 60 wineserver -w
    found=0
    for exe in "$build"/bin/*_tests.exe; do
        [ -f "$exe" ] || continue
        found=1
        name=$(basename "$exe" .exe)
        if [ "$name" = shell_tests ]; then
            run_shell_tests "$exe"
            continue
        fi
        # The test programs read their fixtures by the Unix paths compiled in:
        # run from drive Z:, where "/work/..." is that same file.
        if (cd "$build/bin" && WINEPREFIX=$tests_prefix WINEPATH=$winepath_list QT_QPA_PLATFORM=offscreen \
            QT_PLUGIN_PATH=$(winpath "$qt_prefix/plugins") timeout -k 10 1200 wine "$exe") \
            >"$out/logs/$name.log" 2>&1; then
            record PASS "$name.exe"
        else
            tail -n 30 "$out/logs/$name.log"
            record FAIL "$name.exe (xem $out/logs/$name.log)"
        fi
    done
    [ "$found" -eq 1 ] || record FAIL "không có chương trình thử nào trong $build/bin (*_tests.exe)"
else
    record FAIL "tạo wine prefix $tests_prefix"
fi

# --- 3. the examples, byte for byte --------------------------------------
# The reports of NAME that differ between two folders (" .RTC .LUN"), a
# report missing on one side included.
report_differences() {  # report_differences EXPECTED ACTUAL NAME
    for ext in RTC CLN LUN CLM; do
        if [ -f "$1/$3.$ext" ] || [ -f "$2/$3.$ext" ]; then
            cmp -s "$1/$3.$ext" "$2/$3.$ext" || printf ' .%s' "$ext"
        fi
    done
}
calc=$build/bin/fundo-calc.exe
if [ -f "$calc" ] && [ -d "$tests_prefix" ]; then
    bad=""
    count=0
    for dir in "$here"/tests/examples/*/; do
        name=$(basename "$dir")
        count=$((count + 1))
        [ "$count" -le 200 ] || break
        run=$out/work/examples/$name
        mkdir -p "$run"
        cp "$dir/$name.FDO" "$run/"
        set -- --notices notices.txt
        if [ -f "$dir/$name.answers" ]; then
            cp "$dir/$name.answers" "$run/"
            set -- "$@" --answers "$name.answers"
        fi
        (cd "$run" && WINEPREFIX=$tests_prefix WINEPATH=$winepath_list timeout -k 10 120 \
            wine "$calc" "$@" "$name.FDO") >"$run/output.txt" 2>&1
        code=$?
        why=""
        [ "$code" = "$(tr -d ' \r\n' <"$dir/exit_code")" ] || why="$why mã thoát $code"
        cmp -s "$run/notices.txt" "$dir/notices.txt" || why="$why notices.txt"
        why="$why$(report_differences "$dir" "$run" "$name")"
        [ -z "$why" ] || bad="$bad $name:[$why ]"
    done
    if [ -z "$bad" ]; then
        record PASS "$count ví dụ: báo cáo giống hệt bản Linux"
    else
        record FAIL "ví dụ khác bản Linux:$bad (xem $out/work/examples)"
    fi
    # The problems shipped in data/ have no stored reports: the Linux build's
    # own fundo-calc gives them, when it is built beside (as in CI).
    linux_calc=$here/build/bin/fundo-calc
    if [ -x "$linux_calc" ]; then
        bad=""
        count=0
        for data in "$here"/data/*.FDO; do
            name=$(basename "$data" .FDO)
            count=$((count + 1))
            for side in linux windows; do
                mkdir -p "$out/work/data/$side"
                cp "$data" "$out/work/data/$side/"
            done
            (cd "$out/work/data/linux" && timeout -k 10 120 "$linux_calc" "$name.FDO") >/dev/null 2>&1
            linux_code=$?
            (cd "$out/work/data/windows" && WINEPREFIX=$tests_prefix WINEPATH=$winepath_list timeout -k 10 120 \
                wine "$calc" "$name.FDO") >/dev/null 2>&1
            code=$?
            why=""
            [ "$code" = "$linux_code" ] || why="$why mã thoát $code/$linux_code"
            why="$why$(report_differences "$out/work/data/linux" "$out/work/data/windows" "$name")"
            [ -z "$why" ] || bad="$bad $name:[$why ]"
        done
        if [ -z "$bad" ]; then
            record PASS "$count bài mẫu trong data/: báo cáo giống hệt bản Linux"
        else
            record FAIL "bài mẫu khác bản Linux:$bad (xem $out/work/data)"
        fi
    else
        record SKIP "bài mẫu trong data/: chưa dựng bản Linux ($linux_calc)"
    fi
else
    record FAIL "thiếu $calc"
fi
end_prefix "$tests_prefix"

# --- 4. the setup ---------------------------------------------------------
setup_exe=$(ls -t "$build"/Fundo-*-setup.exe 2>/dev/null | head -n 1)
prefix=$out/prefix-setup
program_dir=""
if [ -z "$setup_exe" ]; then
    record FAIL "không có $build/Fundo-*-setup.exe (make windows-setup)"
elif ! new_prefix "$prefix"; then
    record FAIL "tạo wine prefix $prefix"
else
    WINEPREFIX="$prefix"
    export WINEPREFIX
    timeout -k 10 300 wine "$setup_exe" /S >"$out/logs/setup.log" 2>&1
    code=$?
    timeout 120 wineserver -w
    if [ "$code" -eq 0 ]; then
        record PASS "cài đặt im lặng $(basename "$setup_exe") /S"
    else
        record FAIL "cài đặt im lặng: mã thoát $code"
    fi

    # The program is found from the Start-menu shortcut, as a user finds it.
    lnk=$(find "$prefix/drive_c" -path '*Start Menu/Programs/Fundo.lnk' 2>/dev/null | head -n 1)
    target=""
    if [ -n "$lnk" ]; then
        target=$(python3 - "$lnk" <<'EOF'
import struct, sys
# A shell link: its LinkInfo holds the target's local path (Unicode when the
# header is long enough, else in the ANSI code page).
d = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", d, 0x14)[0]
pos = 0x4C
if flags & 1:
    pos += 2 + struct.unpack_from("<H", d, pos)[0]
if flags & 2:
    hsize, liflags, _, lbp = struct.unpack_from("<IIII", d, pos + 4)
    if hsize >= 0x24:
        off = pos + struct.unpack_from("<I", d, pos + 28)[0]
        end = off
        while d[end:end + 2] != b"\0\0" and end < len(d):
            end += 2
        print(d[off:end].decode("utf-16-le"))
    elif liflags & 1:
        off = pos + lbp
        print(d[off:d.index(b"\0", off)].decode("cp1252", "replace"))
EOF
)
    fi
    if [ -n "$target" ]; then
        exe_unix=$(timeout 60 winepath -u "$target" 2>/dev/null)
        program_dir=$(dirname "$exe_unix")
    fi
    if [ -n "$target" ] && [ -f "$exe_unix" ] && [ "$(basename "$exe_unix")" = fundo.exe ]; then
        record PASS "lối tắt Start-menu trỏ tới $target"
    else
        record FAIL "lối tắt Start-menu Fundo.lnk (thấy: '${lnk:-không có}', đích '${target}')"
        # The rest is still checked, in the folder the setup recorded.
        installed=$(timeout 60 wine reg query 'HKEY_LOCAL_MACHINE\Software\Fundo' /v InstallDir 2>/dev/null |
            tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p')
        program_dir=""
        if [ -n "$installed" ]; then
            program_dir=$(timeout 60 winepath -u "$installed" 2>/dev/null)
            target="$installed\\fundo.exe"
            exe_unix=$program_dir/fundo.exe
        fi
        [ -d "$program_dir" ] || program_dir=""
    fi

    if [ -n "$program_dir" ]; then
        missing=$( (cd "$build/setup/root" && find . -type f) | while IFS= read -r f; do
            cmp -s "$build/setup/root/$f" "$program_dir/$f" || echo "$f"
        done)
        extra=$( (cd "$program_dir" && find . -type f) | while IFS= read -r f; do
            [ -f "$build/setup/root/$f" ] || [ "$f" = ./uninstall.exe ] || echo "$f"
        done)
        if [ -z "$missing$extra" ]; then
            record PASS "thư mục chương trình đúng như cây đã dàn dựng ($program_dir)"
        else
            record FAIL "thư mục chương trình khác cây dàn dựng: thiếu/khác [$missing] thừa [$extra]"
        fi
        command=$(timeout 60 wine reg query 'HKEY_CLASSES_ROOT\Fundo.TepSoLieu\shell\open\command' /ve 2>/dev/null |
            tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p')
        file_class=$(timeout 60 wine reg query 'HKEY_CLASSES_ROOT\.FDO' /ve 2>/dev/null |
            tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p')
        if [ "$file_class" = Fundo.TepSoLieu ] && [ "$command" = "\"$target\" \"%1\"" ]; then
            record PASS ".FDO mở bằng $command"
        else
            record FAIL ".FDO: lớp '$file_class', lệnh '$command'"
        fi
    fi
fi

# --- 5. the installed programs -------------------------------------------
if [ -n "$program_dir" ]; then
    folder="$out/work/Thư mục dự án"
    mkdir -p "$folder"
    data="$folder/Móng đơn M1.FDO"
    example=$here/tests/examples/design_rect_basic
    cp "$example/design_rect_basic.FDO" "$data"
    timeout -k 10 120 wine "$program_dir/fundo-calc.exe" "$(winpath "$data")" >"$out/logs/calc-vi.log" 2>&1
    code=$?
    why=""
    [ "$code" -eq 0 ] || why="$why mã thoát $code"
    for ext in RTC CLN LUN CLM; do
        cmp -s "$example/design_rect_basic.$ext" "$folder/Móng đơn M1.$ext" || why="$why .$ext"
    done
    if [ -z "$why" ]; then
        record PASS "fundo-calc.exe đã cài tính \"Thư mục dự án/Móng đơn M1.FDO\": báo cáo đúng"
    else
        record FAIL "fundo-calc.exe đã cài với tên tiếng Việt:$why (xem $out/logs/calc-vi.log)"
    fi

    pdf="$folder/Bản vẽ M1.pdf"
    timeout -k 10 180 wine "$program_dir/fundo-draw.exe" --sheet-print "$(winpath "$pdf")" "$(winpath "$data")" \
        >"$out/logs/draw.log" 2>&1
    code=$?
    if [ "$code" -eq 0 ] && pdfinfo "$pdf" >"$out/logs/pdfinfo.log" 2>&1; then
        record PASS "fundo-draw.exe đã cài ghi bản vẽ PDF ($(sed -n 's/^Pages: *//p' "$out/logs/pdfinfo.log") trang)"
        cp "$pdf" "$out/shots/ban-ve.pdf"
    else
        record FAIL "fundo-draw.exe --sheet-print: mã thoát $code (xem $out/logs/draw.log)"
    fi

    # The dossier in the serif face the program ships, every font embedded.
    dossier="$folder/Thuyết minh M1.pdf"
    timeout -k 10 180 wine "$program_dir/fundo-draw.exe" --dossier "$(winpath "$dossier")" "$(winpath "$data")" \
        >"$out/logs/dossier.log" 2>&1
    code=$?
    fonts=$(pdffonts "$dossier" 2>/dev/null | tail -n +3)
    if [ "$code" -eq 0 ] && printf '%s\n' "$fonts" | grep -q LiberationSerif &&
        ! printf '%s\n' "$fonts" | awk '{ if ($(NF-4) != "yes") bad = 1 } END { exit !bad }'; then
        record PASS "fundo-draw.exe đã cài ghi thuyết minh PDF ($(pdfinfo "$dossier" | sed -n 's/^Pages: *//p') trang, phông nhúng đủ)"
        cp "$dossier" "$out/shots/thuyet-minh.pdf"
    else
        record FAIL "fundo-draw.exe --dossier: mã thoát $code, phông [$fonts] (xem $out/logs/dossier.log)"
    fi

    # A whole building with the installed programs, in a Vietnamese folder:
    # a reaction table (XLSX) made a project, run with its schedule as XLSX,
    # then the project's dossier.
    table="$folder/Phản lực chân cột.xlsx"
    cp "$here/tests/reactions/fixtures/etabs_reactions.xlsx" "$table"
    project="$folder/Công trình.json"
    schedule="$folder/Thống kê móng.xlsx"
    pdossier="$folder/Thuyết minh công trình.pdf"
    why=""
    timeout -k 10 120 wine "$program_dir/fundo-calc.exe" --import "$(winpath "$table")" \
        --template "$(winpath "$data")" --out "$(winpath "$project")" >"$out/logs/import.log" 2>&1 ||
        why="$why --import: mã thoát $?"
    if [ -z "$why" ]; then
        timeout -k 10 180 wine "$program_dir/fundo-calc.exe" --project "$(winpath "$project")" \
            --xlsx "$(winpath "$schedule")" >"$out/logs/project.log" 2>&1 || why="$why --project: mã thoát $?"
        grep -q "Kiểu móng M1" "$out/logs/project.log" || why="$why không có kiểu móng M1"
        [ "$(head -c 2 "$schedule" 2>/dev/null)" = PK ] || why="$why không có bảng XLSX"
        timeout -k 10 180 wine "$program_dir/fundo-draw.exe" --project-dossier "$(winpath "$project")" \
            "$(winpath "$pdossier")" >"$out/logs/project-dossier.log" 2>&1 || why="$why --project-dossier: mã thoát $?"
        pdfinfo "$pdossier" >"$out/logs/project-pdfinfo.log" 2>&1 || why="$why thuyết minh công trình không đọc được"
    fi
    if [ -z "$why" ]; then
        record PASS "fundo-calc.exe và fundo-draw.exe đã cài: công trình từ bảng phản lực XLSX, bảng thống kê XLSX, thuyết minh công trình ($(sed -n 's/^Pages: *//p' "$out/logs/project-pdfinfo.log") trang)"
    else
        record FAIL "công trình với chương trình đã cài:$why (xem $out/logs/import.log, project.log, project-dossier.log)"
    fi

    # The desktop program under a display of its own. The prefix's desktop
    # process, started by the runs above without a display, must end first,
    # or the windows go nowhere.
    end_prefix "$WINEPREFIX"
    fdfile=$out/work/display
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >"$out/logs/xvfb.log" 2>&1 &
    xvfb_pid=$!
    n=0
    while [ ! -s "$fdfile" ] && [ "$n" -lt 100 ]; do
        sleep 0.1
        n=$((n + 1))
    done
    if [ -s "$fdfile" ]; then
        DISPLAY=":$(head -n 1 "$fdfile")"
        export DISPLAY
        # gui_run NAME COMMAND...: starts it, waits at most 90 s for the main
        # window, takes a screenshot, ends the prefix's processes.
        gui_run() {
            what=$1
            shift
            "$@" >"$out/logs/gui-$what.log" 2>&1 &
            gui_pid=$!
            seen=""
            i=0
            while [ "$i" -lt 90 ]; do
                seen=$(xwininfo -root -tree 2>/dev/null | grep -F '"Fundo - Phiên bản' | head -n 1)
                [ -n "$seen" ] && break
                sleep 1
                i=$((i + 1))
            done
            if [ -n "$seen" ]; then
                echo "cửa sổ: $seen" >>"$out/logs/gui-$what.log"
                sleep 3  # let it paint before the screenshot
                if command -v xwd >/dev/null && command -v xwdtopnm >/dev/null && command -v pnmtopng >/dev/null; then
                    xwd -root -silent 2>/dev/null | xwdtopnm 2>/dev/null | pnmtopng >"$out/shots/$what.png" 2>/dev/null
                fi
            fi
            kill "$gui_pid" 2>/dev/null
            end_prefix "$WINEPREFIX"
            wait "$gui_pid" 2>/dev/null
            [ -n "$seen" ]
        }
        if [ ! -f "$exe_unix" ]; then
            record FAIL "thiếu fundo.exe trong $program_dir"
        elif gui_run main wine "$exe_unix"; then
            record PASS "fundo.exe (đích của lối tắt) mở cửa sổ chính (ảnh: $out/shots/main.png)"
        else
            record FAIL "fundo.exe: không thấy cửa sổ chính sau 90 s (xem $out/logs/gui-main.log)"
        fi
        # Opening the data file as Explorer does: the ".FDO" type starts the program.
        if [ ! -f "$exe_unix" ]; then
            :
        elif gui_run open-fdo wine start /wait /unix "$data"; then
            record PASS "mở \"Móng đơn M1.FDO\" theo kiểu tệp: cửa sổ chính hiện (ảnh: $out/shots/open-fdo.png)"
        else
            record FAIL "mở \"Móng đơn M1.FDO\" theo kiểu tệp: không thấy cửa sổ chính (xem $out/logs/gui-open-fdo.log)"
        fi
    else
        record FAIL "Xvfb không chạy (xem $out/logs/xvfb.log)"
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null

    # --- 6. uninstall -----------------------------------------------------
    timeout -k 10 120 wine "$program_dir/uninstall.exe" /S >"$out/logs/uninstall.log" 2>&1
    code=$?
    # The uninstaller runs a copy of itself from the temporary folder and
    # returns at once: wait for the folder to go, at most 60 s.
    i=0
    while [ -e "$program_dir" ] && [ "$i" -lt 60 ]; do
        sleep 1
        i=$((i + 1))
    done
    timeout 60 wineserver -w
    left=$(find "$prefix/drive_c" -path '*Start Menu/Programs/Fundo.lnk' 2>/dev/null)
    file_class=$(timeout 60 wine reg query 'HKEY_CLASSES_ROOT\.FDO' /ve 2>/dev/null | tr -d '\r' |
        sed -n 's/.*REG_SZ[[:space:]]*//p')
    if [ "$code" -eq 0 ] && [ ! -e "$program_dir" ] && [ -z "$left" ] && [ -z "$file_class" ]; then
        record PASS "gỡ bỏ im lặng /S: thư mục chương trình, lối tắt và kiểu tệp .FDO đã hết"
    else
        record FAIL "gỡ bỏ: mã thoát $code, còn lại: $(find "$program_dir" 2>/dev/null | head -n 20 | tr '\n' ' ') ${left} ${file_class}"
    fi
    end_prefix "$prefix"
fi

if [ "${FUNDO_KEEP_PREFIX:-0}" != 1 ]; then
    rm -rf "$out/prefix-tests" "$out/prefix-setup"
fi

echo
echo "=== Kiểm thử bản Windows dưới wine ($(($(date +%s) - started)) s) ==="
printf '%s' "$results"
if [ "$failed" -eq 0 ]; then
    echo "Tất cả đều đạt."
    exit 0
fi
echo "$failed mục không đạt."
exit 1

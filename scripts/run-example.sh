#!/bin/sh
# Starts the desktop program on an example problem; without a display, or
# before the desktop program is built, calculates the example with
# fundo-calc and prints its reports.
set -eu
BUILD="$1"
EXAMPLE="$2"
BIN="$BUILD/bin"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$BIN/fundo" ]; then
    exec "$BIN/fundo" "$EXAMPLE"
fi

if [ -x "$BIN/fundo" ]; then
    echo "Không có màn hình (DISPLAY trống): chạy fundo-calc trên $EXAMPLE thay cho chương trình."
else
    echo "Chương trình giao diện chưa được xây dựng: chạy fundo-calc trên $EXAMPLE."
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$EXAMPLE" "$WORK/"
DATA="$WORK/$(basename "$EXAMPLE")"
status=0
"$BIN/fundo-calc" "$DATA" || status=$?
BASE="${DATA%.*}"
for ext in RTC CLN LUN CLM; do
    if [ -f "$BASE.$ext" ]; then
        echo
        echo "===== $(basename "$BASE").$ext ====="
        tr -d '\r' < "$BASE.$ext"
    fi
done
exit $status

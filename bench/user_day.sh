#!/usr/bin/env bash
# A long user's day with the tray program (tests/tray/KadoUserDayTest.cpp): 200 pop-ups
# opened each of the three ways, picked by pointer and by keys, left by the pointer, behind
# another program, with the hard switch turned and KadoCmd switching in between; prints the
# slowest close after the pointer left.
# Usage: bench/user_day.sh [POPUPS]   (default 200; takes several minutes)
set -euo pipefail
. "$(dirname "$0")/prologue.sh" user_day_tests
KADO_USER_DAY_STEPS="${1:-200}" "$winerun" "$KADO_BUILD/bin/user_day_tests.exe"

#!/usr/bin/env bash
# tools/screenshots.sh: the README's and the help document's pictures, taken from the real
# programs. The pop-up tests open every pop-up in Kado.exe under the simulator and the tray
# icon tests show every state in the notification area; each saves what the screen shows,
# and this script copies those pictures into docs/images/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
"$root/tools/build.sh" x86_64 popup_tests trayicon_shell_tests >&2
export KADO_BUILD="$root/build/x86_64"
shots="$KADO_BUILD/screenshots"
rm -f "$shots"/popup_*.png "$shots"/tray_icon_*.png
"$root/tools/winerun" "$KADO_BUILD/bin/popup_tests.exe" --gtest_filter='*EachRadioState*' >/dev/null
"$root/tools/winerun" "$KADO_BUILD/bin/trayicon_shell_tests.exe" --gtest_filter='*EachState*' >/dev/null

out="$root/docs/images"
mkdir -p "$out"
cp "$shots/popup_three_both_on.png" "$out/popup-three.png"
cp "$shots/popup_three_both_off.png" "$out/popup-three-all-off.png"
cp "$shots/popup_one_bt.png" "$out/popup-one.png"
cp "$shots/popup_switchoff_both.png" "$out/popup-switchoff.png"
# The six tray states side by side, each as the notification area showed it, enlarged.
icons=()
for state in 143 147 145 144 148 146; do icons+=("$shots/tray_icon_$state.png"); done
convert "${icons[@]}" -filter point -resize 400% -bordercolor '#256F95' -border 8 +append "$out/tray-states.png"
# Stable bytes for unchanged pictures: no time stamps in the files.
for f in "$out"/*.png; do mogrify -strip -define png:exclude-chunks=date,time "$f"; done
ls "$out"

#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix and on an Xvfb display of its own, both
# made for this run and removed after it, so that installing and removing packages never
# touches the build tree's shared prefix. A 32-bit (x86) program runs under the 32-bit
# Wine, in a namespace of its own too.
#   own_prefix.sh BUILD_TREE x86_64|x86 PROGRAM [ARGS...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
usage="usage: own_prefix.sh BUILD_TREE x86_64|x86 PROGRAM [ARGS...]"
tree="$(cd "${1:?$usage}" && pwd)"
arch="${2:?$usage}"
shift 2
KADO_BUILD="$(mktemp -d "$tree/own-prefix.XXXXXX")"
export KADO_BUILD
# No menu entries or file associations for the Linux desktop from the shortcuts the
# package creates; no Mono or Gecko installers.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
if [ "$arch" = x86 ]; then
  . "$root/tools/wine32-env.sh"
else
  . "$root/tools/wine-env.sh"
fi

# Until the program runs, a failure is the set-up's: it says which step failed, since the
# script ends on the first failure and what ended it is otherwise never seen.
running=""
cleanup() {
  local status=$? command="$BASH_COMMAND"
  if [ "$status" != 0 ] && [ -z "$running" ]; then
    echo "own_prefix: the prefix or display could not be made ready (status $status): $command" >&2
  fi
  if [ "$arch" = x86 ]; then
    kado32_stop
  else
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    /usr/lib/wine/wineserver -w 2>/dev/null || true
  fi
  # Our display's server, while it still holds the display: never another tree's.
  local n pid server
  if read -r n pid 2>/dev/null <"$KADO_BUILD/.display" &&
     server="$(kado_display_server "$n" "$pid")"; then
    kill "$server"
  fi
  rm -rf "$KADO_BUILD"
}
trap cleanup EXIT
if [ "$arch" = x86 ]; then kado32_start; else kado_wine_ready; fi
# Which display and prefix the program met, for when it fails.
echo "own_prefix: prefix $WINEPREFIX, display $DISPLAY (Xvfb $(cut -d' ' -f2 "$KADO_BUILD/.display"))" >&2
running=1
if [ "$arch" = x86 ]; then
  (kado32_exec "$WINELOADER" "$@")
else
  "$WINELOADER" "$@"
fi

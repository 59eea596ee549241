# Sourced by the scripts that run Windows programs: a Wine prefix of the build tree's own,
# one persistent wineserver, and an Xvfb display started on demand.
# Needs KADO_BUILD (the x86_64 build tree) to be set by the caller.

: "${KADO_BUILD:?KADO_BUILD must name the build tree}"
export WINELOADER=/usr/lib/wine/wine64
export WINEPREFIX="$KADO_BUILD/wineprefix"
export WINEARCH=win64
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEDEBUG="${WINEDEBUG:--all}"

kado_lock() { exec 9>"$KADO_BUILD/.wine.lock"; flock 9; }
kado_unlock() { flock -u 9; exec 9>&-; }

# Starts Xvfb on a free display number unless the one recorded for this tree is alive.
kado_display() {
  local f="$KADO_BUILD/.display" n pid
  if [ -f "$f" ]; then
    read -r n pid <"$f" || true
    if [ -n "${pid:-}" ] && kill -0 "$pid" 2>/dev/null; then export DISPLAY=":$n"; return; fi
  fi
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    # Not holding the lock: a long-lived child that inherited it would keep it for good.
    setsid Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 </dev/null 9>&- &
    pid=$!
    for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      echo "$n $pid" >"$f"; export DISPLAY=":$n"; return
    fi
  done
  echo "wine-env: could not start Xvfb" >&2; return 1
}

# Creates the prefix once and keeps one wineserver alive so each program starts fast.
kado_prefix() {
  if [ ! -f "$WINEPREFIX/.kado-prefix-2" ]; then
    local log="$KADO_BUILD/wineboot.log"
    if ! WINEDEBUG=-all "$WINELOADER" wineboot -i >"$log" 2>&1 9>&-; then
      echo "wine-env: could not create the Wine prefix $WINEPREFIX:" >&2
      cat "$log" >&2
      return 1
    fi
    # Every program runs in one 1024x768 virtual desktop with a taskbar and a
    # notification area, the same on every machine; a crash ends the program with a
    # backtrace instead of waiting for someone to close a dialog.
    local key
    for key in 'HKCU\Software\Wine\Explorer /v Desktop /d Default' \
               'HKCU\Software\Wine\Explorer\Desktops /v Default /d 1024x768' \
               'HKCU\Software\Wine\WineDbg /v ShowCrashDialog /t REG_DWORD /d 0'; do
      # shellcheck disable=SC2086
      WINEDEBUG=-all "$WINELOADER" reg add $key /f >/dev/null 2>&1
    done
    # The desktop process wineboot started has the old settings: start over.
    /usr/lib/wine/wineserver -k
    /usr/lib/wine/wineserver -w
    touch "$WINEPREFIX/.kado-prefix-2"
  fi
  /usr/lib/wine/wineserver -p 600 >/dev/null 2>&1 9>&- || true
  # Wine's service processes outlive the program that starts them and keep its standard
  # handles: started here, they hold /dev/null instead of a test runner's pipe, which
  # the runner would otherwise wait on until its time-out.
  WINEDEBUG=-all "$WINELOADER" wineboot >/dev/null 2>&1 </dev/null 9>&- || true
}

kado_wine_ready() {
  kado_lock
  kado_display
  kado_prefix
  kado_unlock
}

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

# The pid of the X server that holds display N's lock, if it is PID and still runs: a
# server that was killed leaves its lock behind, naming a pid that is gone or, later,
# another program's.
kado_display_server() {
  local server
  read -r server 2>/dev/null <"/tmp/.X$1-lock" && [ "$server" = "$2" ] && kado_running "$server" &&
    [ "$(ps -o comm= -p "$server")" = Xvfb ] && echo "$server"
}

# Whether process PID runs: a server we started is not our child, and once it has exited
# it may stay a zombie until someone else reaps it.
kado_running() {
  case "$(ps -o stat= -p "$1" 2>/dev/null)" in ""|Z*) return 1 ;; esac
}

# Starts Xvfb on a free display number unless the server recorded for this tree still
# holds its display. A display is ours once its lock names our server: its socket alone
# may be another server's, started on the same number a moment before ours, which then
# exits, seconds later, on finding the number taken. Our pickers take turns too, so that
# two trees starting at once do not choose the same number.
kado_display() {
  local f="$KADO_BUILD/.display" log="$KADO_BUILD/xvfb.log" n pid holder tried=""
  if [ -f "$f" ]; then
    read -r n pid <"$f" || true
    if [ -n "${pid:-}" ] && kado_display_server "$n" "$pid" >/dev/null; then
      export DISPLAY=":$n"; return
    fi
  fi
  : >"$log"
  exec 8>>/tmp/.kado-display.lock
  flock 8
  for n in $(seq 90 140); do
    # A killed server's lock and socket free nothing by themselves: removed here, so that
    # the wait below sees only the new server's socket, not one nobody listens on.
    if [ -e "/tmp/.X$n-lock" ]; then
      holder=""
      read -r holder 2>/dev/null <"/tmp/.X$n-lock" || true
      { [ -n "$holder" ] && ! kado_running "$holder"; } || continue
      rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
    fi
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    # A server that fails on five free numbers fails for a reason of its own.
    [ "$(wc -w <<<"$tried")" -lt 5 ] || break
    tried="$tried :$n"
    echo "Xvfb :$n" >>"$log"
    # Not holding the locks: a long-lived child that inherited one would keep it for good.
    # Started from a subshell, it never leads a process group, so setsid runs it without
    # forking and $! is the server's own pid, even from an interactive shell.
    pid="$(setsid Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >>"$log" 2>&1 </dev/null 8>&- 9>&- &
           echo $!)"
    for _ in $(seq 1 300); do
      if kado_display_server "$n" "$pid" >/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
        echo "$n $pid" >"$f"
        flock -u 8; exec 8>&-
        export DISPLAY=":$n"; return
      fi
      kado_running "$pid" || break
      sleep 0.1
    done
    if kado_running "$pid"; then kill "$pid"; echo "(not ready in 30 s)" >>"$log"; fi
  done
  flock -u 8; exec 8>&-
  echo "wine-env: could not start Xvfb (on${tried:- no display: every one from :90 to :140 is taken}):" >&2
  cat "$log" >&2
  return 1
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
      if ! WINEDEBUG=-all "$WINELOADER" reg add $key /f >>"$log" 2>&1; then
        echo "wine-env: could not set $key in the Wine prefix $WINEPREFIX:" >&2
        cat "$log" >&2
        return 1
      fi
    done
    # The desktop process wineboot started has the old settings: start over. Its server
    # ends by itself a few seconds after reg's last run, when it then has nothing to end
    # ("-k" fails): a pause that long, as under load, must not end the set-up.
    /usr/lib/wine/wineserver -k 2>/dev/null || true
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

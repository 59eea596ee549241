# Sourced by the scripts that run the i686 build: its programs run under the 32-bit Wine
# that tools/wine32.sh unpacks, through qemu-i386, inside one user and mount namespace
# that only these programs see. A holder process keeps the namespace; it is the
# wineserver's waiter, so it ends with the wineserver (kado32_stop, or the server's idle
# time-out) and leaves nothing behind.
here32="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export KADO_BUILD="${KADO_BUILD:-$(cd "$here32/.." && pwd)/build/i686}"
. "$here32/wine-env.sh"
holder_file="$KADO_BUILD/.wine32-holder"

# The pid of a live holder, or nothing.
kado32_holder() {
  local pid
  read -r pid 2>/dev/null <"$holder_file" || return 0
  if [ -n "$pid" ] && [ -e "/proc/$pid/ns/mnt" ] && [ "$(readlink "/proc/$pid/ns/mnt")" != "$(readlink /proc/self/ns/mnt)" ]; then
    echo "$pid"
  fi
}

# The namespace's set-up, run as its first process (tools/wine32-env.sh --inside).
kado32_inside() {
  local root="$1"
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  # The F flag opens the emulator now, so it runs whatever the program's mounts are.
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$root"'/usr/bin/qemu-i386:F' \
    >/proc/sys/fs/binfmt_misc/register
  # The 32-bit loader and libraries where the 64-bit Wine looks for them.
  mount -t overlay overlay -o "lowerdir=$root/usr/lib:/usr/lib" /usr/lib
  kado_prefix
  echo $$ >"$holder_file"
  exec /usr/lib/wine/wineserver -w
}

# Starts the namespace unless it runs; the 32-bit Wine is fetched first when missing.
kado32_start() {
  local root pid
  root="$("$here32/wine32.sh")"
  export QEMU_LD_PREFIX="$root"
  mkdir -p "$KADO_BUILD"
  kado_lock
  kado_display
  if [ -z "$(kado32_holder)" ]; then
    rm -f "$holder_file"
    setsid unshare --user --map-root-user --mount --fork \
      bash -c '. "$1" && kado32_inside "$2"' _ "$here32/wine32-env.sh" "$root" \
      >"$KADO_BUILD/wine32-holder.log" 2>&1 </dev/null 9>&- &
    pid=$!
    until [ -n "$(kado32_holder)" ]; do
      if ! kill -0 "$pid" 2>/dev/null; then
        echo "wine32-env: the 32-bit Wine's namespace did not start:" >&2
        cat "$KADO_BUILD/wine32-holder.log" >&2
        kado_unlock
        return 1
      fi
      sleep 0.2
    done
  fi
  kado_unlock
}

# Runs a command in the namespace, in the current folder.
kado32_exec() {
  exec nsenter --preserve-credentials -U -m -t "$(kado32_holder)" --wd="$PWD" -- "$@"
}

# Ends the wineserver, and with it the holder and the namespace.
kado32_stop() {
  local pid
  pid="$(kado32_holder)"
  [ -n "$pid" ] || return 0
  (kado32_exec /usr/lib/wine/wineserver -k 2>/dev/null) || true
  while kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
}

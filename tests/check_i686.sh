#!/usr/bin/env bash
# Static checks of the 32-bit deliverables, which cannot run on these machines:
# the right machine type, the vendor-compatible export, and no runtime DLL to ship.
set -euo pipefail
bin="${1:?usage: check_i686.sh BIN_DIR}"
objdump=i686-w64-mingw32-objdump
pass=0; fail=0
check() {
  if eval "$2"; then pass=$((pass + 1)); else echo "FAIL: $1" >&2; fail=$((fail + 1)); fi
}

for f in Kado.exe KadoCmd.exe HwqxSim.exe HWQX.dll KadoSetup.dll; do
  check "$f is a PE32 i386 image" "$objdump -f '$bin/$f' | grep 'file format pei-i386' >/dev/null"
  check "$f needs no MinGW runtime DLL" \
    "! $objdump -p '$bin/$f' | grep -i -E 'DLL Name: (libgcc|libstdc|libwinpthread)' >/dev/null"
done
check "HWQX.dll exports HWQXEvaluate undecorated" \
  "$objdump -p '$bin/HWQX.dll' | grep -E '^\s+\[ *[0-9]+\] HWQXEvaluate$' >/dev/null"
# The callee pops its five 4-byte arguments: ret $0x14.
stdcall_ret() {
  $objdump -d "$bin/HWQX.dll" |
    awk '/<_?HWQXEvaluate@20>:/ {f = 1; next} f && /^[0-9a-f]+ </ {f = 0} f' |
    grep -E 'ret +\$0x14' >/dev/null
}
check "HWQXEvaluate is __stdcall" stdcall_ret
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]

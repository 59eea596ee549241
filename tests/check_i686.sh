#!/usr/bin/env bash
# Static checks of the 32-bit deliverables: the right machine type, the
# vendor-compatible export, no runtime DLL to ship, import slots that are filled before
# the code calls through them, and EC calls that leave the stack balanced whichever
# calling convention the library uses.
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
  check "$f: every import slot is bound at load or by a delay-load thunk" \
    "'$(dirname "$0")/import_slots.py' $objdump i686-w64-mingw32-nm '$bin/$f'"
done
check "HWQX.dll exports HWQXEvaluate undecorated" \
  "$objdump -p '$bin/HWQX.dll' | grep -E '^\s+\[ *[0-9]+\] HWQXEvaluate$' >/dev/null"
# The body of one function of an image's disassembly.
function_body() {
  $objdump -d "$1" | awk -v name="$2" '$0 ~ "<" name ">:$" {f = 1; next} f && /^[0-9a-f]+ </ {f = 0} f'
}
# Our simulator is __stdcall, the callee popping its five 4-byte arguments (ret $0x14);
# its __cdecl build (bin/cdecl) returns with a plain ret and leaves them to the caller.
check "HWQXEvaluate is __stdcall" \
  "function_body '$bin/HWQX.dll' '_?HWQXEvaluate@20' | grep -E 'ret +\\\$0x14' >/dev/null"
check "cdecl/HWQX.dll exports HWQXEvaluate undecorated" \
  "$objdump -p '$bin/cdecl/HWQX.dll' | grep -E '^\\s+\\[ *[0-9]+\\] HWQXEvaluate$' >/dev/null"
check "cdecl/HWQX.dll's HWQXEvaluate is __cdecl" \
  "function_body '$bin/cdecl/HWQX.dll' '_HWQXEvaluate' | grep -E 'ret *$' >/dev/null &&
   ! function_body '$bin/cdecl/HWQX.dll' '_HWQXEvaluate' | grep -E 'ret +\\\$' >/dev/null"

# The thunk keeps the stack pointer in %esi, callee-saved in both conventions, and puts it
# back right after the call, whatever the callee did with its arguments.
thunk_restores_esp() {
  function_body "$1" _HwqxCallEitherConvention | awk '
    /mov +%esp,%esi/ {saved = 1}
    after_call {restored = /mov +%esi,%esp/; after_call = 0}
    /call +\*0x8\(%ebp\)/ {called = saved; after_call = 1}
    END {exit !(called && restored)}'
}
# No code that reads the entry point's variable calls through it, or through a register,
# itself: every EC call goes through the thunk.
no_direct_ec_call() {
  local address
  address="$(i686-w64-mingw32-nm "$1" | awk '$3 == "_g_pfnEvaluate" {print $1}' | sed 's/^0*//')"
  [ -n "$address" ] || return 1
  $objdump -d "$1" | awk -v a="0x$address" '
    /^[0-9a-f]+ <.*>:$/ {fn = $2}
    index($0, a) {uses[fn] = 1}
    /call +\*(%e|0x)/ {indirect[fn] = indirect[fn] "\n" $0}
    END {bad = 0; for (f in uses) if (f in indirect && index(indirect[f], "*" a) + index(indirect[f], "*%e")) {print "  " f indirect[f] > "/dev/stderr"; bad = 1}; exit bad}'
}
for f in Kado.exe KadoCmd.exe; do
  check "$f: the EC thunk restores the stack pointer after the call" "thunk_restores_esp '$bin/$f'"
  check "$f: every EC call goes through the thunk" "no_direct_ec_call '$bin/$f'"
done
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]

#!/usr/bin/env bash
# Builds the package signed with a throwaway self-signed certificate (made here, removed
# afterwards, never kept) and timestamped by a time-stamp authority of its own on
# 127.0.0.1, and verifies the signatures and timestamps of the package and of Kado.exe,
# KadoCmd.exe and the custom action's DLL inside it; the same build unsigned must fail
# that verification. A signature without a timestamp ends with the certificate, so
# signing without one is refused, by the packaging script and by the build's options,
# unless a test build asks for it by name.
#   check_signing.sh MAKE_PACKAGE BIN_DIR HELP_FILE ACTION_DLL
set -euo pipefail
make_package="$1" bin="$2" help="$3" action="$4"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
tsa_pid=""
trap '[ -z "$tsa_pid" ] || kill "$tsa_pid" 2>/dev/null; rm -rf "$work"' EXIT
pass=0; fail=0
check() {
  if eval "$2"; then pass=$((pass + 1)); else echo "FAIL: $1" >&2; fail=$((fail + 1)); fi
}

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Tovani test signing" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
# The authority: its own certificate, for time stamping only.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Tovani test TSA" \
  -addext "extendedKeyUsage=critical,timeStamping" -keyout "$work/tsa-key.pem" -out "$work/tsa.pem" 2>/dev/null
echo 01 >"$work/tsa-serial"
printf '%s\n' "[ tsa ]" "default_tsa = tsa_config" "[ tsa_config ]" "serial = $work/tsa-serial" \
  "signer_digest = sha256" "default_policy = 1.2.3.4.1" "digests = sha256" \
  "ess_cert_id_alg = sha256" >"$work/tsa.cnf"
# Four signatures to stamp; it stops by itself after them, or after two minutes.
coproc TSA { exec /usr/bin/python3 "$here/local_tsa.py" "$work/tsa.cnf" "$work/tsa.pem" "$work/tsa-key.pem" 4 120; }
tsa_pid=$TSA_PID
read -r tsa_url <&"${TSA[0]}"
"$make_package" x64 1.0.0 "$bin" "$help" "$action" "$work/signed.msi" "$work/cert.pem" "$work/key.pem" "$tsa_url"
"$make_package" x64 1.0.0 "$bin" "$help" "$action" "$work/unsigned.msi"
"$make_package" x64 1.0.0 "$bin" "$help" "$action" "$work/untimestamped.msi" "$work/cert.pem" "$work/key.pem" --no-timestamp
for p in signed unsigned untimestamped; do
  mkdir "$work/$p"
  msiextract -C "$work/$p" "$work/$p.msi" >/dev/null
done

# Verified against the test certificate as the trusted root; the signer must be it.
verifies() {
  osslsigncode verify -CAfile "$work/cert.pem" -TSA-CAfile "$work/tsa.pem" -in "$1" >"$work/verify.log" 2>&1 &&
    grep -F "CN=Tovani test signing" "$work/verify.log" >/dev/null
}
# Verified as signed, and stamped by the test authority.
stamped() {
  verifies "$1" && grep -F "CN=Tovani test TSA" "$work/verify.log" >/dev/null
}
installed() { find "$work/$1" -name "$2" -type f | head -n 1; }

# The custom action's DLL travels in the Binary table, not as an installed file.
for p in signed unsigned untimestamped; do msiinfo extract "$work/$p.msi" Binary.KadoSetupDll >"$work/$p/KadoSetup.dll"; done

check "the signed package verifies, timestamped" "stamped '$work/signed.msi'"
check "the unsigned package does not" "! verifies '$work/unsigned.msi'"
for f in Kado.exe KadoCmd.exe KadoSetup.dll; do
  check "$f in the signed package verifies, timestamped" "stamped \"\$(installed signed $f)\""
  check "$f in the unsigned package does not" "! verifies \"\$(installed unsigned $f)\""
done
for f in untimestamped.msi Kado.exe KadoCmd.exe KadoSetup.dll; do
  [ "$f" = untimestamped.msi ] && file="$work/$f" || file="$(installed untimestamped "$f")"
  check "$f of a test build signed by name without a timestamp verifies, without one" \
    "verifies '$file' && ! grep -F 'CN=Tovani test TSA' '$work/verify.log' >/dev/null"
done

# Signing not asked to go without a timestamp and given no authority is refused, with a
# message that says what is missing and how a test build asks for none.
refused() {  # refused LOG WORD...: LOG names every WORD
  local log="$1" word; shift
  for word in "$@"; do grep -F -- "$word" "$log" >/dev/null || return 1; done
}
if "$make_package" x64 1.0.0 "$bin" "$help" "$action" "$work/refused.msi" "$work/cert.pem" "$work/key.pem" \
     2>"$work/refused.log"; then status=0; else status=$?; fi
check "signing without a time-stamp authority is refused" "[ $status -eq 2 ] && [ ! -e '$work/refused.msi' ]"
check "the refusal says what is missing: $(tr '\n' ' ' <"$work/refused.log")" \
  "refused '$work/refused.log' 'time-stamp authority' --no-timestamp"

# The build's options, as the installer's CMakeLists.txt turns them into make_package.sh's
# TIMESTAMP. Each case: what, the cmake options, the TIMESTAMP or "refused:" and the
# words the refusal must say.
options="$(dirname "$make_package")/SigningTimestamp.cmake"
printf 'include("%s")\nmessage(STATUS "TIMESTAMP=[${KADO_SIGN_TIMESTAMP}]")\n' "$options" >"$work/options.cmake"
while IFS='|' read -r what flags want; do
  # shellcheck disable=SC2086
  if cmake $flags -P "$work/options.cmake" >"$work/options.log" 2>&1; then
    check "options: $what" "grep -Fx -- '-- TIMESTAMP=[$want]' '$work/options.log' >/dev/null"
  else
    check "options: $what: $(tr '\n' ' ' <"$work/options.log")" \
      "[[ '$want' == refused:* ]] && refused '$work/options.log' ${want#refused:}"
  fi
done <<EOF
unsigned|-DKADO_SIGN_CERT=|
signed, timestamped|-DKADO_SIGN_CERT=c.pem -DKADO_SIGN_TIMESTAMP_URL=http://127.0.0.1:1/|http://127.0.0.1:1/
a test build by name|-DKADO_SIGN_CERT=c.pem -DKADO_SIGN_WITHOUT_TIMESTAMP=ON|--no-timestamp
signed, no authority, not asked|-DKADO_SIGN_CERT=c.pem|refused:KADO_SIGN_TIMESTAMP_URL KADO_SIGN_WITHOUT_TIMESTAMP=ON
both asked|-DKADO_SIGN_CERT=c.pem -DKADO_SIGN_TIMESTAMP_URL=http://127.0.0.1:1/ -DKADO_SIGN_WITHOUT_TIMESTAMP=ON|refused:contradict
EOF
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]

#!/usr/bin/env bash
# Builds the package signed with a throwaway self-signed certificate (made here, removed
# afterwards, never kept) and timestamped by a time-stamp authority of its own on
# 127.0.0.1, and verifies the signatures and timestamps of the package and of Kado.exe,
# KadoCmd.exe and the custom action's DLL inside it; the same build unsigned must fail
# that verification.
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
for p in signed unsigned; do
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
for p in signed unsigned; do msiinfo extract "$work/$p.msi" Binary.KadoSetupDll >"$work/$p/KadoSetup.dll"; done

check "the signed package verifies, timestamped" "stamped '$work/signed.msi'"
check "the unsigned package does not" "! verifies '$work/unsigned.msi'"
for f in Kado.exe KadoCmd.exe KadoSetup.dll; do
  check "$f in the signed package verifies, timestamped" "stamped \"\$(installed signed $f)\""
  check "$f in the unsigned package does not" "! verifies \"\$(installed unsigned $f)\""
done
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]

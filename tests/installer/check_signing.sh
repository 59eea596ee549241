#!/usr/bin/env bash
# Builds the package signed with a throwaway self-signed certificate (made here, removed
# afterwards, never kept) and verifies the signatures of the package and of Kado.exe and
# KadoCmd.exe inside it; the same build unsigned must fail that verification.
#   check_signing.sh MAKE_PACKAGE BIN_DIR HELP_FILE ACTION_DLL
set -euo pipefail
make_package="$1" bin="$2" help="$3" action="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pass=0; fail=0
check() {
  if eval "$2"; then pass=$((pass + 1)); else echo "FAIL: $1" >&2; fail=$((fail + 1)); fi
}

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Tovani test signing" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
"$make_package" x64 1.0.0 "$bin" "$help" "$action" "$work/signed.msi" "$work/cert.pem" "$work/key.pem"
"$make_package" x64 1.0.0 "$bin" "$help" "$action" "$work/unsigned.msi"
for p in signed unsigned; do
  mkdir "$work/$p"
  msiextract -C "$work/$p" "$work/$p.msi" >/dev/null
done

# Verified against the test certificate as the trusted root; the signer must be it.
verifies() {
  osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1 &&
    grep -F "CN=Tovani test signing" "$work/verify.log" >/dev/null
}
installed() { find "$work/$1" -name "$2" -type f | head -n 1; }

check "the signed package verifies" "verifies '$work/signed.msi'"
check "the unsigned package does not" "! verifies '$work/unsigned.msi'"
for f in Kado.exe KadoCmd.exe; do
  check "$f in the signed package verifies" "verifies \"\$(installed signed $f)\""
  check "$f in the unsigned package does not" "! verifies \"\$(installed unsigned $f)\""
done
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]

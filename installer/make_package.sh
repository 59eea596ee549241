#!/usr/bin/env bash
# Builds one installer package from a build's programs with wixl, signing Kado.exe,
# KadoCmd.exe, the custom action's DLL and the package with osslsigncode when a
# certificate is given.
#   make_package.sh ARCH VERSION BIN_DIR HELP_FILE ACTION_DLL OUTPUT [CERT KEY TIMESTAMP]
# ARCH is x86 or x64; CERT and KEY are PEM files (empty or absent: unsigned). TIMESTAMP is
# the URL of an RFC 3161 time-stamp authority that timestamps each signature, so that it
# stays valid after the certificate expires, or --no-timestamp for a test build whose
# signatures end with the certificate: Windows then no longer starts the uiAccess Kado.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
[ $# -ge 6 ] || { sed -n 2,10p "$0" >&2; exit 2; }
arch="$1" version="$2" bin="$3" help="$4" action="$5" out="$6"
cert="${7:-}" key="${8:-}" tsa="${9:-}"
if [ -n "$cert" ] && [ -z "$key" ]; then
  echo "make_package: a certificate needs its key" >&2; exit 2
fi
timestamp=()
if [ -n "$cert" ]; then
  case "$tsa" in
    --no-timestamp) ;;
    "") echo "make_package: signing needs a time-stamp authority (TIMESTAMP, an RFC 3161 URL):" \
             "without one the signatures end with the certificate and Windows no longer starts" \
             "Kado; a test build says --no-timestamp" >&2
        exit 2 ;;
    *) timestamp=(-ts "$tsa") ;;
  esac
fi

stage="$(mktemp -d "${out%.msi}.stage.XXXXXX")"
trap 'rm -rf "$stage"' EXIT

sign() {  # sign FILE: signs it in place
  osslsigncode sign -certs "$cert" -key "$key" -h sha256 -n "Tovani" "${timestamp[@]}" \
    -in "$1" -out "$1.signed" >/dev/null
  mv "$1.signed" "$1"
}

# wixl takes the files from the stage, so that the signed copies go in.
for f in Kado.exe KadoCmd.exe HWQX.dll HwqxSim.exe; do cp "$bin/$f" "$stage/$f"; done
cp "$help" "$stage/tvHelp.mht"
cp "$action" "$stage/KadoSetup.dll"
cp "$here/../ui/res/icons/app.ico" "$stage/Kado.ico"
if [ -n "$cert" ]; then
  sign "$stage/Kado.exe"
  sign "$stage/KadoCmd.exe"
  sign "$stage/KadoSetup.dll"
fi

# wixl notes every non-advertised shortcut as "unimplemented", though it writes them
# whole (the tests resolve them after an install): that note alone is dropped.
(cd "$stage" && wixl -a "$arch" -D Arch="$arch" -D ProductVersion="$version" \
  -o package.msi "$here/Kado.wxs") 2> >(grep -v 'builder.vala:[0-9]*: unimplemented$' >&2)
"$here/amend_package.sh" "$stage/package.msi"
[ -z "$cert" ] || sign "$stage/package.msi"
mv "$stage/package.msi" "$out"

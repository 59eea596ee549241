#!/usr/bin/env bash
# Reads an installer package back with msitools, as Windows Installer will see it: the
# platform, where each file and registry value goes, the shortcuts, the features, the
# actions that end a running Kado, start it again and pick the simulator, what an upgrade
# replaces, and what the other platform's package (OTHER, of the same source) must not
# share with it. The x86 package is the product; the x64 one a test build (the vendor's
# HWQX.dll is 32-bit), which must never pass for it, replace it or sit beside it.
#   check_package.sh PACKAGE x86|x64 OTHER
set -euo pipefail
usage="usage: check_package.sh PACKAGE x86|x64 OTHER"
msi="${1:?$usage}" arch="${2:?$usage}" other="${3:?$usage}"
msi="$(realpath "$msi")" other="$(realpath "$other")"
# msiinfo export writes a table's streams (the Icon table's) into the current folder.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
# The product's upgrade code: a package with another one no longer replaces what is installed.
product_code="{55A68988-A8C2-4272-9525-E1941CB49A22}"
case "$arch" in
  x86) platform=Intel program_files=ProgramFilesFolder name=Tovani file=x86 ;;
  x64) platform=x64 program_files=ProgramFiles64Folder name="Tovani 64-bit test build" file=x64-test ;;
  *) echo "check_package: unknown platform $arch" >&2; exit 2 ;;
esac
pass=0; fail=0
check() {
  if eval "$2"; then pass=$((pass + 1)); else echo "FAIL: $1" >&2; fail=$((fail + 1)); fi
}
# The rows of a table, without its three header lines, columns separated by "|".
rows() { msiinfo export "${2:-$msi}" "$1" | tail -n +4 | tr '\t' '|' | tr -d '\r'; }
has_row() { rows "$1" | grep -Fx -- "$2" >/dev/null; }

check "summary names the $platform platform" \
  "msiinfo suminfo '$msi' | grep -Fx 'Template: $platform;1033' >/dev/null"
check "per-machine" "has_row Property 'ALLUSERS|1'"
property() { rows Property "${2:-$msi}" | awk -F'|' -v p="$1" '$1 == p {print $2}'; }
check "named $name in the installed programs" "[ \"\$(property ProductName)\" = '$name' ]"
check "file named Kado-VERSION-$file" "[[ \"\$(basename '$msi')\" == Kado-*-$file.msi || \"\$(basename '$msi')\" == Kado-*-$file-unsigned.msi ]]"
# Windows will not start an unsigned uiAccess Kado: such a package says so in its name.
signed() { msiinfo streams "$msi" | grep -Fx $'\005DigitalSignature' >/dev/null; }
check "named -unsigned exactly when it has no signature" \
  "if signed; then [[ '$msi' != *-unsigned.msi ]]; else [[ '$msi' == *-unsigned.msi ]]; fi"

# Directory: [Program Files]\Vantor\Tovani and the Start menu folder.
check "Vantor under the platform's Program Files" "has_row Directory 'VendorDir|$program_files|Vantor'"
check "Tovani under Vantor" "has_row Directory 'InstallDir|VendorDir|Tovani'"
check "Start menu folder" "has_row Directory 'MenuDir|ProgramMenuFolder|Tovani'"
# A public (all capitals) folder property would let a command line move the programs out
# of the protected Program Files folder where Kado looks for its help.
check "no folder of ours is a public property" \
  "! rows Directory | cut -d'|' -f1 | grep -vx TARGETDIR | grep -x '[A-Z0-9_.]*' >/dev/null"

# File: each file, and which component (so which feature) carries it into INSTALLDIR.
component_dir() { rows Component | awk -F'|' -v c="$1" '$1 == c {print $3}'; }
for pair in Kado.exe:KadoProgram KadoCmd.exe:KadoCmdProgram tvHelp.mht:HelpDocument \
            HWQX.dll:SimulatorLibrary HwqxSim.exe:SimulatorTool; do
  file="${pair%%:*}" comp="${pair#*:}"
  check "$file in $comp" "rows File | awk -F'|' '\$3 == \"$file\" {print \$2}' | grep -Fx '$comp' >/dev/null"
  check "$comp installs into InstallDir" "[ \"\$(component_dir $comp)\" = InstallDir ]"
done
check "exactly five files" "[ \$(rows File | wc -l) -eq 5 ]"

# Registry: the version the about box reads, the Run entry, in HKLM (root 2).
version="$(rows Property | awk -F'|' '$1 == "ProductVersion" {print $2}')"
check "version value is the product version ($version)" \
  "rows Registry | grep -F '|2|SOFTWARE\\KADO|Version|$version|VersionValue' >/dev/null"
check "version under 20 characters" "[ \${#version} -lt 20 ]"
check "Run entry starts the installed Kado" \
  "rows Registry | grep -F '|2|SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run|Kado|\"[InstallDir]Kado.exe\"|KadoProgram' >/dev/null"
# Components of the 64-bit package write the 64-bit view (attribute 256), the x86
# package's the 32-bit view a 32-bit Kado reads.
bits64() {
  local name guid dir attr rest
  rows Component | while IFS='|' read -r name guid dir attr rest; do
    if (( attr & 256 )); then echo yes; else echo no; fi
  done | sort -u
}
if [ "$arch" = x64 ]; then want=yes; else want=no; fi
check "every component 64-bit: $want" "[ \"\$(bits64)\" = $want ]"

# Shortcut: Kado and the help document in the Start menu folder.
check "Kado shortcut" "rows Shortcut | grep -E '^KadoShortcut\|MenuDir\|Kado\|MenuShortcuts\|\[InstallDir\]Kado\.exe\|' >/dev/null"
check "help shortcut" "rows Shortcut | grep -E '^HelpShortcut\|MenuDir\|Tovani Help\|MenuShortcuts\|\[InstallDir\]tvHelp\.mht\|' >/dev/null"
check "Start menu folder removed at uninstall" "has_row RemoveFile 'RemoveMenuDir|MenuShortcuts||MenuDir|2'"

# Feature: the product always, the simulator only above the default install level,
# raised by SIMULATOR=1 before the features are costed.
check "product feature at level 1" "rows Feature | grep -E '^Tovani\|\|[^|]*\|[^|]*\|[0-9]+\|1\|' >/dev/null"
check "simulator feature above level 1" "rows Feature | grep -E '^Simulator\|\|[^|]*\|[^|]*\|[0-9]+\|1000\|' >/dev/null"
for c in KadoProgram KadoCmdProgram HelpDocument VersionValue MenuShortcuts; do
  check "$c in the product feature" "has_row FeatureComponents 'Tovani|$c'"
done
for c in SimulatorLibrary SimulatorTool; do
  check "$c in the simulator feature" "has_row FeatureComponents 'Simulator|$c'"
done
feature_attributes() { rows Feature | awk -F'|' -v f="$1" '$1 == f {print $8}'; }
check "product feature cannot be set absent" "(( \$(feature_attributes Tovani) & 16 ))"
# Types: 51 sets a property, 65 calls a DLL of the Binary table and ignores its result;
# neither has the no-impersonation bit (2048) that the validation rules flag.
check "SIMULATOR=1 raises the install level" "has_row CustomAction 'AskForSimulator|51|INSTALLLEVEL|1000|'"
check "SIMULATOR passes to the installation's server side" \
  "rows Property | grep -E '^SecureCustomProperties\|(.*;)?SIMULATOR(;.*)?$' >/dev/null"
seq_of() { rows "${2:-InstallExecuteSequence}" | awk -F'|' -v a="$1" '$1 == a {print $3}'; }
check "install level set before the features are costed" \
  "[ \$(seq_of AskForSimulator) -lt \$(seq_of CostFinalize) ]"
# Pinned: left to wixl, the same source gave 1 or 901 and 1001 or 1201 from run to run.
check "install level set at 990" "[ \$(seq_of AskForSimulator) = 990 ]"
check "install level set at 990 in the user interface too" \
  "[ \$(seq_of AskForSimulator InstallUISequence) = 990 ]"
check "close action at 1300" "[ \$(seq_of CloseKado) = 1300 ]"

# Kado is ended at removal and upgrade, after the upgrade search, before the files are checked.
check "close action in the package, impersonating" "has_row CustomAction 'CloseKado|65|KadoSetupDll|CloseKado|'"
check "close action conditioned on removal, upgrade or a test build replaced" \
  "rows InstallExecuteSequence | grep -Fx 'CloseKado|REMOVE ~= \"ALL\" OR WIX_UPGRADE_DETECTED OR KADOTESTBUILD|$(seq_of CloseKado)' >/dev/null"
check "close action after FindRelatedProducts" "[ \$(seq_of FindRelatedProducts) -lt \$(seq_of CloseKado) ]"
check "close action before InstallValidate" "[ \$(seq_of CloseKado) -lt \$(seq_of InstallValidate) ]"
# The new Kado is started at the end of an upgrade that ended the running one, and only
# then, by the DLL (65, impersonating): the installer starts an executable action (type 18,
# 210 without waiting) with CreateProcess, which Windows refuses for a uiAccess program.
check "restart action in the package, impersonating" "has_row CustomAction 'RestartKado|65|KadoSetupDll|RestartKado|'"
check "restart action only after an upgrade ended Kado" \
  "has_row InstallExecuteSequence 'RestartKado|KadoClosed AND NOT (REMOVE ~= \"ALL\")|6700'"
check "restart action after InstallFinalize" "[ \$(seq_of InstallFinalize) -lt \$(seq_of RestartKado) ]"
check "older versions removed" "rows Upgrade | grep -E '\|WIX_UPGRADE_DETECTED$' >/dev/null"
# Each build has a new ProductCode: only an inclusive maximum (512) makes a rebuild of the
# same version replace the installed one rather than install beside it.
upgrade_row() { rows Upgrade | awk -F'|' '$7 == "WIX_UPGRADE_DETECTED" {print $3, $5}'; }
check "the same version is upgraded: $(upgrade_row)" \
  "read -r max attr <<<\"\$(upgrade_row)\" && [ \"\$max\" = '$version' ] && (( attr & 512 ))"

# The product keeps its upgrade code; the test build has its own, and each package knows
# the other's: the test build is not installed beside the product (it would start a second
# Kado at every logon), and the product removes a test build as it installs.
upgrade_code="$(property UpgradeCode)" other_code="$(property UpgradeCode "$other")"
upgrade_of() { rows Upgrade | awk -F'|' -v a="$1" '$7 == a {print $1, $2, $5}'; }
check "the two platforms' packages have different upgrade codes" "[ '$upgrade_code' != '$other_code' ]"
if [ "$arch" = x86 ]; then
  check "the product's upgrade code is $product_code" "[ '$upgrade_code' = '$product_code' ]"
  # 256: the minimum is inclusive; not 2 (only detect): the test build is removed.
  check "a test build of any version is found: $(upgrade_of KADOTESTBUILD)" \
    "read -r code min attr <<<\"\$(upgrade_of KADOTESTBUILD)\" && [ \"\$code\" = '$other_code' ] &&
     [ \"\$min\" = 0.0.0 ] && (( attr & 256 )) && ! (( attr & 2 ))"
  check "a test build found is removed" "[ -n \"\$(seq_of RemoveExistingProducts)\" ]"
  check "KADOTESTBUILD passes to the installation's server side" \
    "rows Property | grep -E '^SecureCustomProperties\|(.*;)?KADOTESTBUILD(;.*)?$' >/dev/null"
else
  check "the test build's upgrade code is not the product's" "[ '$upgrade_code' != '$product_code' ]"
  check "the product of any version is found, only detected: $(upgrade_of KADOPRODUCT)" \
    "read -r code min attr <<<\"\$(upgrade_of KADOPRODUCT)\" && [ \"\$code\" = '$other_code' ] &&
     [ \"\$min\" = 0.0.0 ] && (( attr & 256 )) && (( attr & 2 ))"
  check "not installed beside the product, saying why" \
    "rows LaunchCondition | grep -E '^Installed OR NOT KADOPRODUCT\|Tovani is installed\. This package is a 64-bit test build' >/dev/null"
  check "the product is looked for before the launch conditions" \
    "[ \$(seq_of FindRelatedProducts) -lt \$(seq_of LaunchConditions) ]"
  check "nothing is removed but the test build's own older versions" \
    "[ -z \"\$(rows Upgrade | awk -F'|' '!(\$5 % 4 >= 2) && \$1 != \"$upgrade_code\"')\" ]"
fi

# Programs and Features: Kado's icon, no Change button.
icon="$(rows Property | awk -F'|' '$1 == "ARPPRODUCTICON" {print $2}')"
check "product icon ($icon) in the Icon table" "[ -n '$icon' ] && rows Icon | cut -d'|' -f1 | grep -Fx '$icon' >/dev/null"
check "no Change button" "has_row Property 'ARPNOMODIFY|1'"

# One GUID is one component everywhere: a GUID in both platforms' packages would be
# counted once for two different sets of files and registry values.
guids() { rows Component "$1" | cut -d'|' -f2 | sort; }
check "the other package is the other platform" \
  "! msiinfo suminfo '$other' | grep -Fx 'Template: $platform;1033' >/dev/null"
check "no component GUID shared with the other platform's package" \
  "[ -z \"\$(comm -12 <(guids '$msi') <(guids '$other'))\" ]"
# The custom action runs in the installer's process of the package's platform, which
# finds its entry point by the plain name the CustomAction table gives.
action_dll="$scratch/KadoSetup.dll"
msiinfo extract "$msi" Binary.KadoSetupDll >"$action_dll"
if [ "$arch" = x64 ]; then format=pei-x86-64; else format=pei-i386; fi
check "custom action DLL is $format" "objdump -f '$action_dll' | grep -F 'file format $format' >/dev/null"
for entry in CloseKado RestartKado; do
  check "custom action DLL exports $entry undecorated" \
    "objdump -p '$action_dll' | grep -E '^\s+\[ *[0-9]+\] $entry$' >/dev/null"
done
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]

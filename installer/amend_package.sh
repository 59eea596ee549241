#!/usr/bin/env bash
# Sets in a package built by wixl what its source asks for and wixl does not write, with
# msitools' SQL:
# - the upgrade row's maximum version is inclusive, so that a rebuild of the same version
#   (a new ProductCode) replaces the installed one instead of installing beside it;
# - the custom actions impersonate the user (wixl marks every one "no impersonate");
# - the product feature cannot be set absent (Absent="disallow");
# - SIMULATOR passes from the user's side of the installation to the server's (Secure).
#   amend_package.sh PACKAGE
set -euo pipefail
msi="${1:?usage: amend_package.sh PACKAGE}"
sql() { msibuild "$msi" -q "$1"; }
# The value of COLUMN (a number) in the row of TABLE whose column KEY_COLUMN is KEY.
value() {
  msiinfo export "$msi" "$1" | tr -d '\r' | awk -F'\t' -v k="$2" -v key="$3" -v c="$4" '
    NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
    NR > 3 && $col[k] == key { print $col[c] }'
}

# Attributes is part of the Upgrade table's key: the row is replaced, not updated.
upgrade_code="$(value Property Property UpgradeCode Value)"
version="$(value Property Property ProductVersion Value)"
attributes="$(value Upgrade ActionProperty WIX_UPGRADE_DETECTED Attributes)"
sql "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'"
sql "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`)
     VALUES ('$upgrade_code', '$version', $((attributes | 512)), 'WIX_UPGRADE_DETECTED')"

for action in AskForSimulator CloseKado RestartKado; do
  type="$(value CustomAction Action "$action" Type)"
  sql "UPDATE \`CustomAction\` SET \`Type\` = $((type & ~2048)) WHERE \`Action\` = '$action'"
done

attributes="$(value Feature Feature Tovani Attributes)"
sql "UPDATE \`Feature\` SET \`Attributes\` = $((attributes | 16)) WHERE \`Feature\` = 'Tovani'"

secure="$(value Property Property SecureCustomProperties Value)"
sql "UPDATE \`Property\` SET \`Value\` = '$secure;SIMULATOR' WHERE \`Property\` = 'SecureCustomProperties'"

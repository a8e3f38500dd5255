#!/usr/bin/env bash
# image-names.sh SOURCE_DIR
# Every picture the code asks for by a literal name is a row of resources/images.manifest:
# a name the generator never draws gives no picture, and a control drawn with it is
# invisible. Looks at the themed look-ups (the device's bundle, then the common one), the
# named bundles' look-ups and the application's own named images.
set -euo pipefail
root="${1:?source folder}"
manifest="$root/resources/images.manifest"

# "<where> <name>" of each manifest row.
rows="$(awk '!/^#/ && NF >= 3 { print $1, $2 }' "$manifest")"

# "themed NAME", "bundle BUNDLE NAME" and "app NAME" of each literal look-up in the code.
asked="$(find "$root/src" \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 perl -0777 -ne '
    while (/\bthemeImageWithImageName\(\s*"([^"]+)"\s*\)/g) { print "themed $1\n"; }
    while (/\bthemeImageWithBundleNameImageName\(\s*"([^"]+)"\s*,\s*"([^"]+)"\s*\)/g) { print "bundle $1 $2\n"; }
    while (/\bImage::imageNamed\(\s*"([^"]+)"\s*\)/g) { print "app $1\n"; }
' | sort -u)"

missing=0
while read -r kind a b; do
    [[ -n "$kind" ]] || continue
    case "$kind" in
    themed)
        name="${a#/}"
        grep -qE "^(themed|phone|pad|common) $(printf '%s' "$name" | sed 's/[][\.*^$/]/\\&/g')\$" <<<"$rows" && continue
        ;;
    bundle)
        grep -qxF "app $a.bundle/default.theme/$b" <<<"$rows" && continue
        name="$a/$b"
        ;;
    app)
        grep -qxF "app $a" <<<"$rows" && continue
        name="$a"
        ;;
    esac
    echo "image-names: \"$name\" is asked for ($kind) but resources/images.manifest does not draw it" >&2
    missing=1
done <<<"$asked"
[[ "$missing" == 0 ]] && echo "image-names: every named picture is drawn"
exit "$missing"

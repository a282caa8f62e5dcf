#!/usr/bin/env bash
# Puts the web build's page together in BUILD/site (index.html, the program, its data, the
# manifest), each file beside a brotli and a gzip copy for browsers that take them, and
# prints the sizes a browser downloads.
set -euo pipefail
build=${1:-build/web}
site=$build/site
rm -rf "$site"
mkdir -p "$site"
# The loading bar weighs the two downloads by their sizes.
sed -e "s/@WASM_BYTES@/$(stat -c %s "$build/app/saurhunt.wasm")/" \
    -e "s/@DATA_BYTES@/$(stat -c %s "$build/app/saurhunt.data")/" "$build/app/saurhunt.html" > "$site/index.html"
cp "$build/app/saurhunt.js" "$build/app/saurhunt.wasm" "$build/app/saurhunt.data" "$site/"
cp "$(dirname "$0")/../platform/web/manifest.json" "$site/"
total=0 compressed=0
for f in "$site"/*; do
  brotli -q 9 -k -f "$f"
  gzip -9 -k -f "$f"
  total=$((total + $(stat -c %s "$f")))
  compressed=$((compressed + $(stat -c %s "$f.br")))
done
echo "web page in $site: $((total / 1024)) KiB, $((compressed / 1024)) KiB to download (brotli)"

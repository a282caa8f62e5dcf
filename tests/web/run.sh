#!/usr/bin/env bash
# The web build's tests (make test-web, .ci/run): WEB_BUILD holds the web game, NATIVE_BUILD
# the desktop game.
#  1. The bot plays levels 1 to 3 with the dilophosaurus in the wasm build under node and in
#     the desktop build; the two dumps must be the same bytes.
#  2. The page in headless Chromium (tests/web/page_test.mjs).
set -euo pipefail
cd "$(dirname "$0")/../.."
web=${1:-build/web}
native=${2:-build/dev}
out=$web/test-web
rm -rf "$out"
mkdir -p "$out"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
bot=(--headless --autoplay --autoplay-dino dilo_cs --autoplay-levels 1-3)
# Node 20's fetch cannot read the program's own file; the loader reads it from disk without.
node --no-experimental-fetch "$web/app/saurhunt_node.js" "${bot[@]}" --dump "$out/web-dump.json" \
  > "$out/web.out" 2> "$out/web.log" || { cat "$out/web.out"; tail -n 20 "$out/web.log"; echo "web: the wasm bot failed"; exit 1; }
"$native/app/saurhunt" "${bot[@]}" --dump "$out/native-dump.json" > "$out/native.out" 2> "$out/native.log"
grep '^autoplay:' "$out/web.out"
passed=0 failed=0
if cmp -s "$out/web-dump.json" "$out/native-dump.json"; then
  echo "ok: the wasm build's dump of levels 1-3 equals the desktop build's"
  passed=$((passed + 1))
else
  diff "$out/web-dump.json" "$out/native-dump.json" | head -n 20
  echo "FAILED: the wasm build's dump differs from the desktop build's (both in $out)"
  failed=$((failed + 1))
fi
# The page test's one package, from the npm registry (the browser is the system's).
[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm install --no-audit --no-fund --silent)
if (cd tests/web && node page_test.mjs "../../$web/site" "../../$out"); then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi
echo "web: $passed passed, $failed failed"
[ "$failed" = 0 ]

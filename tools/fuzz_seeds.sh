#!/usr/bin/env bash
# Writes the fuzz harnesses' seed inputs into DIR/<harness>/ from the game's own data.
#   script: the scripts in fuzz/seeds/script/
#   scene:  every scene and template under assets/
#   save:   a small save made by SQLite, before the digest and in the current format
#   assets: every data file of each format, behind the byte that names the format
#   recording: the recordings in fuzz/seeds/recording/
#   model:  every .glb under assets/
#   tables: the wildlife traits, the species table and the HUD palettes, behind the byte that
#           names the table
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: fuzz_seeds.sh DIR}
rm -rf "$out"
mkdir -p "$out/script" "$out/scene" "$out/save" "$out/assets" "$out/recording" "$out/model" "$out/tables"

cp fuzz/seeds/script/* "$out/script/"
cp fuzz/seeds/recording/* "$out/recording/"
# Inputs that once crashed a harness stay in its seeds (fuzz/seeds/<harness>/).
for harness in scene save assets model tables; do
  if [ -d "fuzz/seeds/$harness" ]; then cp "fuzz/seeds/$harness"/* "$out/$harness/"; fi
done

n=0
while IFS= read -r f; do
  cp "$f" "$out/scene/$((n++)).json"
done < <(find assets/scenes assets/dinos -name '*.json' | sort)

# The index is the format's place in fuzz_assets.cpp's kFormats.
seed_format() {
  local index=$1; shift
  for f in "$@"; do
    [ -f "$f" ] || continue
    { printf "\\$(printf '%03o' "$index")"; cat "$f"; } > "$out/assets/$index-$(echo "$f" | tr '/' '_')"
  done
}
shopt -s nullglob globstar
seed_format 0 assets/**/*.controller.json
seed_format 1 assets/animation/clips/*.json assets/dinos/*/clips/*.json
seed_format 2 assets/materials/*.json
seed_format 3 assets/terrain/*.json
seed_format 4 assets/physics/*.json assets/physics/**/*.json
seed_format 5 assets/sounds/*.json assets/dinos/sounds/*.json
seed_format 6 assets/ui/sprites/*.json
seed_format 7 assets/scenes/gameplay/*.json assets/dinos/*.json

n=0
while IFS= read -r f; do
  cp "$f" "$out/model/$((n++)).glb"
done < <(find assets -name '*.glb' | sort)

# The index is the table's place in fuzz_tables.cpp's kTables.
{ printf '\000'; cat assets/wildlife/traits.json; } > "$out/tables/0-traits.json"
{ printf '\001'; cat assets/dinos/species.json; } > "$out/tables/1-species.json"
{ printf '\002'; cat assets/ui/palettes.json; } > "$out/tables/2-palettes.json"

db="$out/save/prefs.sqlite3"
sqlite3 "$db" "PRAGMA journal_mode=WAL;
  CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);
  INSERT INTO prefs VALUES('TOTAL_STARS', 12), ('LEVEL_Sniper', 3), ('IS_FIRST_TIME', 1),
    ('LEVEL_STARS1', 3), ('LEVEL_REMAINING_TIME1', 212), ('UnlockLevel2', 1);" >/dev/null
mv "$db" "$out/save/small-save"
rm -f "$db"-wal "$db"-shm
# The same save in the current format (user_version 1), with the digest rows the store keeps
# (docs/FORMATS.md, "Digest"), so that mutations reach the digest check.
cp "$out/save/small-save" "$out/save/small-save-v1"
python3 - "$out/save/small-save-v1" <<'PY'
import sqlite3, struct, sys
M = (1 << 64) - 1
def row_hash(key, value):
    h = 0xcbf29ce484222325
    for b in struct.pack('<Q', len(key)) + key + struct.pack('<i', value):
        h = ((h ^ b) * 0x100000001b3) & M
    h ^= h >> 30; h = (h * 0xbf58476d1ce4e5b9) & M
    h ^= h >> 27; h = (h * 0x94d049bb133111eb) & M
    return h ^ (h >> 31)
db = sqlite3.connect(sys.argv[1])
rows = db.execute("SELECT CAST(key AS BLOB), value FROM prefs").fetchall()
digest = sum(row_hash(k, v) for k, v in rows) & M
signed = lambda x: x - (1 << 32) if x >= 1 << 31 else x
db.execute("INSERT INTO prefs VALUES('#digest-low', ?), ('#digest-high', ?)",
           (signed(digest & 0xffffffff), signed(digest >> 32)))
db.execute("PRAGMA user_version = 1")
db.commit()
db.close()
PY

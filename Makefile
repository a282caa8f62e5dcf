# Two commands do all the set-up: `make run` and `make test`.
PRESET ?= dev
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: deps configure build game run test bench fuzz soak screenshots clean web serve-web test-web bench-web

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@echo "building everything in $(BUILD) (the game, tests and benchmarks)"
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

# Only what the game needs. The build tool's progress goes to a log; a failure shows its end.
FIRST_BUILD = 10 minutes on 2 cores, 3 on 8
game: configure
	@echo "building the game in $(BUILD) (a first build takes about $(FIRST_BUILD); later ones seconds)"
	@cmake --build $(BUILD) -j $(JOBS) --target saurhunt > $(BUILD)/build-game.log 2>&1 || \
	  { tail -n 40 $(BUILD)/build-game.log; echo "the build failed: the whole log is $(BUILD)/build-game.log"; exit 1; }

# A window when a display is there, else the headless demo. The game opens on the first
# scene of the build list (SCENE=... picks another).
SCENE ?=
run: game
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "starting saurhunt in a window"; \
	  $(BUILD)/app/saurhunt $(if $(SCENE),--scene $(SCENE)); \
	else \
	  echo "no display: the bot plays levels 1 to 3 headless, from the main menu on, as a player would"; \
	  $(BUILD)/app/saurhunt --headless --autoplay --autoplay-dino dilo_cs --autoplay-levels 1-3 \
	    --dump $(BUILD)/demo-dump.json > $(BUILD)/demo.out 2> $(BUILD)/demo.log; \
	  status=$$?; grep '^autoplay:' $(BUILD)/demo.out; \
	  [ $$status = 0 ] || { tail -n 5 $(BUILD)/demo.log; echo "the demo stopped: its log is $(BUILD)/demo.log"; exit 1; }; \
	  echo "the game's log is in $(BUILD)/demo.log, its dump in $(BUILD)/demo-dump.json"; \
	  echo "for a window, run make run on a desktop, or under a virtual display: xvfb-run -a make run"; \
	  echo "for a picture without any display: $(BUILD)/app/saurhunt --scene GamePlay --frames 60 --screenshot shot.png"; \
	fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Each fuzz harness for FUZZ_SECONDS (default 60), in the fuzz preset's build (clang with
# libFuzzer and the sanitizers). The corpus grows in build/fuzz/corpus/<name>, seeded from
# assets/ and fuzz/seeds/; a crash stops with its input in build/fuzz/crashes/ and a
# non-zero status.
FUZZ_SECONDS ?= 60
FUZZERS := script scene save assets recording model tables
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZERS))
	@bash tools/fuzz_seeds.sh build/fuzz/seeds
	@for f in $(FUZZERS); do \
	  mkdir -p build/fuzz/corpus/$$f build/fuzz/crashes; \
	  echo "fuzz_$$f: $(FUZZ_SECONDS) s"; \
	  build/fuzz/fuzz/fuzz_$$f -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=2560 \
	    -print_final_stats=1 -artifact_prefix=build/fuzz/crashes/$$f- \
	    build/fuzz/corpus/$$f build/fuzz/seeds/$$f 2>build/fuzz/fuzz_$$f.log \
	    || { tail -n 60 build/fuzz/fuzz_$$f.log; exit 1; }; \
	  grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" build/fuzz/fuzz_$$f.log | tail -n 2; \
	done

# The level pictures of docs/screenshots/ (the how-to-hunt card, the hunt, a kill, the
# complete panel, each dinosaur on its level), taken by the windowed bot test at 1280 x 720
# under xvfb-run as it checks them; and the failed panel, the HUD in two palettes and the
# sound cues, from scripts.
screenshots: build
	@cd $(BUILD) && SAURHUNT_SHOTS_DIR=$(CURDIR)/docs/screenshots ctest -R test_app_windowed_bot --output-on-failure
	@$(BUILD)/app/saurhunt --scene GamePlay --frames 400 --dt 0.1 --script tools/level_failed_shot.txt \
	  --screenshot docs/screenshots/hud_level_failed.png > /dev/null
	@for p in deuteranopia high-contrast; do \
	  $(BUILD)/app/saurhunt --scene GamePlay --frames 150 --script tools/palette_shot.txt --set palette=$$p \
	    --screenshot docs/screenshots/hud_palette_$$(echo $$p | tr - _).png > /dev/null; done
	@for s in 1280x720: 720x1280:_tall; do \
	  $(BUILD)/app/saurhunt --set soundCues=on --scene GamePlay --frames 100 --dt 0.0333333 --size $${s%:*} \
	    --script tools/sound_cue_shot.txt --screenshot docs/screenshots/hud_sound_cues$${s#*:}.png > /dev/null; done

# The autoplay bot from a fresh save through levels 1 to 10 with dilo_cs, comp_cs and rex_cs
# in turn (buying the two in the shop on the way), once per seed of SOAK_SEEDS. PRESET=asan
# plays it in the sanitizer build. Each seed's summary lines, log, dump and save are kept in
# $(BUILD)/soak/seed-N/; a run the bot gives up on, or a sanitizer report, stops the soak.
SOAK_SEEDS ?= 1 2 3
soak: configure
	@echo "building the game in $(BUILD) for the soak"
	@cmake --build $(BUILD) -j $(JOBS) --target saurhunt > $(BUILD)/build-soak.log 2>&1 || \
	  { tail -n 40 $(BUILD)/build-soak.log; echo "the build failed: the whole log is $(BUILD)/build-soak.log"; exit 1; }
	@for s in $(SOAK_SEEDS); do \
	  d=$(BUILD)/soak/seed-$$s; rm -rf $$d; mkdir -p $$d; \
	  echo "soak, seed $$s: levels 1-10 with dilo_cs, comp_cs and rex_cs"; \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp $(BUILD)/app/saurhunt --headless --autoplay \
	    --seed $$s --save-dir $$d/save --log $$d/log.txt --dump $$d/dump.json > $$d/summary.txt 2> $$d/stderr.txt || \
	    { cat $$d/summary.txt; tail -n 30 $$d/stderr.txt; echo "soak, seed $$s: failed (everything is in $$d)"; exit 1; }; \
	  unlocked=$$(sqlite3 $$d/save/prefs.sqlite3 "select count(*) from prefs where key glob 'UnlockLevel[0-9]*' \
	    and value = cast(substr(key, 12) as integer)"); \
	  coins=$$(sqlite3 $$d/save/prefs.sqlite3 "select value from prefs where key = 'TOTAL_STARS'"); \
	  echo "  $$(grep -c ' won,' $$d/summary.txt) levels won, $$(grep -c ' lost,' $$d/summary.txt) lost and played again;" \
	    "the save: levels 2-10 unlocked $$unlocked of 9, $$coins coins"; \
	  [ "$$unlocked" = 9 ] || { echo "soak, seed $$s: the save lacks unlocks (everything is in $$d)"; exit 1; }; \
	done

# Every C++ file of the tree through the repository's .clang-format; format-check (run by
# CI) fails, naming the files, when one is not formatted.
SOURCES = $(shell git ls-files '*.cpp' '*.h')
format:
	@clang-format -i $(SOURCES)
format-check:
	@clang-format --dry-run -Werror $(SOURCES) 2>&1 | grep ': error:' | cut -d: -f1 | sort -u | \
	  sed 's/$$/: not formatted (make format fixes it)/'; \
	  clang-format --dry-run -Werror $(SOURCES) >/dev/null 2>&1

# The browser build (emscripten, the web preset): tools/web-deps.sh installs what is missing
# and builds the web libraries once into build/web-deps; then the game, and the page in
# build/web/site. serve-web serves it on 127.0.0.1 (WEB_HOST=0.0.0.0 for a phone on the
# local network, WEB_PORT=... another port).
WEB := build/web
export NODE_PATH ?= /usr/share/nodejs
web:
	@JOBS=$(JOBS) bash tools/web-deps.sh
	@cmake --preset web >/dev/null
	@echo "building the web game in $(WEB) (a first build takes about 5 minutes on 2 cores)"
	@cmake --build $(WEB) -j $(JOBS) > $(WEB)/build-web.log 2>&1 || \
	  { tail -n 40 $(WEB)/build-web.log; echo "the web build failed: the whole log is $(WEB)/build-web.log"; exit 1; }
	@bash tools/web-site.sh $(WEB)
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
serve-web: web
	@python3 tools/web-serve.py $(WEB)/site --host $(WEB_HOST) --port $(WEB_PORT)

# The web build's tests: the bot through levels 1 to 3 under node, its dump equal to the
# desktop game's; then the page in headless Chromium on a phone-sized screen.
test-web: web game
	@bash tests/web/run.sh $(WEB) $(BUILD)

# The page's figures: download size, time to the main menu, frames a second in level 1 in
# headless Chromium at the phone quality (WEB_BENCH_SECONDS, WEB_BENCH_LOADS, WEB_BENCH_QUALITY).
bench-web: web
	@[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm install --no-audit --no-fund --silent)
	@cd tests/web && node page_bench.mjs ../../$(WEB)/site

clean:
	rm -rf build

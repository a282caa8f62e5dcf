# Two commands do all the set-up: `make run` and `make test`.
PRESET ?= dev
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# A window when a display is there, else the headless demo. The level starts directly
# (SCENE=... picks another scene).
SCENE ?= GamePlay
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/app/saurhunt --scene $(SCENE); \
	else \
	  echo "no display: running the headless demo"; \
	  $(BUILD)/app/saurhunt --headless --scene Demo --frames 600 --dump $(BUILD)/demo-dump.json && \
	  echo "dump written to $(BUILD)/demo-dump.json"; \
	fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build

# The two set-up commands: `make run` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup configure build run test bench clean

setup:
	@scripts/setup

configure: setup
	@cmake --preset release >/dev/null

build: configure
	@cmake --build --preset release -j $(JOBS)

# Without ARGS: the match game on the embedded reference server, in a window until it is
# closed, with a match going live a minute in; without a display, headless for a few seconds,
# leaving a picture of its last frame.
LAST_FRAME = $(CURDIR)/build/release/last-frame.png

run: build
	@if [ -n "$(ARGS)" ]; then build/release/app/touchline run $(ARGS); \
	elif [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then build/release/app/touchline run --experience match --live-demo; \
	else echo "make run: no display, so the match game runs headless for 6 seconds"; \
	  build/release/app/touchline run --headless --experience match --seconds 6 \
	    --screenshot $(LAST_FRAME) && \
	  echo "make run: its last frame is $(LAST_FRAME)"; fi

test: build
	ctest --preset release -j $(JOBS)

bench: build
	@set -e; for b in build/release/bench/bench_*; do echo "== $$b"; $$b $(ARGS); done

clean:
	rm -rf build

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

# Without ARGS: the match game on the embedded reference server, headless, for a few seconds.
run: build
	build/release/app/touchline run $(or $(ARGS),--headless --experience match --seconds 6)

test: build
	ctest --preset release -j $(JOBS)

bench: build
	@set -e; for b in build/release/bench/bench_*; do echo "== $$b"; $$b $(ARGS); done

clean:
	rm -rf build

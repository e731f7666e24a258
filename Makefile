# Two commands do all the set-up on a fresh Debian 12 machine:
#   make play   installs what is missing, builds and starts the game
#   make test   installs what is missing, builds and runs every test
PACKAGES := $(shell grep -v '^\s*\#' deps/debian-packages.txt | grep -v '^\s*$$')
ARGS ?=

.PHONY: all deps build play test asan bench release clean format soak-kill soak fuzz

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then \
	    sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  else \
	    echo "These packages are missing. Install them with:"; \
	    echo "  sudo apt-get install -y" $$missing; \
	    exit 1; \
	  fi; \
	fi

build: deps
	cmake --preset dev
	cmake --build --preset dev

release: deps
	cmake --preset release
	cmake --build --preset release

play: release
	./build/release/app/firecity $(ARGS)

test: build
	ctest --preset dev

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# 1,000 kills of the autopilot game at random moments; prints how many lost anything.
soak-kill: build
	./build/dev/tests/stress/kill_test --game build/dev/app/firecity --kills 1000

# Hours of game time of the autopilot across every scene, with random input on top.
SOAK_MINUTES ?= 600
soak: build
	./build/dev/tests/stress/soak --minutes $(SOAK_MINUTES) --check-timing

# libFuzzer needs clang and its runtime, which only this target uses.
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_TARGETS := command_line pref_store replay_reader replay_game
FUZZ_SECONDS ?= 120
fuzz: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(FUZZ_PACKAGES)"
	cmake --preset fuzz
	cmake --build --preset fuzz --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@mkdir -p build/fuzz/crashes; fail=0; \
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t; \
	  echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
	  ./build/fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -timeout=30 -rss_limit_mb=4096 \
	    -artifact_prefix=build/fuzz/crashes/$$t- build/fuzz/corpus/$$t fuzz/corpus/$$t > build/fuzz/$$t.log 2>&1 || fail=1; \
	  grep -E '^stat::number_of_executed_units|^Done|ERROR|SUMMARY' build/fuzz/$$t.log; \
	done; \
	if [ $$fail != 0 ]; then echo "a target crashed: its input is in build/fuzz/crashes/ (fix it, then keep it in fuzz/regressions/<target>/)"; fi; \
	exit $$fail

bench: build
	@for b in build/dev/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build

# make test   install missing packages, configure, build with sanitizers (the programs, the
#             suites and the benchmarks), run every test and each benchmark once for a moment
# make test-loopback  the same, the tests in a network namespace with loopback only (CI)
# make bench  build the benchmarks (release) and run them
# make run    start the sandbox servers and the client against them (a window with a display,
#             else the scripted start-up; ARGS="--headless" or ARGS="--device pad")
# make release  an optimised build without sanitizers
# make fuzz   build the libFuzzer targets with clang and run each for FUZZ_SECONDS; fails at
#             the end naming every fuzzer that found something
# make tsan   build the suites with ThreadSanitizer and run them
# make build-cost  a clean build in a scratch folder: CPU time and the slowest units

BUILD      ?= build
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
# The sanitized test tree is compiled by clang: it builds the suites in about half the
# CPU time of g++. The optimised tree keeps the system's compiler, so both compile the code.
SAN_CC     ?= clang
SAN_CXX    ?= clang++
export SAN_CC SAN_CXX

.PHONY: all deps test test-prepare test-loopback build bench release fuzz run clean tsan build-cost

all: build

deps:
	@bash scripts/install-deps

# The test tree also builds the benchmarks, over the libraries it has built anyway, and runs
# each once for a moment (ctest -L bench), so a benchmark that no longer builds or runs fails
# the tests; the figures come from `make bench`.
$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKVR_SANITIZE=ON -DKVR_BENCH=ON -DCMAKE_C_COMPILER=$(SAN_CC) -DCMAKE_CXX_COMPILER=$(SAN_CXX)

build: deps $(BUILD)/build.ninja
	@grep -q '^KVR_BENCH:BOOL=ON' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DKVR_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)

# Most test processes spend about half their time waiting (on sockets, child processes and
# real-time pauses), so ctest runs twice as many at once as there are cores; at most 16,
# since a sanitized process can hold a gigabyte.
TEST_JOBS ?= $(shell j=$$(( $(JOBS) * 2 )); [ $$j -gt 16 ] && j=16; echo $$j)

# What the tests need beyond the packages and the build, fetched before they run (the
# browser test's npm packages): a test fetches nothing, so the suite runs where nothing
# can be fetched.
PREPARE_TREE ?= $(BUILD)
test-prepare: deps
	@bash scripts/browser-test/install $(PREPARE_TREE)/test-output/browser-test

test: build test-prepare
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

# The same tests in a network namespace of their own with loopback only (as root, through
# unshare), so a test or benchmark that reaches past loopback fails: what CI runs. Where no
# namespace can be made it says so and runs them on the machine's network.
test-loopback: build test-prepare
	@if [ "$$(id -u)" = 0 ] && unshare -n true 2>/dev/null; then \
	  echo "test-loopback: the tests run in a network namespace of their own, loopback only"; \
	  cd $(BUILD) && exec unshare -n sh -c 'ip link set lo up && exec ctest --output-on-failure -j $(TEST_JOBS)'; \
	else \
	  echo "test-loopback: no network namespace here (it needs root and unshare): the tests run on the machine's network"; \
	  cd $(BUILD) && exec ctest --output-on-failure -j $(TEST_JOBS); \
	fi

# The optimised tree holds the programs and the benchmarks, not the test suites.
$(BUILD)-release/build.ninja: | deps
	cmake -S . -B $(BUILD)-release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKVR_SANITIZE=OFF -DKVR_BENCH=ON -DKVR_TESTS=OFF

release: deps $(BUILD)-release/build.ninja
	cmake --build $(BUILD)-release -j $(JOBS)

# Benchmarks that draw into a window or a web engine's page: under xvfb-run where there is
# no display (-noreset: a server resetting as one benchmark's window closes refuses the next's).
# A program that fails is named at the end, and the run fails.
BENCH_DISPLAY := bench_idle_window bench_web_container
bench: release
	@failed=; for b in $(BUILD)-release/bench/bench_*; do echo "== $$b"; \
	  case " $(BENCH_DISPLAY) " in *" $$(basename $$b) "*) \
	    if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	      xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" $$b || failed="$$failed $$(basename $$b)"; continue; fi;; esac; \
	  $$b || failed="$$failed $$(basename $$b)"; done; \
	if [ -n "$$failed" ]; then echo "failed:$$failed"; exit 1; fi

FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B $(BUILD)-fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKVR_FUZZ=ON -DKVR_LIBRARY_OPT=-Og
	@targets=$$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$$//'); \
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target $$targets || exit 1; \
	found=; for t in $$targets; do \
	  name=$${t#fuzz_}; mkdir -p $(BUILD)-fuzz/corpus/$$name; \
	  cp -n fuzz/corpus/$$name/* $(BUILD)-fuzz/corpus/$$name/ 2>/dev/null || true; \
	  echo "== $$t"; $(BUILD)-fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -print_final_stats=1 -artifact_prefix=$(BUILD)-fuzz/$$t- $(BUILD)-fuzz/corpus/$$name || found="$$found $$t"; \
	done; \
	if [ -n "$$found" ]; then echo "fuzz: found something (inputs in $(BUILD)-fuzz/<fuzzer>-*):$$found"; exit 1; fi

# The tree whose programs `make run` runs (a test runs it on the sanitized tree it built).
RUN_TREE ?= $(BUILD)-release
run: deps $(RUN_TREE)/build.ninja
	cmake --build $(RUN_TREE) -j $(JOBS) --target kvr kvr-sandbox
	@bash scripts/run $(RUN_TREE) $(ARGS)

TSAN_BUILD ?= $(BUILD)-tsan
tsan: deps
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKVR_SANITIZE=OFF -DKVR_TSAN=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory test-prepare PREPARE_TREE=$(TSAN_BUILD)
	cd $(TSAN_BUILD) && ctest --output-on-failure -j $(JOBS)

build-cost: deps
	@bash scripts/build-cost

clean:
	rm -rf $(BUILD) $(BUILD)-release $(BUILD)-tsan

# make test   install missing packages, configure, build with sanitizers (the programs, the
#             suites and the benchmarks), run every test and each benchmark once for a moment
# make bench  build the benchmarks (release) and run them
# make run    start the sandbox servers and the client against them (a window with a display,
#             else the scripted start-up; ARGS="--headless" or ARGS="--device pad")
# make release  an optimised build without sanitizers
# make fuzz   build the libFuzzer targets with clang and run each for FUZZ_SECONDS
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

.PHONY: all deps test build bench release fuzz run clean tsan build-cost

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

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

# The optimised tree holds the programs and the benchmarks, not the test suites.
$(BUILD)-release/build.ninja: | deps
	cmake -S . -B $(BUILD)-release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKVR_SANITIZE=OFF -DKVR_BENCH=ON -DKVR_TESTS=OFF

release: deps $(BUILD)-release/build.ninja
	cmake --build $(BUILD)-release -j $(JOBS)

# Benchmarks that draw into a window or a web engine's page: under xvfb-run where there is
# no display.
# A program that fails is named at the end, and the run fails.
BENCH_DISPLAY := bench_idle_window bench_web_container
bench: release
	@failed=; for b in $(BUILD)-release/bench/bench_*; do echo "== $$b"; \
	  case " $(BENCH_DISPLAY) " in *" $$(basename $$b) "*) \
	    if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	      xvfb-run -a -s "-screen 0 1280x1024x24" $$b || failed="$$failed $$(basename $$b)"; continue; fi;; esac; \
	  $$b || failed="$$failed $$(basename $$b)"; done; \
	if [ -n "$$failed" ]; then echo "failed:$$failed"; exit 1; fi

FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B $(BUILD)-fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKVR_FUZZ=ON -DKVR_LIBRARY_OPT=-Og
	@targets=$$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$$//'); \
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target $$targets && \
	for t in $$targets; do \
	  name=$${t#fuzz_}; mkdir -p $(BUILD)-fuzz/corpus/$$name; \
	  cp -n fuzz/corpus/$$name/* $(BUILD)-fuzz/corpus/$$name/ 2>/dev/null || true; \
	  echo "== $$t"; $(BUILD)-fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -print_final_stats=1 -artifact_prefix=$(BUILD)-fuzz/ $(BUILD)-fuzz/corpus/$$name || exit 1; \
	done

run: deps $(BUILD)-release/build.ninja
	cmake --build $(BUILD)-release -j $(JOBS) --target kvr kvr-sandbox
	@bash scripts/run $(BUILD)-release $(ARGS)

TSAN_BUILD ?= $(BUILD)-tsan
tsan: deps
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKVR_SANITIZE=OFF -DKVR_TSAN=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	cd $(TSAN_BUILD) && ctest --output-on-failure -j $(JOBS)

build-cost: deps
	@bash scripts/build-cost

clean:
	rm -rf $(BUILD) $(BUILD)-release $(BUILD)-tsan

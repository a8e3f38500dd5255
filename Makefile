# make test   install missing packages, configure, build with sanitizers, run every test
# make bench  build the benchmarks (release) and run them
# make run    start the sandbox servers and the client against them
# make release  an optimised build without sanitizers

BUILD      ?= build
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all deps test build bench release run clean

all: build

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKVR_SANITIZE=ON

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

release: deps
	cmake -S . -B $(BUILD)-release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKVR_SANITIZE=OFF -DKVR_BENCH=ON
	cmake --build $(BUILD)-release -j $(JOBS)

bench: release
	@for b in $(BUILD)-release/bench/bench_*; do echo "== $$b"; $$b; done

run:
	@echo "make run: the client has no main job yet (it comes with the course data and the application shell)." >&2
	@exit 1

clean:
	rm -rf $(BUILD) $(BUILD)-release

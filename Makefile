# make test: set up, build (ASan+UBSan) and run every test.  make run: set up, build, start the program.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
RUN_DIR := build/run
FUZZ_DIR := build/fuzz
BENCH_DIR := build/bench

export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: all setup test build-test run build-run fuzz bench clean

all: build-run

setup:
	@scripts/setup

$(TEST_DIR)/build.ninja:
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOW_SANITIZE=ON

build-test: setup $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)

test: build-test
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS) --timeout 120

$(RUN_DIR)/build.ninja:
	cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOW_TESTS=OFF

build-run: setup $(RUN_DIR)/build.ninja
	cmake --build $(RUN_DIR) -j $(JOBS)

run: build-run
	$(RUN_DIR)/app/OstrandWalk

# Fuzz targets need clang's libFuzzer; built on request only.
fuzz: setup
	scripts/setup-fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DOW_TESTS=OFF -DOW_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# Benchmarks: optimised build with the comparison libraries; figures go in bench/README.md.
bench: setup
	scripts/setup-bench
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DOW_TESTS=OFF -DOW_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)

clean:
	rm -rf build

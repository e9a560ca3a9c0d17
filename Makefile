# The two commands of the README, and the rest of the build, over CMake presets.
#   make demo      install what is missing, build, run the main job
#   make test      install what is missing, build, run every test
#   make sanitize  the C++ suites (the JVM ones included) under AddressSanitizer and UBSan
#   make fuzz      build the libFuzzer targets with clang and run each briefly
#   make bench     build and run the benchmarks
JOBS ?= $(shell nproc)
# Tests never get the right to set the clock, whoever runs them.
NO_CLOCK := $(shell command -v setpriv >/dev/null 2>&1 && echo setpriv --bounding-set=-sys_time --inh-caps=-sys_time)

.PHONY: all deps build demo test sanitize fuzz bench clean

all: build

deps:
	@./scripts/install-deps.sh

# Each build folder is configured once, and again only when the presets change: after that the
# build reconfigures itself when a CMakeLists.txt changes, so that a run with nothing changed
# rebuilds nothing.
build/CMakeCache.txt: CMakePresets.json
	cmake --preset default >/dev/null

build-sanitize/CMakeCache.txt: CMakePresets.json
	cmake --preset sanitize >/dev/null

build-fuzz/CMakeCache.txt: CMakePresets.json
	cmake --preset fuzz >/dev/null

build: deps build/CMakeCache.txt
	cmake --build build -j $(JOBS)

# Only what the demo runs: the libraries it loads, the document viewer demo and the Java programs.
demo: deps build/CMakeCache.txt
	cmake --build build -j $(JOBS) --target demo
	./examples/run-demo.sh build $(ARGS)

test: build
	$(NO_CLOCK) ctest --test-dir build --output-on-failure -j $(JOBS) -LE fuzz

sanitize: deps build-sanitize/CMakeCache.txt
	cmake --build build-sanitize -j $(JOBS)
	$(NO_CLOCK) ctest --test-dir build-sanitize --output-on-failure -j $(JOBS) -LE fuzz

fuzz: deps build-fuzz/CMakeCache.txt
	cmake --build build-fuzz -j $(JOBS) --target fuzz_all
	ctest --test-dir build-fuzz --output-on-failure -L fuzz

bench: build
	cmake --build build -j $(JOBS) --target bench_all
	./bench/run-all.sh build

clean:
	rm -rf build build-sanitize build-fuzz

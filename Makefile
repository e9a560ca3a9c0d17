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

build: deps
	cmake --preset default >/dev/null
	cmake --build build -j $(JOBS)

demo: build
	./examples/run-demo.sh build $(ARGS)

test: build
	$(NO_CLOCK) ctest --test-dir build --output-on-failure -j $(JOBS) -LE fuzz

sanitize: deps
	cmake --preset sanitize >/dev/null
	cmake --build build-sanitize -j $(JOBS)
	$(NO_CLOCK) ctest --test-dir build-sanitize --output-on-failure -j $(JOBS) -LE fuzz

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzz_all
	ctest --test-dir build-fuzz --output-on-failure -L fuzz

bench: build
	cmake --build build -j $(JOBS) --target bench_all
	./bench/run-all.sh build

clean:
	rm -rf build build-sanitize build-fuzz

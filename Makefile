# Front door of the build. The README's two commands are `make demo` and `make test`.
BUILD       ?= build
ASAN_BUILD  ?= build-asan
BENCH_BUILD ?= build-bench
PACKAGE_BUILD ?= build-package
LINT_BUILD  ?= build-lint
PREFIX      ?= /usr/local
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
BENCH_ARGS  ?=
FUZZ_BUILD  ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = pairseat_input pairopt_input baserota_input rota_argument
# Memory and time for one input: a slow or greedy input is a finding, not a wait.
FUZZ_FLAGS  ?= -dict=fuzz/suite.dict -timeout=10 -rss_limit_mb=2048 -print_final_stats=1

# In CI (CI=true) compiler warnings are errors.
ifeq ($(CI),true)
WARNINGS := -DWARNINGS_AS_ERRORS=ON
endif

CONFIGURE = cmake -S . -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(WARNINGS)

.PHONY: all build test demo bench sanitize install package lint clean need-gtest need-benchmark \
        fuzz-build fuzz fuzz-replay fuzz-merge

all: build

# The programs, in $(BUILD)/bin, and the tests when GoogleTest is present.
build:
	$(CONFIGURE) -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# Every test, through CTest.
test: need-gtest
	$(CONFIGURE) -B $(BUILD) -DTESTS_REQUIRED=ON
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole test suite again, built with the address and undefined-behaviour sanitizers.
sanitize: need-gtest
	$(CONFIGURE) -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DTESTS_REQUIRED=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The whole pipeline on a bundled example: the round robin of 14 pairs followed by
# the roster in examples/roster14.txt, numbered by pairseat. Its reports come on
# standard error, then the roster in pair-number order.
demo: build
	{ $(BUILD)/bin/fullrota 14 && cat examples/roster14.txt; } | $(BUILD)/bin/pairseat

# Speed, measured by Google Benchmark in an optimised build.
bench: need-benchmark
	$(CONFIGURE) -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench/benchmarks $(BENCH_ARGS)

# The fuzz targets, built with clang, libFuzzer and the sanitizers.
fuzz-build:
	@fuzz/need-libfuzzer
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DFUZZ=ON -DBUILD_TESTING=OFF $(WARNINGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)

# Runs each target for FUZZ_SECONDS on the committed corpus. New inputs go to
# $(FUZZ_BUILD)/corpus/TARGET, findings to $(FUZZ_BUILD)/findings/; `make fuzz-merge`
# folds the new inputs that add coverage back into fuzz/corpus.
fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/findings && \
	  $(FUZZ_BUILD)/fuzz/$$t $(FUZZ_FLAGS) -max_total_time=$(FUZZ_SECONDS) \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$$t- $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

# Runs every committed corpus input once through its target.
fuzz-replay: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  echo "replaying fuzz/corpus/$$t" && \
	  $(FUZZ_BUILD)/fuzz/$$t -runs=0 fuzz/corpus/$$t || exit 1; \
	done

# Adds to fuzz/corpus the new inputs of `make fuzz` that reach code its inputs do
# not; the inputs already there, named seeds and regressions, stay.
fuzz-merge: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  $(FUZZ_BUILD)/fuzz/$$t -merge=1 fuzz/corpus/$$t $(FUZZ_BUILD)/corpus/$$t || exit 1; \
	done

# Installs the programs below $(PREFIX); DESTDIR stages them elsewhere.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the programs and their manual pages, in $(PACKAGE_BUILD)/.
package:
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(WARNINGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/*.deb

# The layout (.clang-format) and the checks of .clang-tidy, over every source.
lint: need-gtest need-benchmark
	$(CONFIGURE) -B $(LINT_BUILD) -DTESTS_REQUIRED=ON -DBUILD_BENCHMARKS=ON >/dev/null
	scripts/lint $(LINT_BUILD)

need-gtest:
	@scripts/need-package libgtest-dev gtest/gtest.h GoogleTest

need-benchmark:
	@scripts/need-package libbenchmark-dev benchmark/benchmark.h "Google Benchmark"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(PACKAGE_BUILD) $(LINT_BUILD) $(FUZZ_BUILD)

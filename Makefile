# Front door of the build. The README's two commands are `make demo` and `make test`.
BUILD       ?= build
ASAN_BUILD  ?= build-asan
TSAN_BUILD  ?= build-tsan
BENCH_BUILD ?= build-bench
PACKAGE_BUILD ?= build-package
INSTALL_BUILD ?= build-release
LINT_BUILD  ?= build-lint
WEB_BUILD   ?= build-web
PAGE        = $(WEB_BUILD)/pairseat.html
PREFIX      ?= /usr/local
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
# The levels' cases beyond a few fields take half an hour: BENCH_ARGS= runs them too.
BENCH_ARGS  ?= --benchmark_filter=-BM_levelled_more
# `make race` (or `make bench RACE=1`): pairseat against pairopt on large fields.
RACE_ARGS   ?=
RACE_RUN     = bench/race --bin $(BENCH_BUILD)/bin --out $(BENCH_BUILD)/race $(RACE_ARGS)
# `make compare`: pairopt's numberings against those of COMMIT, on fields of every size.
COMMIT      ?= main
COMPARE_ARGS ?=
FUZZ_BUILD  ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = pairseat_input pairopt_input baserota_input rota_argument pairsheet_input
# Memory and time for one input: a slow or greedy input is a finding, not a wait.
FUZZ_FLAGS  ?= -dict=fuzz/suite.dict -timeout=10 -rss_limit_mb=2048 -print_final_stats=1

# In CI (CI=true) compiler warnings are errors.
ifeq ($(CI),true)
WARNINGS := -DWARNINGS_AS_ERRORS=ON
endif

CONFIGURE = cmake -S . -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(WARNINGS)
BENCH_CONFIGURE = $(CONFIGURE) -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=ON

.PHONY: all build test demo bench race compare sanitize tsan install uninstall package check-package lint clean \
        need-gtest need-benchmark need-mandoc fuzz-build fuzz fuzz-replay fuzz-merge web web-test web-bench \
        page-screenshot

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

# The tests that run the search in several threads, and pairopt with four jobs on
# a few small fields, built with the thread sanitizer: a few minutes in all.
TSAN_TESTS = PairoptSolver\.(FindsItAlsoInEightJobs|StopsOnItsBestNumberingWhenMemoryRunsOut)|PairoptRestarts\.|PairoptIncumbent\.|JobPool\.|OptimalNumbering\.WritesTheSameProvenNumberingWhateverTheJobs|TablePass\.AgreesWithEveryNumberingOnSmallMovements|LevelledNumbering\.|tsan\.
tsan: need-gtest
	$(CONFIGURE) -B $(TSAN_BUILD) -DTSAN=ON -DTESTS_REQUIRED=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target unit_tests fullrota tworota pairopt
	ctest --test-dir $(TSAN_BUILD) --output-on-failure --no-tests=error -j $(JOBS) -R '$(TSAN_TESTS)'

# The whole pipeline on a bundled example: the round robin of 14 pairs followed by
# the roster in examples/roster14.txt, numbered by pairseat. Its reports come on
# standard error, then the roster in pair-number order.
demo: build
	{ $(BUILD)/bin/fullrota 14 && cat examples/roster14.txt; } | $(BUILD)/bin/pairseat

# Speed, measured by Google Benchmark in an optimised build.
bench: need-benchmark
	$(BENCH_CONFIGURE)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench/benchmarks $(BENCH_ARGS)
ifeq ($(RACE),1)
	$(RACE_RUN)
endif

# The race of pairseat and pairopt on large generated fields, three runs of each
# at once; a full race takes about nine minutes (twice that once --jobs is measured),
# RACE_ARGS="--horizon 10" about two.
# See the head of bench/race for its options.
race: need-benchmark
	$(BENCH_CONFIGURE)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target fullrota tworota pairseat pairopt
	$(RACE_RUN)

# The working tree's pairopt against COMMIT's, both built here, with --jobs 1 on
# the quality fields and 300 generated ones; see the head of bench/compare-numberings.
compare:
	bench/compare-numberings --commit $(COMMIT) $(COMPARE_ARGS)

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

# Installs an optimised, stripped build of the programs, their manual pages and
# documentation below $(PREFIX); DESTDIR stages them elsewhere.
install:
	$(CONFIGURE) -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	    -DPAGE_FILE=$(if $(wildcard $(PAGE)),$(CURDIR)/$(PAGE))
	cmake --build $(INSTALL_BUILD) -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(INSTALL_BUILD) --prefix $(PREFIX) --strip

# Removes the files that the last `make install` listed in its manifest; give it
# the same PREFIX and DESTDIR.
uninstall:
	cmake -DMANIFEST=$(INSTALL_BUILD)/install_manifest.txt -DPREFIX=$(PREFIX) -DDESTDIR=$(DESTDIR) \
	      -P cmake/uninstall.cmake

# A Debian package of everything `make install` installs, in $(PACKAGE_BUILD)/.
package: web
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(WARNINGS) \
	    -DPAGE_FILE=$(CURDIR)/$(PAGE)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/*.deb

# The package as a distribution judges it: lintian, hardening-check on every
# installed program, and a staged install that uninstalls without a trace.
check-package:
	@scripts/need-package lintian /usr/bin/lintian lintian
	@scripts/need-package devscripts /usr/bin/hardening-check hardening-check
	@scripts/need-package dpkg-dev /usr/bin/dpkg-shlibdeps dpkg-shlibdeps
	scripts/check-package

# The layout (.clang-format) and the checks of .clang-tidy, over every source;
# mandoc's checks over every manual page.
lint: need-gtest need-benchmark need-mandoc
	$(CONFIGURE) -B $(LINT_BUILD) -DTESTS_REQUIRED=ON -DBUILD_BENCHMARKS=ON >/dev/null
	scripts/lint $(LINT_BUILD)

need-gtest:
	@scripts/need-package libgtest-dev gtest/gtest.h GoogleTest

need-benchmark:
	@scripts/need-package libbenchmark-dev benchmark/benchmark.h "Google Benchmark"

need-mandoc:
	@scripts/need-package mandoc /usr/bin/mandoc mandoc

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(BENCH_BUILD) $(PACKAGE_BUILD) $(INSTALL_BUILD) $(LINT_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) build-compare

# The page: the engine compiled by emscripten, then one HTML file that carries it,
# build-web/pairseat.html. Debian's emscripten finds its optimizer's acorn only on
# Debian's node path.
web:
	@scripts/need-package emscripten /usr/bin/em++ emscripten
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD)/engine -DCMAKE_BUILD_TYPE=Release \
	    -DBUILD_TESTING=OFF $(WARNINGS) >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD)/engine -j $(JOBS) --target page_engine
	node web/assemble.js $(WEB_BUILD)/engine/bin/page_engine.js $(PAGE)

# The page in headless Chromium, driven by puppeteer-core from web/package-lock.json:
# its answers against the command line's, and screenshots in $(WEB_BUILD)/screens.
web-test: web build
	@scripts/need-package chromium /usr/bin/chromium Chromium
	@scripts/need-package npm /usr/bin/npm npm
	cd web && npm ci --no-audit --no-fund --loglevel=error
	PAGE=$(PAGE) BIN=$(BUILD)/bin SCREENS=$(WEB_BUILD)/screens \
	    node --test web/browser_test.js

# The page against the command line, and its memory at 2,500 pairs; see the head
# of bench/web_bench.js for its settings.
web-bench: web build
	@scripts/need-package chromium /usr/bin/chromium Chromium
	@scripts/need-package npm /usr/bin/npm npm
	cd web && npm ci --no-audit --no-fund --loglevel=error
	WEB_BUILD=$(WEB_BUILD) BUILD=$(BUILD) node bench/web_bench.js

# The README's screenshot of the page, as the last `make web-test` took it.
page-screenshot: web-test
	cp $(WEB_BUILD)/screens/page.png docs/page.png

# The entry points of the README: `make run` and `make test`, and `make check`
# for the loop of a change.
JOBS ?= $(shell nproc)
GENERATOR = -G Ninja
# Clones in other folders share the compiler cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: run test check release deps fuzz clean format format-check

deps:
	@bash scripts/install-deps.sh

RELEASE_TREE = cmake -S . -B build/release $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVESSARO_TESTS=OFF

# The optimised tree with the benchmarks.
release: deps
	$(RELEASE_TREE)
	cmake --build build/release -j $(JOBS)

# Builds only what it starts: no benchmarks, no tests.
run: deps
	$(RELEASE_TREE)
	cmake --build build/release -j $(JOBS) --target orv_run
	@bash scripts/start.sh build/release

# Warnings are errors in the trees that `make test` builds; WERROR=OFF turns
# that off for an experiment.
WERROR ?= ON
# The trees that `make test` builds keep line tables only (-g1): sanitizer
# and fuzzer reports still name file and line, and the sources compile in a
# fifth less time than with full debug information. DEBUG_INFO=-g brings the
# variables back for a debugger.
DEBUG_INFO ?= -g1
# The test tree is built with clang: it compiles the sanitized sources in a
# quarter less time than GCC, and its code then carries the fuzzer's coverage,
# so that the fuzz targets link on the tree's own libraries.
TEST_TREE = cmake -S . -B build/test $(GENERATOR) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	-DCMAKE_BUILD_TYPE=Debug -DVESSARO_SANITIZE=ON -DVESSARO_BENCH=ON \
	-DVESSARO_WERROR=$(WERROR) -DCMAKE_CXX_FLAGS_DEBUG=$(DEBUG_INFO)
FUZZ_TREE = CC=clang CXX=clang++ cmake -S . -B build/fuzz $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DVESSARO_FUZZ=ON -DVESSARO_WERROR=$(WERROR) "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 $(DEBUG_INFO) -DNDEBUG"

# The unit tests (each test program whole, with the layer check) and the
# short fuzz runs, all in the sanitizer tree. The benchmarks are built (not
# run) there too, on the libraries its tests use.
test: deps
	$(TEST_TREE)
	cmake --build build/test -j $(JOBS)
	VESSARO_LIST_CASES=0 ctest --test-dir build/test --output-on-failure -j $(JOBS) -L '^(program|fuzz)$$'

# The sanitizer tests of the test programs that changed since the last
# passing check, and the layer check; no fuzz tree.
check: deps
	$(TEST_TREE)
	cmake --build build/test -j $(JOBS)
	@bash scripts/check-changed.sh build/test $(JOBS)

# The fuzz targets alone, optimised, for longer runs than the test tree's
# (VESSARO_FUZZ_SECONDS).
fuzz: deps
	$(FUZZ_TREE)
	cmake --build build/fuzz -j $(JOBS) --target fuzz_targets
	ctest --test-dir build/fuzz --output-on-failure -j $(JOBS)

# Reformats the tracked C++ sources in place; format-check names those that differ.
format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i --style=file

format-check:
	@bash scripts/check-format.sh

clean:
	rm -rf build

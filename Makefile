# The two set-up commands of the README: `make run` and `make test`. Each target installs what
# it uses (tools/install-deps), configures with CMake and Ninja only what it builds, and builds.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
MAIN_PROGRAM ?= tilepad

WEB_BUILD ?= build-web
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

# The programs alone; the tests and the benchmarks only for the targets that run them.
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DQUILLWORK_TESTS=OFF -DQUILLWORK_BENCH=OFF

.PHONY: all build run test bench fuzz install deb screenshots readme web web-serve web-sizes clean

all: build

build:
	tools/install-deps build
	$(CONFIGURE)
	cmake --build $(BUILD)

run: build
	./$(BUILD)/$(MAIN_PROGRAM)

# Every test in the normal build (the site built first for the browser's), then again under
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run: all but the
# package's and the browser's tests, which need the plain build. Each pass ends with its counts;
# the second runs even when the first failed, and make test fails when either did. The tests'
# environment (a temporary folder and home of the test run's own, the sanitizers' settings) is
# set in CMake (tests/CMakeLists.txt), so ctest by hand runs them the same way.
# Another make test may run beside this one with other build folders (BUILD, SANITIZE_BUILD,
# WEB_BUILD), as tools/load-check does.
test:
	tools/install-deps test
	$(CONFIGURE) -DQUILLWORK_TESTS=ON -DQUILLWORK_WEB_SITE=$(abspath $(WEB_BUILD))/site
	cmake --build $(BUILD)
	$(MAKE) --no-print-directory web
	@failed=""; \
	tools/run-tests "plain build" $(BUILD) -j $$(nproc) || failed="the plain build's"; \
	echo; \
	echo "== sanitizers: building again under AddressSanitizer and UndefinedBehaviorSanitizer in $(SANITIZE_BUILD)/, then every test"; \
	if cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DQUILLWORK_SANITIZE=ON -DQUILLWORK_TESTS=ON -DQUILLWORK_BENCH=OFF && \
	   cmake --build $(SANITIZE_BUILD); then \
	  tools/run-tests sanitizers $(SANITIZE_BUILD) -j $$(nproc) || failed="$${failed:+$$failed and }the sanitizers'"; \
	else \
	  echo "sanitizers: not built"; failed="$${failed:+$$failed and }the sanitizers'"; \
	fi; \
	if [ -n "$$failed" ]; then echo; echo "make test: $$failed tests failed"; exit 1; fi

# The site of the six programs for a web browser, static files in WEB_BUILD/site (docs/web.md),
# built with Debian's emscripten; the browser tests of make test drive it.
web:
	tools/install-deps web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD)

# The site served on 127.0.0.1 at a free port (printed), compressed as a web server sends it
# (tools/web_serve.py), for a local try; Ctrl+C stops it.
web-serve: web
	/usr/bin/python3 -u tools/web_serve.py $(WEB_BUILD)/site

# The sizes of the site's files in docs/web.md, written again from the build; make test checks
# that they match.
web-sizes: web
	/usr/bin/python3 tools/web_sizes.py $(WEB_BUILD)/site

# The side-by-side benchmarks, printed as one table (and kept in BUILD/bench/table.md), with
# the site's sizes and first pictures over a slow link (bench/web_figures.py).
bench:
	tools/install-deps bench
	$(CONFIGURE) -DQUILLWORK_BENCH=ON
	cmake --build $(BUILD) --target quillwork_bench tilepad whirl320 whirl640
	$(MAKE) --no-print-directory web
	/usr/bin/python3 bench/compare.py $(BUILD) --site $(WEB_BUILD)/site --markdown $(BUILD)/bench/table.md

# Every fuzz target for FUZZ_SECONDS each, under ASan and UBSan (clang's libFuzzer).
fuzz:
	tools/install-deps fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DQUILLWORK_FUZZ=ON -DQUILLWORK_TESTS=OFF -DQUILLWORK_BENCH=OFF
	cmake --build $(FUZZ_BUILD)
	tools/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The programs to PREFIX/bin, their man pages to PREFIX/share/man, the docs to
# PREFIX/share/doc/quillwork, the desktop entries, the picture file's MIME type and the icons
# to PREFIX/share; PREFIX defaults to CMake's (/usr/local).
install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

# The Debian package BUILD/quillwork_VERSION_ARCH.deb, checked by lintian.
deb: build
	tools/install-deps deb
	rm -f $(BUILD)/quillwork_*.deb
	cd $(BUILD) && cpack -G DEB
	lintian --fail-on error $(BUILD)/quillwork_*.deb

# The README's pictures again, from the key scripts in docs/screenshots/.
screenshots: build
	tools/make-screenshots $(BUILD)

# The README's tables that the build makes (the programs, the machine's settings), written into
# it again from the build (tools/make-readme-tables); make test checks that they match.
readme: build
	tools/make-readme-tables $(BUILD)

# The build folders, and those of the suites tools/load-check runs beside its command.
clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) build-beside-*

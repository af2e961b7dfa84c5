# Trailbound: `make run` plays the whole game headless, `make test` runs the test suite,
# `make play` serves the game's page (PORT, HOST=0.0.0.0 to reach it from a phone),
# `make fuzz` fuzzes the file readers and plays what they accept, FUZZ_SECONDS each
# (default 60), `make asan-campaign` plays the whole game under the sanitizers.
# All set up a fresh Debian machine first (missing packages through apt-get).

PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Native build and tests.
# Every build compiles Bullet and the simulation's math functions (musl's) from Debian's
# source packages: apt-get source checks them against Debian's archive keyring, dpkg-dev
# (with xz-utils) unpacks them.
SOURCE_PACKAGES := debian-archive-keyring dpkg-dev xz-utils
PACKAGES := cmake make g++ pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev \
            libgtest-dev libgmock-dev googletest libbenchmark-dev \
            $(SOURCE_PACKAGES)
# The browser build.
# Debian's nodejs does not pull in npm; the page's packages are pinned to run on its node 18.
# A node from elsewhere that brings its own npm needs no Debian npm (nor could it take one).
WEB_PACKAGES := cmake make emscripten nodejs $(if $(shell command -v npm),,npm) googletest nlohmann-json3-dev libglm-dev \
                $(SOURCE_PACKAGES)
# The fuzz targets: clang with libFuzzer and the sanitizers' runtimes.
FUZZ_PACKAGES := cmake make clang libclang-rt-14-dev pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev \
                 $(SOURCE_PACKAGES)
FUZZ_SECONDS ?= 60

# The browser tests drive Debian's chromium.
BROWSER_PACKAGES := chromium
PORT ?= 8080
HOST ?= 127.0.0.1
PAGE := build/web-page

# Root installs directly, others through sudo; without sudo the install step names the packages.
SUDO := $(shell [ "$$(id -u)" = 0 ] || { command -v sudo >/dev/null && echo sudo; } || echo none)
# emcc writes its temporaries here instead of /tmp.
WEB_TMP := $(CURDIR)/build/web/tmp

.PHONY: all deps web-deps fuzz-deps configure build run test asan asan-campaign web web-module web-command web-page play web-test bench fuzz clean

all: build

# Installs whichever of the packages are missing; does nothing when all are there.
# dpkg's progress lines are dropped; apt's errors go to standard error all the same.
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ] && [ "$(SUDO)" = none ]; then \
	  echo "missing Debian packages; as root run: apt-get install$$missing" >&2; exit 2; \
	fi; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  SUDO=$(filter-out none,$(SUDO)) sh tools/install_packages.sh $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

web-deps:
	$(call install_missing,$(WEB_PACKAGES))

fuzz-deps:
	$(call install_missing,$(FUZZ_PACKAGES))

configure: deps
	cmake --preset $(PRESET) >/dev/null

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# The whole game, played by the autopilot from the splash screen to the tenth level;
# builds the game alone, without the tests and benchmarks.
run: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target trailbound
	$(BUILD)/app/trailbound campaign

# Builds what the tests run (the game and the test program), not the benchmarks; the
# optimised build's tests set the browser build's command under node beside the native
# one (tests/app/every_build_test.cpp), so it is built first.
test: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target trailbound trailbound_tests
	$(if $(filter release,$(PRESET)),$(MAKE) web-command)
	ctest --preset $(PRESET) -j $(JOBS)
	$(if $(filter release,$(PRESET)),$(MAKE) web-test)

asan:
	$(MAKE) test PRESET=asan

# The whole campaign on the sanitizers' build: any report (a leak at exit included)
# stops it with a failing exit code.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1 \
                 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
asan-campaign:
	$(MAKE) configure PRESET=asan
	cmake --build --preset asan -j $(JOBS) --target trailbound
	$(SANITIZER_ENV) build/asan/app/trailbound campaign

web: web-deps
	@mkdir -p $(WEB_TMP)
	NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
	NODE_PATH=/usr/share/nodejs TMPDIR=$(WEB_TMP) cmake --build --preset web -j $(JOBS)
	ctest --preset web

# Benchmarks of the optimised build, each figure printed next to its budget; the
# command built for node (web-command) is set beside the native one.
bench: build web-command
	$(BUILD)/bench/trailbound_bench $(BENCH_ARGS)

web-command: web-deps
	@mkdir -p $(WEB_TMP)
	NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
	NODE_PATH=/usr/share/nodejs TMPDIR=$(WEB_TMP) cmake --build --preset web -j $(JOBS) --target trailbound

# The module for the page only (no test suite), then the page around it: the page's
# own files, three.js from npm and the module, linked into one folder to serve.
web-module: web-deps
	@mkdir -p $(WEB_TMP)
	NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
	NODE_PATH=/usr/share/nodejs TMPDIR=$(WEB_TMP) cmake --build --preset web -j $(JOBS) --target trailbound_web

web/node_modules/.package-lock.json: web/package.json web/package-lock.json
	cd web && npm ci --no-audit --no-fund --loglevel=error

web-page: web-module web/node_modules/.package-lock.json
	@mkdir -p $(PAGE)/game
	@ln -sfn $(CURDIR)/web/index.html $(PAGE)/index.html
	@ln -sfn $(CURDIR)/web/manifest.webmanifest $(PAGE)/manifest.webmanifest
	@node web/tools/make_icons.mjs $(PAGE)/icons
	@ln -sfn $(CURDIR)/web/src $(PAGE)/src
	@ln -sfn $(CURDIR)/web/node_modules $(PAGE)/node_modules
	@for f in trailbound.js trailbound.wasm trailbound.data; do ln -sfn $(CURDIR)/build/web/app/web/$$f $(PAGE)/game/$$f; done
	@node web/tools/make_sw.mjs $(PAGE)

play: web-page
	node web/serve.mjs --host $(HOST) --port $(PORT) $(PAGE)

# Browser tests: headless chromium with a touch screen plays the page, each file driving
# its own browser, WEB_TEST_JOBS files side by side (default 2; the files that measure
# the page run alone first): web/tests/run.sh.
web-test: web-page
	$(call install_missing,$(BROWSER_PACKAGES))
	@cd web && bash tests/run.sh

# Fails on any crash, hang, leak or sanitizer report; the inputs that failed are kept
# in build/fuzz/fuzz-run/artifacts/.
fuzz: fuzz-deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(JOBS) fuzz/run.sh build/fuzz

clean:
	rm -rf build

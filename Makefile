# Trailbound: `make run` plays the game headless, `make test` runs the test suite,
# `make fuzz` fuzzes the file readers for FUZZ_SECONDS each (default 60).
# All set up a fresh Debian machine first (missing packages through apt-get).

PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Native build and tests.
PACKAGES := cmake make g++ pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev \
            libgtest-dev libgmock-dev googletest
# The browser build.
WEB_PACKAGES := emscripten nodejs googletest nlohmann-json3-dev libglm-dev
# The fuzz targets: clang with libFuzzer and the sanitizers' runtimes.
FUZZ_PACKAGES := cmake make clang libclang-rt-14-dev pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev
FUZZ_SECONDS ?= 60

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps web-deps fuzz-deps configure build run test asan web fuzz clean

all: build

# Installs whichever of the packages are missing; does nothing when all are there.
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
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

run: build
	$(BUILD)/app/trailbound run --level 3 --until 10 --prefs :memory: --input content/demo/start_engine.txt --trace -

test: build
	ctest --preset $(PRESET) -j $(JOBS)

asan:
	$(MAKE) test PRESET=asan

web: web-deps
	NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)
	ctest --preset web

# Fails on any crash, hang, leak or sanitizer report; the inputs that failed are kept
# in build/fuzz/fuzz-run/artifacts/.
fuzz: fuzz-deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run.sh build/fuzz

clean:
	rm -rf build

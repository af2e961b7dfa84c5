# Trailbound: `make run` plays the game headless, `make test` runs the test suite.
# Both set up a fresh Debian machine first (missing packages through apt-get).

PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Native build and tests.
PACKAGES := cmake make g++ pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev \
            libgtest-dev libgmock-dev googletest libbenchmark-dev
# The browser build.
WEB_PACKAGES := emscripten nodejs googletest nlohmann-json3-dev libglm-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps web-deps configure build run test asan web bench clean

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

# Benchmarks of the optimised build, each figure printed next to its budget.
bench: build
	$(BUILD)/bench/trailbound_bench --benchmark_color=false $(BENCH_ARGS)

clean:
	rm -rf build

# Trailbound: `make run` plays the whole game headless, `make test` runs the test suite.
# Both set up a fresh Debian machine first (missing packages through apt-get).

PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Native build and tests.
PACKAGES := cmake make g++ pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev \
            libgtest-dev libgmock-dev googletest
# The browser build.
WEB_PACKAGES := emscripten nodejs googletest nlohmann-json3-dev libglm-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps web-deps configure build run test asan web clean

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

# The whole game, played by the autopilot from the splash screen to the tenth level.
run: build
	$(BUILD)/app/trailbound campaign

test: build
	ctest --preset $(PRESET) -j $(JOBS)

asan:
	$(MAKE) test PRESET=asan

web: web-deps
	NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)
	ctest --preset web

clean:
	rm -rf build

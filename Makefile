# Set-up, build, play and test. `make deps` installs the missing Debian packages of one set:
#   play  what building and running the game needs (make run)
#   test  play and windows, and what the test suite, the sanitizer and fuzz builds, the browser build and
#         its test in Chromium, and the data tools need
#   windows  the cross toolchain for the Windows build, the tools that fetch and unpack Debian's
#         source packages of its libraries, and Wine and a virtual display to test it (make windows)
#   all   everything the project uses (the default)
# as `make deps SET=play` or `make deps-play`. Nothing is installed when the set is complete.
PACKAGES_play := cmake ninja-build g++ pkg-config libsdl2-dev libx11-dev libpng-dev libinih-dev \
	libspeechd-dev
PACKAGES_windows := cmake ninja-build pkg-config g++-mingw-w64-x86-64-posix mingw-w64-tools \
	libz-mingw-w64-dev googletest dpkg-dev debian-archive-keyring python3 wine wine64 xvfb xdotool \
	x11-apps imagemagick
PACKAGES_test := $(PACKAGES_play) $(PACKAGES_windows) clang clang-format libclang-rt-14-dev libgtest-dev \
	libfreetype-dev xfonts-75dpi xfonts-100dpi xfonts-base xvfb xdotool x11-apps imagemagick \
	dpkg-dev file lintian desktop-file-utils appstream \
	python3 openbox emscripten chromium chromium-driver python3-selenium pulseaudio \
	pulseaudio-utils libxtst6 libxdamage1 libxfixes3 speech-dispatcher speech-dispatcher-espeak-ng \
	espeak-ng pipewire pipewire-pulse wireplumber dbus-daemon
PACKAGES_all := $(PACKAGES_test)
SET ?= all
BUILD ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS ?= $(shell nproc)

.PHONY: deps deps-play deps-test deps-all deps-windows windows windows-deps build build-game run install uninstall package test test-sanitize format \
	check-format clean fuzz bench update-goldens data ci configure web serve-web

deps:
	$(if $(filter $(SET),play test all windows),,$(error SET must be play, test, all or windows, not "$(SET)"))
	@missing=$$(for p in $(PACKAGES_$(SET)); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null \
		| grep -q '^install ok installed$$' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

deps-play deps-test deps-all deps-windows:
	@$(MAKE) --no-print-directory deps SET=$(@:deps-%=%)

# Configured every time (a second or two) so that a tree first configured for playing alone
# picks up the test packages once they are there.
configure:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

# Everything: the game, tools, tests and benches.
build: deps-test
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS)

# The game and its data files alone.
build-game: deps-play
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target keno game_data

# The data from the build, the scorecard in the player's own folder (out of reach of clean).
run: build-game
	$(BUILD)/game/keno --data-dir $(BUILD)/game

# Installs under PREFIX (and DESTDIR, when set); make uninstall removes what it installed.
PREFIX ?= /usr/local
install: build-game
	cmake --build $(BUILD) --target dist_files
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	cmake --build $(BUILD) --target uninstall

# The Debian package, in $(BUILD)/package/.
package: deps-test
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target keno game_data dist_files
	rm -f $(BUILD)/package/*.deb
	cd $(BUILD) && cpack -G DEB

test: build web windows
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, built by clang.
test-sanitize: deps-test
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DKENO_SANITIZE=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++"

# The browser build: a static site in $(WEB_BUILD)/site (index.html, keno.js, keno.wasm, data/)
# for any web server, from any sub-path. Debian's toolchain needs its own Node modules found.
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

$(WEB_BUILD)/build.ninja:
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

web: deps-test $(WEB_BUILD)/build.ninja
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the site on this machine only, for a try in a browser.
serve-web: web
	@echo "Open http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD)/site $(WEB_PORT)

# The Windows build in $(WINDOWS_BUILD): SDL2, libpng and inih built for Windows from Debian's
# source packages into $(WINDOWS_BUILD)/deps (once; tools/windows/build_deps.sh), then the game
# cross-built with cmake/mingw-w64.cmake.
WINDOWS_BUILD ?= build-windows

windows-deps: deps-windows
	JOBS=$(JOBS) bash tools/windows/build_deps.sh $(WINDOWS_BUILD)

# The game, its unit tests and $(WINDOWS_BUILD)/glimra-keno-VERSION-windows-x64.zip.
windows: windows-deps
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
		-DKENO_WINDOWS_DEPS=$(abspath $(WINDOWS_BUILD))/deps $(WINDOWS_CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

check-format:
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan build-fuzz $(WEB_BUILD) $(WINDOWS_BUILD)

# Rewrites the committed golden screens from their scripts; look at each change before committing.
update-goldens: build
	cd $(BUILD) && KENO_UPDATE_GOLDENS=1 ./keno_tests --gtest_filter='Screens/Golden.*:GoldenPictures.*'

# Remakes the shipped data files from their sources (fonts from the X11 bitmap fonts, then the
# art, which draws its texts with those fonts), the icons (also drawn from that art) and the cell
# font's and the window icon's generated sources.
data: build
	$(BUILD)/make_fonts data
	$(BUILD)/make_cell_font platform/cell_font.cpp
	$(BUILD)/make_art data
	$(BUILD)/make_icons data dist/icons window/window_icon_pixels.inc

# Each fuzz target for FUZZ_SECONDS (FUZZ_JOBS at once), built by clang with ASan and UBSan in
# build-fuzz. Crash inputs land in build-fuzz/fuzz-artifacts/<target>/: move each into
# fuzz/crashes/<target>/ with its fix, and the test suite replays it from then on.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz: deps-test
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKENO_FUZZ=ON \
		-DKENO_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz --target fuzz_targets -j $(JOBS)
	FUZZ_JOBS=$(FUZZ_JOBS) fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# What continuous integration runs (.ci/run): the suite, the suite under the sanitizers, and a
# short run of every fuzz target.
ci:
	bash .ci/run

# Every figure (speed, timing, pitch, CPU, memory) as one report.
bench: build web
	bash bench/run_all.sh $(BUILD)

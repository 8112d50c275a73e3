# The two entry points: `make run` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
# The turn at which `make run` stops hosting its game.
TURNS ?= 50

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@tools/install-deps

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja

configure: deps $(BUILD)/build.ninja

build: configure
	ninja -C $(BUILD) -j $(JOBS)

# With a display, the game in its window at the Main Menu; without one, a
# game of computer players in build/rundir, hosted turn after turn up to a
# winner or the turn TURNS (an existing game is continued).
run: build
	@if [ -n "$${DISPLAY:-}" ]; then tools/run-window $(BUILD); \
	else TURNS=$(TURNS) tools/run-game $(BUILD); fi

# Every benchmark of bench/, a table of medians (bench/run-all).
bench: build
	@bench/run-all $(BUILD)

test: build
	cd $(BUILD) && SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 \
	  xvfb-run -a -s "-screen 0 1280x1024x24" \
	  ctest --output-on-failure -j $(JOBS) --timeout 300

clean:
	rm -rf $(BUILD)

# The two set-up commands of the README: `make run` and `make test`. Both install what is
# missing (tools/install-deps), configure with CMake and Ninja, and build.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
MAIN_PROGRAM ?= credits

.PHONY: all build run test bench fuzz install clean

all: build

build:
	tools/install-deps build
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD)

run: build
	./$(BUILD)/$(MAIN_PROGRAM)

test:
	tools/install-deps test
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure -j $$(nproc)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)

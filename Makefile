# Entry points; see README.md.
BUILD ?= build
JOBS  ?= $(shell nproc)
NP    ?= 4

.PHONY: setup configure build program run test bench clean

setup:
	sh scripts/setup.sh

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program alone: what the example needs, without the tests and benchmarks.
program: configure
	cmake --build $(BUILD) -j $(JOBS) --target veltra

run: program
	sh scripts/run_example.sh $(BUILD) $(NP)

test: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300

bench: build
	@echo "benchmarks are in $(BUILD)/bench/"

clean:
	rm -rf $(BUILD)

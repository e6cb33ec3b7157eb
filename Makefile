# I due comandi per chi arriva: make run e make test.
# Ogni obiettivo installa prima quel che manca (scripts/dipendenze.sh).

SHELL := /bin/bash
NPROC := $(shell nproc 2>/dev/null || echo 2)
CMAKE_OPZ := -DCMAKE_BUILD_TYPE=RelWithDebInfo
CONFIGURA := cmake -S . -B build $(CMAKE_OPZ) >/dev/null
# make run tace avanzamento e "Entering directory"; avvisi ed errori restano.
SOTTOVOCE := -- --no-print-directory 2>&1 | { grep -vE '^\[ *[0-9]+%\] |^Consolidate compiler' || true; }
PREFIX ?= /usr/local

.PHONY: all deps build run test install deb test-asan test-tsan fuzz bench clean

all: build

deps:
	@bash scripts/dipendenze.sh

build: deps
	@$(CONFIGURA)
	@cmake --build build -j $(NPROC)

run:
	@echo "make run: costruisce in build/ quel che manca e apre generatore nella cartella dati/ (senza schermo, una corsa di primi)."
	@bash scripts/dipendenze.sh
	@$(CONFIGURA)
	@set -o pipefail; cmake --build build -j $(NPROC) $(SOTTOVOCE)
	@bash scripts/avvia.sh

test: build
	cd build && ctest --output-on-failure -j $(NPROC)

# In $(DESTDIR)$(PREFIX): programmi, pagine di manuale, completamento,
# voce del desktop, icone, README.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# Il pacchetto Debian dei sorgenti (debian/), costruito da dpkg-buildpackage
# in una copia: .deb e .changes in build/deb/. DEB_BUILD_OPTIONS=nocheck
# salta i test del pacchetto.
deb: deps
	@bash scripts/pacchetto.sh build/deb

# AddressSanitizer + UndefinedBehaviorSanitizer sugli stessi test.
test-asan: deps
	@cmake -S . -B build-asan $(CMAKE_OPZ) -DGNP_SANITIZER=address >/dev/null
	@cmake --build build-asan -j $(NPROC)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(NPROC) -E Lento

# ThreadSanitizer sui test del motore e di primi (concorrenza), e sul
# registro dell'avanzamento che la cornice divide con le corse. Le
# interruzioni simulate rifanno centinaia di cartelle con un thread solo:
# sotto ThreadSanitizer durerebbero ore, e le prova gia' AddressSanitizer.
test-tsan: deps
	@cmake -S . -B build-tsan $(CMAKE_OPZ) -DGNP_SANITIZER=thread >/dev/null
	@cmake --build build-tsan -j $(NPROC) --target test_motore test_programmi test_finestre primi
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --output-on-failure -j $(NPROC) -L "motore|programmi" -E "Lento|Interruzione"
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --output-on-failure -j $(NPROC) -R "^RegistroAvanzamento\\."

# libFuzzer con clang, un minuto circa per bersaglio.
FUZZ_SECONDI ?= 60
fuzz: deps
	@cmake -S . -B build-fuzz $(CMAKE_OPZ) -DCMAKE_CXX_COMPILER=clang++ -DGNP_FUZZ=ON \
	  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON >/dev/null
	@cmake --build build-fuzz -j $(NPROC) --target $$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp//')
	@bash scripts/fuzz.sh build-fuzz $(FUZZ_SECONDI)

bench: build
	@bash bench/confronto.sh

clean:
	rm -rf build build-asan build-tsan build-fuzz

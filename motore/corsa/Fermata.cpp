/*
 * One atomic flag for the whole process; once raised, it stays raised.
 */
#include "Fermata.h"

#include <atomic>

namespace {
std::atomic<bool> fermate{false};
}

void FermaLeCorse() { fermate = true; }
bool CorseFermate() { return fermate; }

// Generatore Numeri Primi: la cornice MDI con il suo menu.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "DApp.h"

int main(int argc, char** argv) {
    int codice;
    {
        DApp app(argc, argv);
        codice = app.Esegui();
    }
    // Le corse ancora in calcolo finiscono con il processo: niente
    // distruttori statici che girino mentre loro lavorano.
    std::cout.flush();
    std::fflush(nullptr);
    std::quick_exit(codice);
}

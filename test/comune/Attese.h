// Attese su una condizione, per le prove che aspettano un altro thread o un
// altro processo: la condizione si riguarda ogni millisecondo, e il limite,
// largo, serve solo a non restare appesi quando non arriva.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace attese {

template <class Condizione>
bool Entro(Condizione condizione, std::chrono::milliseconds limite = std::chrono::seconds(60)) {
    const auto fine = std::chrono::steady_clock::now() + limite;
    while (!condizione()) {
        if (std::chrono::steady_clock::now() > fine) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Quante volte il processo tiene aperto un file di nome `nome`: chi aspetta
// un blocco con LOCK_NB non compare in /proc/locks, ma il file l'ha aperto.
inline int Aperture(pid_t pid, const std::string& nome) {
    std::error_code e;
    int aperture = 0;
    for (const auto& voce : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", e))
        aperture += std::filesystem::read_symlink(voce.path(), e).filename() == nome;
    return aperture;
}

// La lettera dello stato di un processo o di un thread ('R', 'S', 'T'...),
// 0 se non c'e' piu'. Il nome del comando, fra parentesi, puo' contenerne.
inline char Stato(const std::string& percorsoStat) {
    std::ifstream in(percorsoStat);
    std::string riga;
    std::getline(in, riga);
    const size_t chiusa = riga.rfind(')');
    return chiusa != std::string::npos && chiusa + 2 < riga.size() ? riga[chiusa + 2] : 0;
}

inline char StatoProcesso(pid_t pid) { return Stato("/proc/" + std::to_string(pid) + "/stat"); }

// Un thread di questo processo fermo ad aspettare (un lucchetto, un blocco):
// dorme, e dorme ancora qualche millisecondo dopo.
inline bool ThreadInAttesa(pid_t tid) {
    const std::string stat = "/proc/self/task/" + std::to_string(tid) + "/stat";
    for (int volta = 0; volta < 3; ++volta) {
        if (Stato(stat) != 'S') return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace attese
